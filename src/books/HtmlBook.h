#pragma once
// An HTML, HTM, XHTML or XML file read as plain text: the whole file is converted
// once when it opens, and the book's text is the converter's output in the encoding
// recognised from the file's first bytes.

#include <memory>

#include "books/Book.h"
#include "books/HtmlTextConverter.h"

class CHtmlBook : public CTextBook {
public:
    explicit CHtmlBook(CByteStream* stream);
    ~CHtmlBook() override;

    // Fails for a file it cannot read whole and for one without a codec (empty,
    // 1 byte, UTF-32).
    int Open(const WCHAR* path) override;
    int Close() override;
    // The file was converted.
    int IsOpen() const override { return converted_; }
    const WCHAR* GetTypeName() const override { return u"HTML"; }
    DWORD GetLength() const override { return converted_ ? converter_->OutputLength() : 0; }
    DWORD Read(void* buffer, DWORD count) override;
    LinkMap* GetLinkMap() override { return &converter_->Links(); }
    CHtmlTextConverter& Converter() { return *converter_; }

protected:
    // A book whose pages another converter reads (FB2).
    CHtmlBook(CByteStream* stream, CHtmlTextConverter* converter);

private:
    std::unique_ptr<CHtmlTextConverter> converter_;
    bool converted_ = false;
};
