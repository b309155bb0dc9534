/*
 * Builds a page's plain text from the parser's events, together with its links and pictures. OnTag
 * breaks lines, sets suppress_, which makes OnTextRun drop text, and fills current_, the link
 * being built. An anchor's start tag opens current_ and its end tag stores it in links_; a picture
 * in between is attached to it, while one outside an anchor stores a link of its own. Link ranges
 * are offsets into the output, so they depend on text being appended in document order.
 */
#include "books/HtmlTextConverter.h"

#include <cstring>

#include <htmlcxx/html/utils.h>

#include "books/Paths.h"

namespace {

bool NameIs(const std::string& name, const char* lower) { return StrEqualNoCaseA(name.c_str(), lower); }

bool NameIsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (NameIs(name, n)) return true;
    }
    return false;
}

struct Entity {
    const char* name;
    size_t length;
    char byte;
};
const Entity kEntities[] = {
    {"lt", 2, '<'},    {"gt", 2, '>'},     {"amp", 3, '&'},  {"nbsp", 4, ' '},
    {"quot", 4, '"'},  {"apos", 4, '\''},  {"middot", 6, char(0xB7)},
};

// The entity of the "&" at amp, when its ";" lies before end.
const Entity* MatchEntity(const char* amp, const char* end) {
    for (const Entity& entity : kEntities) {
        // The 2 counts the "&" and the ";", so "&lt;" needs 4 bytes. Case matters: "&LT;" finds no
        // entry.
        if (size_t(end - amp) >= entity.length + 2 && std::memcmp(amp + 1, entity.name, entity.length) == 0 &&
            amp[entity.length + 1] == ';')
            return &entity;
    }
    return nullptr;
}

// The leading decimal digits of an attribute value, 0 without any.
uint32_t Decimal(const std::pair<bool, std::string>& attribute) {
    uint64_t value = 0;
    for (char c : attribute.second) {
        if (c < '0' || c > '9') break;
        value = value * 10 + uint64_t(c - '0');
        // Stops before the 64-bit value can overflow. Reading ends at the first other character,
        // so "120px" is 120 and "50%" is 50.
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return uint32_t(value);
}

// 图片链接 ("picture link") in GBK, the placeholder of pictures without alternative
// text on pages that name no charset.
const char kGbkPictureLink[] = "\xCD\xBC\xC6\xAC\xC1\xB4\xBD\xD3";

}  // namespace

void CHtmlTextConverter::Convert(const char* begin, const char* end) {
    output_.clear();
    output_.reserve(size_t(end - begin));
    Parse(begin, end);
}

void CHtmlTextConverter::Reset() {
    // Swapping with an empty string gives the memory back, where clear() may keep it.
    std::string().swap(output_);
    suppress_ = false;
    charset_ = 0;
    current_ = LinkRecord();
    // Links hold pointers into images_, so the two are emptied together.
    links_.clear();
    images_.clear();
}

void CHtmlTextConverter::OnBegin(const char*, const char*) {
    ResetOutput();
    suppress_ = false;
}

void CHtmlTextConverter::OnTextRun(const char* begin, const char* end) {
    if (!suppress_) AppendText(begin, end);
}

void CHtmlTextConverter::OnTag(HtmlNode& node, bool isEnd) {
    const std::string& name = node.tagName();
    if (NameIs(name, "a")) {
        HandleAnchor(node, isEnd);
        const std::string& text = node.text();
        // The parser raises no end event for <a name="x"/>, so the anchor is closed here.
        if (!isEnd && text.size() >= 2 && text.compare(text.size() - 2, 2, "/>") == 0) HandleAnchor(node, true);
    } else if (NameIs(name, "img")) {
        HandleImage(node, isEnd);
    } else if (isEnd) {
        suppress_ = false;
        if (NameIsOneOf(name, {"p", "li", "td"})) AppendLineBreak();
    } else if (NameIsOneOf(name, {"p", "br"})) {
        AppendLineBreak();
    } else if (NameIsOneOf(name, {"script", "style", "xmp", "plaintext", "title", "textarea"})) {
        // The parser treats these same elements as raw text: their content arrives without tags,
        // is dropped, and the end tag then lifts the suppression. Plaintext has no end, so nothing
        // after it is kept.
        suppress_ = true;
    } else if (NameIs(name, "meta")) {
        ReadMetaCharset(node);
    }
}

void CHtmlTextConverter::AppendText(const char* begin, const char* end) {
    // The shortest entity, "&lt;", takes 4 bytes, so a shorter run holds none.
    if (end - begin < 4) {
        output_.append(begin, size_t(end - begin));
        return;
    }
    for (const char* p = begin; p < end;) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
        if (!amp) {
            output_.append(p, size_t(end - p));
            return;
        }
        output_.append(p, size_t(amp - p));
        if (const Entity* entity = MatchEntity(amp, end)) {
            output_.push_back(entity->byte);
            // Replaced text is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
            p = amp + entity->length + 2;
        } else {
            output_.push_back('&');
            p = amp + 1;
        }
    }
}

void CHtmlTextConverter::HandleAnchor(HtmlNode& node, bool isEnd) {
    if (!isEnd) {
        node.parseAttributes();
        current_.start = OutputLength();
        auto href = node.attribute("href");
        if (href.first) current_.target = href.second;
        auto name = node.attribute("name");
        if (!name.first) name = node.attribute("id");
        if (name.first) current_.name = name.second;
        return;
    }
    if (current_.start == 0) current_.start = OutputLength();
    current_.end = OutputLength();
    links_.insert(current_);
    current_.target.clear();
    // A start of 0 tells HandleImage that no anchor is open.
    current_.start = current_.end = 0;
    current_.image = nullptr;
}

void CHtmlTextConverter::HandleImage(HtmlNode& node, bool isEnd) {
    if (isEnd) return;
    node.parseAttributes();
    auto source = node.attribute("src");
    if (!source.first) return;
    auto image = images_.find(source.second);
    // There is one ImageLink per source: a picture shown twice keeps the width and height of its
    // first tag.
    if (image == images_.end()) {
        ImageLink link(source.second, Decimal(node.attribute("width")), Decimal(node.attribute("height")));
        image = images_.emplace(source.second, link).first;
    }
    current_.image = &image->second;
    auto alt = node.attribute("alt");
    const std::string shown = alt.first ? alt.second : charset_ ? "Pic Link" : kGbkPictureLink;
    if (current_.start != 0) {
        AppendRaw(shown);  // the anchor around it carries the picture
        return;
    }
    // Taken before the line break, so that the link's range begins ahead of it and runs to the end
    // of the shown text.
    current_.start = OutputLength();
    AppendLineBreak();
    AppendRaw(shown);
    current_.end = OutputLength();
    links_.insert(current_);
    current_ = LinkRecord();
}

void CHtmlTextConverter::ReadMetaCharset(HtmlNode& node) {
    node.parseAttributes();
    auto content = node.attribute("content");
    if (!content.first) return;
    std::string charset = htmlcxx::HTML::get_attribute(content.second, "charset");
    // Only the first bytes are compared, so "big5-hkscs" also counts as Big5; a charset that
    // matches neither leaves the setting alone.
    if (StrEqualNoCaseNA(charset.c_str(), "utf-8", 5))
        SetCharset(kEncodingUtf8Plain);
    else if (StrEqualNoCaseNA(charset.c_str(), "big5", 4))
        SetCharset(kEncodingBig5);
}
