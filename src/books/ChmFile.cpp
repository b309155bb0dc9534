#include "books/ChmFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include <chm_lib.h>
#include <htmlcxx/html/Uri.h>

#include "books/Paths.h"
#include "books/TextCodec.h"
#include "platform/files/WinFiles.h"

namespace {

// Where the default topic's name stands in "/#SYSTEM", by the two layouts of it.
constexpr size_t kDefaultPageOffsets[] = {82, 74};

bool EndsWithNoCase(const std::u16string& path, const char16_t* suffix) {
    size_t n = size_t(WideStrLen(suffix));
    return path.size() > 4 && path.size() >= n && StrEqualNoCase(path.c_str() + path.size() - n, suffix);
}

std::string PercentDecode(const std::string& path) {
    try {
        return htmlcxx::Uri::decode(path);
    } catch (const std::exception&) {
        return path;
    }
}

// Finds a pattern at or after a position, remembering the last answer: the scans of a
// sitemap only move forward, so a page without the pattern is searched once, not once
// for every tag that asks.
class ForwardFinder {
public:
    ForwardFinder(const char* end, const char* pattern)
        : end_(end), pattern_(pattern), length_(std::strlen(pattern)) {}

    // The first occurrence at or after from, or null.
    const char* Find(const char* from) {
        if (asked_ && from >= askedFrom_ && (!found_ || found_ >= from)) return found_;
        asked_ = true;
        askedFrom_ = from;
        found_ = nullptr;
        for (const char* p = from; size_t(end_ - p) >= length_; ++p) {
            p = static_cast<const char*>(std::memchr(p, pattern_[0], size_t(end_ - p)));
            if (!p || size_t(end_ - p) < length_) break;
            if (std::memcmp(p, pattern_, length_) == 0) {
                found_ = p;
                break;
            }
        }
        return found_;
    }

private:
    const char* end_;
    const char* pattern_;
    size_t length_;
    bool asked_ = false;
    const char* askedFrom_ = nullptr;
    const char* found_ = nullptr;
};

bool MatchesNoCase(const char* p, const char* end, const char* literal, size_t n) {
    return size_t(end - p) >= n && StrEqualNoCaseNA(p, literal, int(n));
}

class SitemapReader {
public:
    SitemapReader(const char* begin, const char* end, TocList& contents)
        : begin_(begin), end_(end), contents_(contents), nameEnd_(end, "\">"), nameEndSlash_(end, "\" />"),
          tagEnd_(end, ">") {}

    void Read() {
        static constexpr char kName[] = "<param name=\"Name\" value=\"";
        static constexpr char kLocal[] = "<param name=\"Local\" value=\"";
        for (const char* p = begin_; p < end_;) {
            p = static_cast<const char*>(std::memchr(p, '<', size_t(end_ - p)));
            if (!p) break;
            if (IsListTag(p, false)) {
                AddPendingName();
                if (level_ < 255) ++level_;
                p += 4;
            } else if (IsListTag(p, true)) {
                if (level_ > 1) --level_;
                AddPendingName();
                p += 5;
            } else if (MatchesNoCase(p, end_, kName, sizeof kName - 1)) {
                p = ReadName(p + sizeof kName - 1);
            } else if (MatchesNoCase(p, end_, kLocal, sizeof kLocal - 1)) {
                p = ReadLocal(p + sizeof kLocal - 1);
            } else {
                ++p;
            }
        }
    }

private:
    bool IsListTag(const char* p, bool closing) const {
        const char* q = p + 1;
        if (closing) {
            if (q >= end_ || *q != '/') return false;
            ++q;
        }
        return end_ - q >= 3 && (q[0] == 'U' || q[0] == 'u') && (q[1] == 'L' || q[1] == 'l') && q[2] == '>';
    }

    void AddPendingName() {
        if (!namePending_) return;
        contents_.emplace_back(name_, std::string(), level_, BYTE(0));
        namePending_ = false;
    }

    // The value of a Name parameter; scanning goes on at its end.
    const char* ReadName(const char* value) {
        const char* valueEnd = nameEnd_.Find(value);
        if (!valueEnd) valueEnd = nameEndSlash_.Find(value);
        if (!valueEnd) return value;
        name_.assign(value, size_t(valueEnd - value));
        namePending_ = true;
        return valueEnd;
    }

    // A Local parameter adds the entry of the pending name; scanning goes on at the
    // tag's ">".
    const char* ReadLocal(const char* value) {
        const char* close = tagEnd_.Find(value);
        const char* tagEnd = close ? close : end_;
        const char* valueEnd = tagEnd;
        for (const char* q = tagEnd; q > value; --q) {
            if (q[-1] == '"') {
                valueEnd = q - 1;
                break;
            }
        }
        std::string path = "/" + PercentDecode(std::string(value, size_t(valueEnd - value)));
        contents_.emplace_back(name_, path, level_, BYTE(0));
        namePending_ = false;
        return tagEnd;
    }

    const char* begin_;
    const char* end_;
    TocList& contents_;
    ForwardFinder nameEnd_, nameEndSlash_, tagEnd_;
    BYTE level_ = 1;
    bool namePending_ = false;
    std::string name_;
};

uint32_t Le32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t Le64(const BYTE* p) { return Le32(p) | uint64_t(Le32(p + 4)) << 32; }

// chmlib allocates a directory block of the size the file's directory header names
// before it checks anything: a damaged header asking for gigabytes is refused here. A
// block is never larger than the directory that holds it.
bool DirectoryHeaderIsSound(const std::string& hostPath) {
    constexpr uint32_t kMaxBlock = 1u << 20;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(hostPath.c_str(), "rb"), std::fclose);
    BYTE header[0x58], directory[0x14];
    if (!file || std::fread(header, 1, sizeof header, file.get()) != sizeof header) return false;
    if (std::memcmp(header, "ITSF", 4) != 0) return false;
    uint64_t offset = Le64(header + 0x48), length = Le64(header + 0x50);
    if (offset > LONG_MAX || std::fseek(file.get(), long(offset), SEEK_SET) != 0 ||
        std::fread(directory, 1, sizeof directory, file.get()) != sizeof directory)
        return false;
    uint32_t block = Le32(directory + 0x10);
    return std::memcmp(directory, "ITSP", 4) == 0 && block > 0 && block <= kMaxBlock && block <= length;
}

int CollectObject(chmFile*, chmUnitInfo* unit, void* context) {
    auto* objects = static_cast<std::deque<ChmObject>*>(context);
    ChmObject object(PercentDecode(unit->path), true);
    if (unit->start <= UINT32_MAX && unit->length <= UINT32_MAX) {
        object.start = uint32_t(unit->start);
        object.length = object.textLength = uint32_t(unit->length);
        object.space = uint32_t(unit->space);
    }
    objects->push_back(object);
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

ChmObject::ChmObject(const std::string& path8, bool utf8) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(path8.data());
    if (utf8 && ContainsUtf8Sequence(bytes, int(path8.size()))) {
        std::u16string wide(path8.size() + 1, u'\0');
        wide.resize(size_t(Utf8ToWide(wide.data(), bytes, int(path8.size()))));
        path = wide;
    } else {
        path = NarrowToWide(path8);
    }
}

bool ChmObject::ToUnitInfo(chmUnitInfo& unit) const {
    std::string narrow = WideToNarrow(path);
    if (narrow.size() > CHM_MAX_PATHLEN) return false;
    std::memset(&unit, 0, sizeof unit);
    unit.start = start;
    unit.length = length;
    unit.space = int(space);
    unit.flags = 0;
    std::memcpy(unit.path, narrow.data(), narrow.size());
    return true;
}

int ParseHhcContents(const BYTE* bytes, size_t length, TocList& contents) {
    const char* begin = reinterpret_cast<const char*>(bytes);
    size_t before = contents.size();
    SitemapReader(begin, begin + length, contents).Read();
    return contents.size() > before;
}

void FixLeafFlags(TocList& contents) {
    for (size_t i = 0; i < contents.size(); ++i) {
        bool deeperNext = i + 1 < contents.size() && contents[i + 1].level > contents[i].level;
        contents[i].flag = deeperNext ? 0 : 1;
    }
}

CChmFile::~CChmFile() { CloseChm(); }

int CChmFile::OpenChm(const WCHAR* path, int hasPage) {
    CloseChm();
    if (!path) return 0;
    std::string host = DevicePathToHost(path);
    if (!DirectoryHeaderIsSound(host)) return 0;
    handle_ = chm_open(host.c_str());
    if (!handle_) return 0;
    contentsBuilt_ = false;
    compressedSound_ = CompressedSectionIsSound();
    chmPath_ = path;
    defaultPage_.clear();
    if (ProbeChmDefaultPage() || hasPage || !GetContents().empty()) return 1;
    CloseChm();
    return 0;
}

bool CChmFile::CompressedSectionIsSound() {
    chmUnitInfo unit;
    if (chm_resolve_object(handle_, "::DataSpace/Storage/MSCompressed/ControlData", &unit) != CHM_RESOLVE_SUCCESS ||
        unit.space != CHM_UNCOMPRESSED)
        return false;
    BYTE data[20];
    if (unit.length < sizeof data || chm_retrieve_object(handle_, &unit, data, 0, sizeof data) != LONGINT64(sizeof data))
        return false;
    auto u32 = [&data](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    if (std::memcmp(data + 4, "LZXC", 4) != 0) return false;
    uint64_t window = u32(16);
    if (u32(8) == 2) window *= 0x8000;  // counted in 32 KB units from version 2 on
    // LZX windows are 2^15 to 2^21 bytes; chmlib takes the lowest bit set as the size.
    if (window == 0) return false;
    int bits = __builtin_ctzll(window);
    return bits >= 15 && bits <= 21;
}

void CChmFile::CloseChm() {
    if (handle_) chm_close(handle_);
    handle_ = nullptr;
    compressedSound_ = false;
    objects_.clear();
    contents_.clear();
    contentsBuilt_ = false;
}

void CChmFile::Reset() {
    CloseChm();
    chmPath_.clear();
    defaultPage_.clear();
}

std::unique_ptr<ChmObject> CChmFile::FindChmObject(const std::u16string& path) {
    if (!handle_ || path.empty()) return nullptr;
    chmUnitInfo unit;
    std::string narrow = WideToNarrow(path);
    bool found = !narrow.empty() && narrow.size() <= CHM_MAX_PATHLEN &&
                 chm_resolve_object(handle_, narrow.c_str(), &unit) == CHM_RESOLVE_SUCCESS;
    if (!found) {
        int length = 0;
        std::unique_ptr<BYTE[]> utf8(WideToUtf8(path.data(), int(path.size()), length));
        found = utf8 && length > 0 && length <= CHM_MAX_PATHLEN &&
                chm_resolve_object(handle_, reinterpret_cast<const char*>(utf8.get()), &unit) == CHM_RESOLVE_SUCCESS;
    }
    if (!found || unit.length > kMaxObjectBytes || unit.start > UINT32_MAX) return nullptr;
    if (unit.space != CHM_UNCOMPRESSED && !compressedSound_) return nullptr;
    auto object = std::make_unique<ChmObject>();
    object->start = uint32_t(unit.start);
    object->length = object->textLength = uint32_t(unit.length);
    object->space = uint32_t(unit.space);
    object->path = path;
    return object;
}

std::unique_ptr<BYTE[]> CChmFile::ReadChmObject(const ChmObject& object, DWORD& read) {
    read = 0;
    chmUnitInfo unit;
    if (!handle_ || object.length > kMaxObjectBytes || !object.ToUnitInfo(unit)) return nullptr;
    if (unit.space != CHM_UNCOMPRESSED && !compressedSound_) return nullptr;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[object.length + 10]());
    if (!bytes) return nullptr;
    LONGINT64 got = chm_retrieve_object(handle_, &unit, bytes.get(), 0, object.length);
    if (got <= 0) return nullptr;
    read = DWORD(std::min<LONGINT64>(got, object.length));
    return bytes;
}

int CChmFile::ProbeChmDefaultPage() {
    std::unique_ptr<ChmObject> system = FindChmObject(u"/#SYSTEM");
    if (!system || system->length <= kDefaultPageOffsets[0]) return 0;
    DWORD read = 0;
    std::unique_ptr<BYTE[]> bytes = ReadChmObject(*system, read);
    if (!bytes) return 0;
    for (size_t offset : kDefaultPageOffsets) {
        if (offset >= read) continue;
        const BYTE* from = bytes.get() + offset;
        const void* zero = std::memchr(from, 0, read - offset);
        size_t length = zero ? size_t(static_cast<const BYTE*>(zero) - from) : read - offset;
        if (length < 2) continue;
        std::string name(reinterpret_cast<const char*>(from), length);
        if (name[0] != '/') name.insert(0, "/");
        std::u16string page = NarrowToWide(name);
        if (FindChmObject(page)) {
            defaultPage_ = page;
            return 1;
        }
    }
    return 0;
}

TocList& CChmFile::GetContents() {
    if (!contentsBuilt_ && handle_) BuildContents();
    return contents_;
}

void CChmFile::BuildContents() {
    contentsBuilt_ = true;
    contents_.clear();
    objects_.clear();
    if (chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectObject, &objects_)) {
        auto sitemap = std::find_if(objects_.begin(), objects_.end(),
                                    [](const ChmObject& o) { return EndsWithNoCase(o.path, u".hhc"); });
        DWORD read = 0;
        std::unique_ptr<BYTE[]> bytes;
        if (sitemap != objects_.end()) bytes = ReadChmObject(*sitemap, read);
        if (bytes && ParseHhcContents(bytes.get(), read, contents_))
            FixLeafFlags(contents_);
        else
            BuildFallbackList();
    }
    objects_.clear();
}

void CChmFile::BuildFallbackList() {
    contents_.clear();
    for (const ChmObject& object : objects_) {
        for (const char16_t* page : {u".htm", u".txt", u".html", u".xhtml"}) {
            if (EndsWithNoCase(object.path, page)) {
                contents_.emplace_back(object.path, object.path, BYTE(1), BYTE(1));
                break;
            }
        }
    }
}

int CChmFile::FindContentsIndex(const std::u16string& path) {
    TocList& contents = GetContents();
    for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i].path.size() == path.size() && StrEqualNoCase(contents[i].path.c_str(), path.c_str()))
            return int(i);
    }
    return -1;
}

int CChmFile::GetDefaultPage(std::u16string& out) {
    if (!defaultPage_.empty()) {
        out = defaultPage_;
        return 1;
    }
    for (const TocEntry& entry : GetContents()) {
        if (entry.flag && !entry.path.empty()) {
            out = entry.path;
            return 1;
        }
    }
    return 0;
}

std::u16string CChmFile::GetEntryArchivePath(const TocEntry& entry) const {
    return JoinArchivePath(chmPath_, entry.path);
}

std::u16string CChmFile::GetObjectArchivePath(const ChmObject& object) const {
    return JoinArchivePath(chmPath_, object.path);
}
