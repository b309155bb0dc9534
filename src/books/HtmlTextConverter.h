#pragma once
// Turns an HTML page into plain text in the page's own encoding: line breaks for a
// few tags, a handful of entities decoded, the content of scripts, styles and titles
// left out, pictures shown by their alternative text, and every link and picture
// recorded against the byte range of the text it covers.

#include <string>

#include "books/HtmlSaxParser.h"
#include "books/ImageLink.h"
#include "books/LinkRecord.h"
#include "books/TextCodec.h"

class CHtmlTextConverter : public HtmlSaxParser {
public:
    // Converts [begin, end) into the converter's own text, which replaces the previous
    // one; links and pictures found are added to those already recorded.
    void Convert(const char* begin, const char* end);
    const BYTE* Output() const { return reinterpret_cast<const BYTE*>(output_.data()); }
    DWORD OutputLength() const { return DWORD(output_.size()); }
    // The encoding a meta tag named: 0 (none seen), UTF-8 without mark or BIG5.
    EncodingId Charset() const { return charset_; }
    LinkMap& Links() { return links_; }
    ImageMap& Images() { return images_; }
    // Frees the text and forgets the charset, the links, the pictures and the link
    // being built, as a fresh converter.
    void Reset();

protected:
    void OnBegin(const char* begin, const char* end) override;
    void OnTag(HtmlNode& node, bool isEnd) override;
    void OnTextRun(const char* begin, const char* end) override;

    // Appends text with the entities lt, gt, amp, nbsp, quot, apos and middot decoded.
    virtual void AppendText(const char* begin, const char* end);
    virtual void HandleAnchor(HtmlNode& node, bool isEnd);
    virtual void HandleImage(HtmlNode& node, bool isEnd);
    virtual void SetCharset(EncodingId id) { charset_ = id; }
    virtual void ResetOutput() { output_.clear(); }

    void AppendLineBreak() { output_.append("\r\n", 2); }

    bool suppress_ = false;  // while set, text runs are dropped

private:
    void AppendRaw(const std::string& bytes) { output_.append(bytes); }
    void ReadMetaCharset(HtmlNode& node);

    EncodingId charset_ = 0;
    std::string output_;
    LinkRecord current_;
    LinkMap links_;
    ImageMap images_;
};
