#pragma once
// A compiled HTML help file read one page at a time: its path is the file, "|" and the
// page inside it (a bare file path opens the default page). Each page is converted to
// text once when it is loaded; its contents tree, links between pages and linked
// pictures come from the file.

#include <memory>
#include <string>

#include "books/Book.h"
#include "books/ChmFile.h"
#include "books/HtmlTextConverter.h"

class CChmBook : public CTextLayoutBook {
public:
    CChmBook() = default;
    ~CChmBook() override;
    CChmBook(const CChmBook&) = delete;
    CChmBook& operator=(const CChmBook&) = delete;

    int Open(const WCHAR* path) override;
    // 0 when no page is loaded; the file is let go in any case.
    int Close() override;
    int IsOpen() const override { return current_ != nullptr; }
    DWORD GetSize() const override { return current_ ? current_->length : 0; }
    // The archive path of the page shown, or null.
    const WCHAR* GetPath() const override { return current_ ? pagePath_.c_str() : nullptr; }
    const WCHAR* GetArchivePath() const override { return chm_.ChmPath().c_str(); }
    int HasContents() const override { return 1; }
    TocList* GetContents() override { return current_ ? &chm_.GetContents() : nullptr; }
    const TocEntry* GetCurrentEntry() override;
    // The nearest pages (leaves) of the contents before and after the current one.
    const TocEntry* GetPrevEntry() override;
    const TocEntry* GetNextEntry() override;
    // Shows another page, resolved against the current one.
    int GoToEntry(const WCHAR* path) override;
    int HasEntry(const WCHAR* path) override;
    const WCHAR* GetTypeName() const override { return u"CHM"; }

    DWORD GetLength() const override { return current_ ? converter_.OutputLength() : 0; }
    DWORD Seek(DWORD position) override;
    DWORD Tell() const override { return position_; }
    CTextCodec* GetCodec() const override { return codec_; }
    DWORD Read(void* buffer, DWORD count) override;
    int UsesSavedChapters() const override { return 0; }
    const std::vector<BookEntry>* GetChapters() const override { return nullptr; }
    LinkMap* GetLinkMap() override { return &converter_.Links(); }
    // The archive path of the page a link of the text leads to, or empty when it
    // leads to no page of the file.
    void ResolveLink(std::u16string& path, const LinkRecord& link) override;
    // Reads the bytes of a picture the page links to; 1 on success.
    int LoadLinkedImage(ImageLink& image);

private:
    // A page path resolved against the current page, without its fragment.
    std::u16string ResolvePagePath(const std::u16string& page) const;
    // Replaces the current page only when the new one can be read.
    int LoadPage(const std::u16string& page);
    int FindCurrentIndex();
    const TocEntry* NearestLeaf(int step);

    CTextCodec* codec_ = nullptr;  // owned
    CHtmlTextConverter converter_;
    DWORD position_ = 0;
    std::u16string pagePath_;
    CChmFile chm_;
    std::unique_ptr<ChmObject> current_;
};
