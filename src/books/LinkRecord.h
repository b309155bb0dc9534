#pragma once
// A link found in a book's text: its byte range in the produced text, its target and
// its anchor name. The link map holds a book's links ordered by where they start.

#include <set>
#include <string>

#include "platform/win/WinTypes.h"

struct ImageLink;

struct LinkRecord {
    LinkRecord() = default;
    // A search key for the link that starts at start.
    LinkRecord(uint32_t start_, uint32_t end_) : start(start_), end(end_) {}

    uint32_t start = 0;
    uint32_t end = 0;
    std::string target;  // the "href" value as written
    std::string name;    // the anchor's "name", else its "id"
    // Set when the reader tapped the link; it does not take part in the order.
    mutable uint32_t visited = 0;
    ImageLink* image = nullptr;  // not owned
};

struct LinkRecordOrder {
    bool operator()(const LinkRecord& a, const LinkRecord& b) const { return a.start < b.start; }
};
typedef std::set<LinkRecord, LinkRecordOrder> LinkMap;

// The byte range of a page of text.
struct TextRange {
    uint32_t start = 0;
    uint32_t end = 0;
};

// The links of a page into out (emptied first): those starting inside the range and
// the one before them, which may reach into it; links without text are left out.
void CollectPageLinks(const LinkMap& links, LinkMap& out, const TextRange& range);
// A target with a scheme of the web, file transfer and the like, which the reader does
// not follow. A target the URI parser refuses is not external.
int IsExternalLink(const LinkRecord& link);
// The text after "#" when the target (after leading spaces) begins with it, else null.
const char* GetLinkAnchor(const LinkRecord& link);
// The target begins with "\", "/" or ":".
int IsRootedLink(const LinkRecord& link);
