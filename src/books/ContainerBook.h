#pragma once
// Archives and folders read as books whose content is one of their entries at a time:
// the container book holds an entry lister and the opened book of its current entry,
// answers the entry operations from the lister and hands the text or picture
// operations on to the entry's book. CArchiveBook serves text containers (ZIP, RAR),
// CPictureArchiveBook picture containers (picture folders, CBZ, UMD comics).

#include <utility>

#include "books/Book.h"
#include "books/EntryLister.h"

template <class Layout>
class CContainerBook : public Layout {
public:
    ~CContainerBook() override { ReleaseEntryBook(); }
    CContainerBook(const CContainerBook&) = delete;
    CContainerBook& operator=(const CContainerBook&) = delete;

    // A container path alone opens its first entry; "container|entry" that entry.
    int Open(const WCHAR* path) override;
    // Closes the entry's book and the lister; 0 and nothing done when not open.
    int Close() override;
    int IsOpen() const override { return entryBook_ && entryBook_->IsOpen(); }
    DWORD GetSize() const override { return entryBook_ ? entryBook_->GetSize() : 0; }
    // The archive path of the current entry.
    const WCHAR* GetPath() const override { return lister_->GetCurrentEntryPath(); }
    const WCHAR* GetArchivePath() const override { return lister_->ContainerPath().c_str(); }
    int HasContents() const override { return 1; }
    TocList* GetContents() override { return lister_->IsOpen() ? &lister_->Entries() : nullptr; }
    const TocEntry* GetCurrentEntry() override { return lister_->GetCurrentEntry(); }
    const TocEntry* GetPrevEntry() override { return lister_->GetPrevEntry(); }
    const TocEntry* GetNextEntry() override { return lister_->GetNextEntry(); }
    int GoToEntry(const WCHAR* path) override;
    int HasEntry(const WCHAR* path) override { return IsOpen() && path && lister_->FindEntry(path) >= 0; }

    // Replaces the entry's book by the book of entry index; 1 when that one is open. A
    // failed entry leaves the lister open with its entries and no open entry book.
    int OpenEntry(int index);
    void ReleaseEntryBook();

protected:
    explicit CContainerBook(CEntryLister* lister) : lister_(lister) {}

    CBook* entryBook_ = nullptr;
    BYTE ownsEntryBook_ = 1;
    CEntryLister* lister_;
};

class CArchiveBook : public CContainerBook<CTextLayoutBook> {
public:
    DWORD GetLength() const override { return Text() ? Text()->GetLength() : 0; }
    DWORD Seek(DWORD position) override { return Text() ? Text()->Seek(position) : 0; }
    DWORD Tell() const override { return Text() ? Text()->Tell() : 0; }
    CTextCodec* GetCodec() const override { return Text() ? Text()->GetCodec() : nullptr; }
    DWORD Read(void* buffer, DWORD count) override { return Text() ? Text()->Read(buffer, count) : 0; }
    int UsesSavedChapters() const override { return Text() ? Text()->UsesSavedChapters() : 0; }
    const std::vector<BookEntry>* GetChapters() const override { return Text() ? Text()->GetChapters() : nullptr; }
    LinkMap* GetLinkMap() override { return Text() ? Text()->GetLinkMap() : nullptr; }
    void ResolveLink(std::u16string& path, const LinkRecord& link) override;

protected:
    using CContainerBook::CContainerBook;

private:
    // The entries of a text container are text books (their listers build nothing else).
    CTextLayoutBook* Text() const { return static_cast<CTextLayoutBook*>(entryBook_); }
};

class CPictureArchiveBook : public CContainerBook<CPictureLayoutBook> {
public:
    int IsFolder() const override { return 0; }
    int GetEntryCount() const override { return int(lister_->Entries().size()); }
    int GetCurrentIndex() const override { return lister_->CurrentIndex(); }
    CImageBuffer* GetImage() override { return IsOpen() ? Picture()->GetImage() : nullptr; }

protected:
    using CContainerBook::CContainerBook;

private:
    CPictureLayoutBook* Picture() const { return static_cast<CPictureLayoutBook*>(entryBook_); }
};

// A container book with its concrete lister embedded. The entry's book is released
// before the lister goes, since a lister may own what that book reads.
template <class Base, class Lister>
class CListerBook : public Base {
public:
    ~CListerBook() override { this->ReleaseEntryBook(); }

protected:
    template <class... Args>
    explicit CListerBook(Args&&... listerArgs) : Base(&lister_), lister_(std::forward<Args>(listerArgs)...) {}

    Lister lister_;
};
