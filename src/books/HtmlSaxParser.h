#pragma once
// Cuts an HTML (or XHTML, XML, FB2) byte buffer into tags, comments and runs of text,
// in document order, without building a tree. It works on the raw 8-bit bytes before
// any decoding, so only ASCII tag characters are recognised. Tags and comments arrive
// as an htmlcxx node, which parses the tag's attributes on demand; text arrives as a
// byte range, which spares a node per run.

#include <cstdint>
#include <string>

#include <htmlcxx/html/Node.h>

// The node handed to the events. One node is refilled for every tag, so that a long
// page does not allocate per tag; filling it forgets the attributes parsed before.
class HtmlNode : public htmlcxx::HTML::Node {
public:
    HtmlNode();
    void Fill(const char* begin, const char* end, const char* name, size_t nameLength, uint32_t offset,
              bool isTag);
};

class HtmlSaxParser {
public:
    virtual ~HtmlSaxParser() = default;

    // Resets the state, raises OnBegin, reports every event of [begin, end), raises OnEnd.
    void Parse(const char* begin, const char* end);

protected:
    virtual void OnBegin(const char* /*begin*/, const char* /*end*/) {}
    virtual void OnTag(HtmlNode& /*node*/, bool /*isEnd*/) {}
    // Never raised here; kept for parsers that make text nodes.
    virtual void OnTextNode(HtmlNode& /*node*/) {}
    // A run of text between tags and comments, never empty.
    virtual void OnTextRun(const char* /*begin*/, const char* /*end*/) {}
    // Comments, declarations ("<!"), processing instructions ("<?"), "<%" blocks and
    // "</" without a letter after it.
    virtual void OnComment(HtmlNode& /*node*/) {}
    virtual void OnEnd() {}

private:
    // The elements whose content is raw text up to their end tag.
    enum class Literal { None, Script, Style, Xmp, Plaintext, Title, Textarea };

    // The end of a tag from just after its "<": after the first ">" outside quoted
    // attribute values, or the end of the input.
    const char* FindTagEnd(const char* p);
    // The closing quote of a quoted attribute value, or null when it has none.
    const char* FindPartner(const char* quote);
    // The end of a comment from just after its "<!--": after "--", optional
    // whitespace and ">", or the end of the input.
    const char* FindCommentEnd(const char* p) const;
    // At "<" inside a literal element: the end tag that closes it.
    bool IsLiteralEnd(const char* lt) const;
    void ReportText(const char* to);
    // A tag or comment of [lt, tagEnd); the cursor moves after it.
    void RaiseTag(const char* lt, const char* tagEnd, bool isEnd);
    void RaiseComment(const char* lt, const char* tagEnd);

    const char* end_ = nullptr;
    const char* cursor_ = nullptr;
    Literal literal_ = Literal::None;
    uint32_t offset_ = 0;
    // Where a double (0) and a single (1) quote were last found without a partner.
    const char* noPartner_[2] = {nullptr, nullptr};
    HtmlNode node_;
};
