#pragma once
// The entries of a ZIP archive, sorted by path in code-unit order: CZipLister takes
// TXT and UMD files and opens them as text books, CZipPictureLister takes pictures and
// opens them as single-picture books. The archive stays open while the lister is; the
// current entry is inflated whole into memory.

#include <vector>

#include "books/EntryLister.h"
#include "books/ZipArchive.h"

class CZipListerBase : public CEntryLister {
public:
    CZipListerBase() = default;
    ~CZipListerBase() { CZipListerBase::Close(); }
    CZipListerBase(const CZipListerBase&) = delete;
    CZipListerBase& operator=(const CZipListerBase&) = delete;

    int IsOpen() const override { return archive_ != nullptr; }
    // 1 when the archive opens, even when it holds no entry of the lister's kind.
    int Open(const WCHAR* archivePath) override;
    CBook* GetEntryBook(int index) override;
    int Close() override;

protected:
    // The opened book over the entry's bytes (the book takes the stream), or null.
    virtual CBook* MakeEntryBook(CMemoryStream* stream, const TocEntry& entry) = 0;

    unzFile archive_ = nullptr;

private:
    // Entries listed by Open are found again by their place in the central directory,
    // which is read only once; others by their exact name.
    bool GoToArchiveEntry(size_t index);
    void SortEntriesByPath();

    std::vector<unz64_file_pos> positions_;  // one per entry, in the order of entries_
};

class CZipLister : public CZipListerBase {
protected:
    CBook* MakeEntryBook(CMemoryStream* stream, const TocEntry& entry) override;
};

class CZipPictureLister : public CZipListerBase {
public:
    int AcceptEntry(const std::u16string& entryPath, BYTE level) override { return AcceptPictureEntry(entryPath, level); }

protected:
    CBook* MakeEntryBook(CMemoryStream* stream, const TocEntry& entry) override;
};
