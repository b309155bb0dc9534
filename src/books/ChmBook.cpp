/*
 * Serves one page at a time out of a help archive as a seekable run of converted text. Open and
 * GoToEntry both go through LoadPage, which finds the object, reads it, converts it and picks a
 * codec; Seek and Read then work on the converter's output. current_ decides whether the book is
 * open, and its path is the base for relative pages and pictures and the key for finding the place
 * in the contents.
 */
#include "books/ChmBook.h"

#include <algorithm>
#include <cstring>

#include "books/Paths.h"

namespace {

// Pages saved from a local drive by some help compilers keep their origin as
// "/X:Y:/makehtml" in front of the page's path.
std::u16string StripMakeHtmlPrefix(const std::u16string& path) {
    // Four characters of "/X:Y" and ten of ":/makehtml": "/C:D:/makehtml/a.htm" becomes "/a.htm".
    constexpr size_t kPrefix = 14;
    auto upper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    if (path.size() > 13 && path[0] == u'/' && upper(path[1]) && path[2] == u':' && upper(path[3]) &&
        StrEqualNoCaseN(path.c_str() + 4, u":/makehtml", 10))
        return path.substr(kPrefix);
    return path;
}

std::u16string FolderOf(const std::u16string& path) {
    const WCHAR* folder = GetFileDir(path.c_str());
    return folder ? folder : u"";
}

}  // namespace

CChmBook::~CChmBook() { Close(); }

int CChmBook::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!path) return 0;
    std::u16string outer, page;
    bool hasPage = SplitArchivePath(path, outer, page) && !page.empty();
    // hasPage lets a file open that has neither a default page nor contents, since the caller
    // named the page.
    if (!chm_.OpenChm(outer.c_str(), hasPage)) return 0;
    if ((!hasPage && !chm_.GetDefaultPage(page)) || !LoadPage(page)) {
        chm_.Reset();
        return 0;
    }
    return 1;
}

int CChmBook::Close() {
    // Taken before current_ is reset, because IsOpen looks at it.
    int wasOpen = IsOpen();
    delete codec_;
    codec_ = nullptr;
    current_.reset();
    position_ = 0;
    converter_.Reset();
    pagePath_.clear();
    chm_.Reset();
    return wasOpen;
}

std::u16string CChmBook::ResolvePagePath(const std::u16string& page) const {
    std::u16string path = page;
    if (!page.empty() && page[0] != u'/') {
        std::u16string base = current_ ? FolderOf(current_->path) : u"";
        path = ResolveRelativePath(base.c_str(), page.c_str());
    }
    return StripUrlFragment(path.c_str());
}

// Whatever can fail comes before the first change of state, so after a 0 the old page still
// stands. current_->path has the makehtml prefix removed, while pagePath_ keeps it.
int CChmBook::LoadPage(const std::u16string& page) {
    std::u16string path = ResolvePagePath(page);
    std::unique_ptr<ChmObject> object = chm_.FindChmObject(StripMakeHtmlPrefix(path));
    DWORD read = 0;
    std::unique_ptr<BYTE[]> bytes = object ? chm_.ReadChmObject(*object, read) : nullptr;
    if (!bytes) return 0;
    delete codec_;
    position_ = 0;
    converter_.Reset();
    const char* text = reinterpret_cast<const char*>(bytes.get());
    converter_.Convert(text, text + read);
    codec_ = CreateTextCodec(converter_.Charset());
    object->textLength = read - std::min<DWORD>(read, DWORD(codec_->BomLength()));
    current_ = std::move(object);
    pagePath_ = JoinArchivePath(chm_.ChmPath(), path);
    return 1;
}

int CChmBook::FindCurrentIndex() { return current_ ? chm_.FindContentsIndex(current_->path) : -1; }

const TocEntry* CChmBook::GetCurrentEntry() {
    int index = FindCurrentIndex();
    return index < 0 ? nullptr : &chm_.GetContents()[size_t(index)];
}

const TocEntry* CChmBook::NearestLeaf(int step) {
    int index = FindCurrentIndex();
    if (index < 0) return nullptr;
    TocList& contents = chm_.GetContents();
    // The index is signed so that stepping back from entry 0 gives -1 and ends the loop.
    for (int i = index + step; i >= 0 && size_t(i) < contents.size(); i += step) {
        if (contents[size_t(i)].flag) return &contents[size_t(i)];
    }
    return nullptr;
}

const TocEntry* CChmBook::GetPrevEntry() { return NearestLeaf(-1); }

const TocEntry* CChmBook::GetNextEntry() { return NearestLeaf(1); }

int CChmBook::GoToEntry(const WCHAR* path) { return IsOpen() && path ? LoadPage(path) : 0; }

int CChmBook::HasEntry(const WCHAR* path) {
    if (!IsOpen() || !path) return 0;
    return chm_.FindChmObject(StripMakeHtmlPrefix(ResolvePagePath(path))) != nullptr;
}

// Returns the text's length, not the new position; a position at or past the end leaves the old
// one.
DWORD CChmBook::Seek(DWORD position) {
    DWORD length = GetLength();
    if (position < length) position_ = position;
    return length;
}

// position_ counts from after the byte order mark, but length includes it. With 103 bytes and a
// mark of 3, a first read of 200 copies 100 from offset 3, and the next returns 0. With no page
// the length is 0, so codec_ is not touched while null.
DWORD CChmBook::Read(void* buffer, DWORD count) {
    DWORD length = GetLength();
    if (position_ >= length) return 0;
    count = std::min(count, length - position_);
    DWORD bom = DWORD(codec_->BomLength());
    if (count == 0 || bom >= length - position_) return 0;
    count = std::min(count, length - position_ - bom);
    std::memcpy(buffer, converter_.Output() + position_ + bom, count);
    position_ += count;
    return count;
}

void CChmBook::ResolveLink(std::u16string& path, const LinkRecord& link) {
    path.clear();
    if (!IsOpen() || link.target.empty()) return;
    std::u16string page = ResolvePagePath(NarrowToWide(link.target));
    if (!page.empty() && HasEntry(page.c_str())) path = JoinArchivePath(chm_.ChmPath(), page);
}

int CChmBook::LoadLinkedImage(ImageLink& image) {
    if (!IsOpen()) return 0;
    std::u16string source = NarrowToWide(image.source);
    std::u16string folder = FolderOf(current_->path);
    std::unique_ptr<ChmObject> object = chm_.FindChmObject(ResolveRelativePath(folder.c_str(), source.c_str()));
    DWORD read = 0;
    std::unique_ptr<BYTE[]> bytes = object ? chm_.ReadChmObject(*object, read) : nullptr;
    if (!bytes) return 0;
    // The image takes over the buffer; on the failures above it is left unchanged.
    image.SetData(bytes.release(), read);
    return 1;
}
