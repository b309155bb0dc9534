/*
 * Walks the buffer from "<" to "<" and raises an event for each tag, comment and stretch of text.
 * In Parse, p is where the search goes on and cursor_ is where unreported text begins; a "<" that
 * opens nothing moves p alone and so stays in the text. A branch that finds markup first reports
 * the text before it, then raises the node, which moves cursor_ past it. A start tag such as
 * script sets literal_, which keeps the loop in raw text until the matching end tag.
 */
#include "books/HtmlSaxParser.h"

#include <cstring>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A colon is not a name character, so a prefixed tag such as "<o:p>" gets the name "o".
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

const char* SkipSpaces(const char* p, const char* end) {
    while (p < end && IsSpace(*p)) ++p;
    return p;
}

const char* Find(const char* p, const char* end, char c) {
    return p < end ? static_cast<const char*>(std::memchr(p, c, size_t(end - p))) : nullptr;
}

bool StartsWith(const char* p, const char* end, const char* literal) {
    size_t n = std::strlen(literal);
    return size_t(end - p) >= n && std::memcmp(p, literal, n) == 0;
}

struct LiteralName {
    const char* name;
    size_t length;
};
// Indexed by HtmlSaxParser::Literal, None first.
const LiteralName kLiteralNames[] = {
    {"", 0}, {"script", 6}, {"style", 5}, {"xmp", 3}, {"plaintext", 9}, {"title", 5}, {"textarea", 8},
};

}  // namespace

HtmlNode::HtmlNode() { Fill("", "", "", 0, 0, false); }

void HtmlNode::Fill(const char* begin, const char* end, const char* name, size_t nameLength, uint32_t offset,
                    bool isTag) {
    mText.assign(begin, size_t(end - begin));
    mClosingText.clear();
    mTagName.assign(name, nameLength);
    mAttributes.clear();
    mOffset = offset;
    mLength = uint32_t(end - begin);
    mIsHtmlTag = isTag;
    mComment = !isTag;
}

void HtmlSaxParser::Parse(const char* begin, const char* end) {
    end_ = end;
    cursor_ = begin;
    literal_ = Literal::None;
    offset_ = 0;
    noPartner_[0] = noPartner_[1] = end;
    OnBegin(begin, end);
    const char* p = begin;
    while (p < end) {
        const char* lt = Find(p, end, '<');
        if (!lt) break;
        // Inside raw text only the element's own end tag counts; plaintext has none, so it runs to
        // the end of the input.
        if (literal_ != Literal::None) {
            if (StartsWith(lt, end, "<!--")) {
                // A comment inside raw text raises no event and remains part of the text, but an
                // end tag within it does not close the element.
                p = FindCommentEnd(lt + 4);
            } else if (lt + 1 < end && lt[1] == '/' && literal_ != Literal::Plaintext && IsLiteralEnd(lt)) {
                ReportText(lt);
                literal_ = Literal::None;
                p = lt;  // the end tag itself is raised on the next turn
            } else {
                p = lt + 1;
            }
            continue;
        }
        if (lt + 1 == end) break;  // a "<" as the last byte is text
        char next = lt[1];
        if (IsLetter(next)) {
            ReportText(lt);
            const char* tagEnd = FindTagEnd(lt + 1);
            RaiseTag(lt, tagEnd, false);
            p = tagEnd;
        } else if (next == '!') {
            ReportText(lt);
            const char* tagEnd = StartsWith(lt, end, "<!--") ? FindCommentEnd(lt + 4) : FindTagEnd(lt + 1);
            RaiseComment(lt, tagEnd);
            p = tagEnd;
        } else if (next == '%' || next == '?') {
            ReportText(lt);
            const char* tagEnd = FindTagEnd(lt + 1);
            RaiseComment(lt, tagEnd);
            p = tagEnd;
        } else if (next == '/') {
            ReportText(lt);
            const char* tagEnd = FindTagEnd(lt + 1);
            if (lt + 2 < end && IsLetter(lt[2]))
                RaiseTag(lt, tagEnd, true);
            else
                RaiseComment(lt, tagEnd);
            p = tagEnd;
        } else {
            p = lt + 1;
        }
    }
    // The loop can stop early; text after the last markup, or in a raw-text element that was not
    // closed, is reported here.
    ReportText(end);
    OnEnd();
}

const char* HtmlSaxParser::FindTagEnd(const char* p) {
    // A ">" is passed over only in a quoted value after "=": in <a title="x>y"> the second ">"
    // ends the tag. A quote elsewhere has no effect.
    for (const char* q = p; q < end_; ++q) {
        if (*q == '>') return q + 1;
        if (*q != '=') continue;
        const char* value = SkipSpaces(q + 1, end_);
        if (value < end_ && (*value == '"' || *value == '\'')) {
            const char* partner = FindPartner(value);
            // A quote without a partner is passed over like any other character.
            q = partner ? partner : value;
        } else {
            // Steps back one so that the loop looks at the value's first character: in "<a href=>"
            // that is the ">" that ends the tag.
            q = value - 1;
        }
    }
    return end_;
}

const char* HtmlSaxParser::FindPartner(const char* quote) {
    // Once a quote has no partner up to the end, no later quote of that kind has one
    // either: remembering that keeps a page of lone quotes from being scanned over and over.
    const char*& none = noPartner_[*quote == '"' ? 0 : 1];
    if (quote >= none) return nullptr;
    const char* partner = Find(quote + 1, end_, *quote);
    if (!partner) none = quote;
    return partner;
}

const char* HtmlSaxParser::FindCommentEnd(const char* p) const {
    for (const char* q = p;;) {
        q = Find(q, end_, '-');
        if (!q || q + 1 >= end_) return end_;
        if (q[1] != '-') {
            q += 1;
            continue;
        }
        const char* close = SkipSpaces(q + 2, end_);
        if (close < end_ && *close == '>') return close + 1;
        // Moves by one dash, not two, so that in "--->" the second and third dash can still close
        // the comment.
        q += 1;
    }
}

bool HtmlSaxParser::IsLiteralEnd(const char* lt) const {
    const LiteralName& literal = kLiteralNames[int(literal_)];
    // The caller has seen "</" at lt, so this is at most end_ and the subtraction below cannot go
    // negative.
    const char* p = lt + 2;
    if (size_t(end_ - p) < literal.length) return false;
    for (size_t i = 0; i < literal.length; ++i) {
        if (Lower(p[i]) != literal.name[i]) return false;
    }
    p = SkipSpaces(p + literal.length, end_);
    // Only whitespace may stand between the name and ">", so "</scripts>" leaves a script open.
    return p < end_ && *p == '>';
}

void HtmlSaxParser::ReportText(const char* to) {
    if (to > cursor_) OnTextRun(cursor_, to);
    cursor_ = to;
}

void HtmlSaxParser::RaiseTag(const char* lt, const char* tagEnd, bool isEnd) {
    const char* name = lt + (isEnd ? 2 : 1);
    const char* nameEnd = name;
    while (nameEnd < tagEnd && IsNameChar(*nameEnd)) ++nameEnd;
    size_t nameLength = size_t(nameEnd - name);
    if (!isEnd) {
        // Raw text starts only at a whole name, in any letter case: "SCRIPT" matches, while
        // "scripts" fails on its length, 7 against 6.
        for (int i = 1; i < int(sizeof kLiteralNames / sizeof kLiteralNames[0]); ++i) {
            const LiteralName& literal = kLiteralNames[i];
            if (literal.length != nameLength) continue;
            bool same = true;
            for (size_t k = 0; k < nameLength && same; ++k) same = Lower(name[k]) == literal.name[k];
            if (same) literal_ = Literal(i);
        }
    }
    // The next tag or comment refills this node, so a handler has to copy whatever it keeps from
    // it.
    node_.Fill(lt, tagEnd, name, nameLength, offset_, true);
    offset_ += uint32_t(tagEnd - lt);
    cursor_ = tagEnd;
    OnTag(node_, isEnd);
}

void HtmlSaxParser::RaiseComment(const char* lt, const char* tagEnd) {
    node_.Fill(lt, tagEnd, "", 0, offset_, false);
    offset_ += uint32_t(tagEnd - lt);
    cursor_ = tagEnd;
    OnComment(node_);
}
