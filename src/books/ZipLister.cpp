#include "books/ZipLister.h"

#include <algorithm>
#include <numeric>

#include "books/BookFactory.h"
#include "books/Paths.h"
#include "platform/win/WideString.h"

namespace {

constexpr uLong kZipUtf8NamesFlag = 1u << 11;
constexpr uLong kZipEncryptedFlag = 1u << 0;

// minizip reads stored and deflated entries without a password.
bool IsReadable(const unz_file_info64& info) {
    return !(info.flag & kZipEncryptedFlag) && (info.compression_method == 0 || info.compression_method == Z_DEFLATED);
}

// Names flagged as UTF-8 are UTF-8; all others are in the active code page.
std::u16string EntryName(const std::string& name, const unz_file_info64& info) {
    return (info.flag & kZipUtf8NamesFlag) ? Utf8ToUtf16(name) : NarrowToWide(name);
}

}  // namespace

int CZipListerBase::Open(const WCHAR* archivePath) {
    Close();
    archive_ = OpenZipArchive(archivePath);
    if (!archive_) return 0;
    // A name field holds at most 65535 bytes: the buffer takes any of them whole.
    std::string name(0x10000, '\0');
    for (int more = unzGoToFirstFile(archive_); more == UNZ_OK; more = unzGoToNextFile(archive_)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive_, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        if (!IsReadable(info)) continue;
        unz64_file_pos position;
        if (unzGetFilePos64(archive_, &position) != UNZ_OK) continue;
        if (AcceptEntry(EntryName(name.substr(0, info.size_filename), info), 1)) positions_.push_back(position);
    }
    containerPath_ = archivePath;
    SortEntriesByPath();
    return 1;
}

void CZipListerBase::SortEntriesByPath() {
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Equal paths keep the archive's order, so the first of them is the one found.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return entries_[a] < entries_[b]; });
    TocList entries;
    std::vector<unz64_file_pos> positions;
    for (size_t i : order) {
        entries.push_back(std::move(entries_[i]));
        positions.push_back(positions_[i]);
    }
    entries_.swap(entries);
    positions_.swap(positions);
}

bool CZipListerBase::GoToArchiveEntry(size_t index) {
    if (index < positions_.size()) return unzGoToFilePos64(archive_, &positions_[index]) == UNZ_OK;
    std::string name = WideToNarrow(entries_[index].path);
    return !name.empty() && unzLocateFile(archive_, name.c_str(), 1) == UNZ_OK;
}

CBook* CZipListerBase::GetEntryBook(int index) {
    if (!archive_ || index < 0 || size_t(index) >= entries_.size()) return nullptr;
    if (!GoToArchiveEntry(size_t(index))) return nullptr;
    DWORD size = 0;
    BYTE* bytes = ReadCurrentZipEntry(archive_, size);
    if (!bytes) return nullptr;
    SetCurrent(index);
    const TocEntry& entry = entries_[size_t(index)];
    return MakeEntryBook(new CMemoryStream(bytes, size, entry.path), entry);
}

int CZipListerBase::Close() {
    if (archive_) unzClose(archive_);
    archive_ = nullptr;
    positions_.clear();
    return CEntryLister::Close();
}

CBook* CZipLister::MakeEntryBook(CMemoryStream* stream, const TocEntry& entry) {
    CTextLayoutBook* book = GetBookFactory()->CreateTextBook(GetFileExt(entry.path.c_str()), stream);
    if (!book) {
        delete stream;
        return nullptr;
    }
    if (book->Open(entry.path.c_str())) return book;
    delete book;
    return nullptr;
}

CBook* CZipPictureLister::MakeEntryBook(CMemoryStream* stream, const TocEntry&) {
    CPictureLayoutBook* book = GetBookFactory()->CreatePictureBook(u"PIC", stream);
    if (!book) {
        delete stream;
        return nullptr;
    }
    if (book->Open(currentPath_.c_str())) return book;
    delete book;
    return nullptr;
}
