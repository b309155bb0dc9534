#pragma once
// An FB2 file read as an HTML book whose only text is what stands directly inside
// "p" and "v" elements, each ending its line.

#include "books/HtmlBook.h"

class CFb2TextConverter : public CHtmlTextConverter {
protected:
    void OnTag(HtmlNode& node, bool isEnd) override;
};

class CFb2Book : public CHtmlBook {
public:
    explicit CFb2Book(CByteStream* stream) : CHtmlBook(stream, new CFb2TextConverter) {}
    const WCHAR* GetTypeName() const override { return u"FB2"; }
};
