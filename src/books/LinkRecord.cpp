/*
 * Picks the links of one page out of a book's ordered link set, tests what kind of target a link
 * has, and hands picture bytes to their shared holder.
 */
#include "books/LinkRecord.h"

#include <htmlcxx/html/Uri.h>

#include "books/ImageLink.h"
#include "books/Paths.h"

namespace {

// The schemes the URI library knows a default port for.
const char* const kSchemesWithDefaultPort[] = {
    "ftp",  "ssh",  "telnet", "gopher", "http",  "pop",  "nntp", "imap", "prospero",
    "wais", "ldap", "https",  "rtsp",   "snews", "acap", "nfs",  "tip",  "sip",
};

}  // namespace

// Takes ownership: bytes must come from new[], and the caller must not free them.
void ImageLink::SetData(BYTE* bytes, uint32_t size) {
    data.reset(bytes);
    dataSize = bytes ? size : 0;
}

void CollectPageLinks(const LinkMap& links, LinkMap& out, const TextRange& range) {
    out.clear();
    // With links starting at 10, 30 and 90, the range 40 to 80 finds 90 first, steps back to 30
    // and stops before 90, which leaves the one at 30.
    auto first = links.lower_bound(LinkRecord(range.start, range.start));
    if (first != links.begin()) --first;
    auto last = links.upper_bound(LinkRecord(range.end, range.end));
    for (auto it = first; it != last; ++it) {
        if (it->start < it->end) out.insert(*it);
    }
}

int IsExternalLink(const LinkRecord& link) {
    if (link.target.empty()) return 0;
    std::string scheme;
    try {
        scheme = htmlcxx::Uri(link.target).scheme();
    } catch (const std::exception&) {
        return 0;
    }
    for (const char* known : kSchemesWithDefaultPort) {
        if (StrEqualNoCaseA(scheme.c_str(), known)) return 1;
    }
    return 0;
}

// The result points into link.target and lasts only as long as that string. A bare "#" gives an
// empty string, not null.
const char* GetLinkAnchor(const LinkRecord& link) {
    const char* p = link.target.c_str();
    while (*p == ' ') ++p;
    return *p == '#' ? p + 1 : nullptr;
}

int IsRootedLink(const LinkRecord& link) {
    char first = link.target.empty() ? '\0' : link.target[0];
    return first == '\\' || first == '/' || first == ':';
}
