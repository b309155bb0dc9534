#include "books/ChmFile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <chm_lib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <htmlcxx/html/Uri.h>

#include "books/ChildWorker.h"
#include "books/Paths.h"
#include "books/TextCodec.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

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

constexpr char kResetTableName[] =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
constexpr char kControlDataName[] = "::DataSpace/Storage/MSCompressed/ControlData";

// chmlib allocates directory and decompression blocks of the sizes the file names;
// no real file comes near this.
constexpr uint32_t kMaxBlockBytes = 1u << 20;
constexpr size_t kFileHeaderBytes = 0x60;
constexpr size_t kDirectoryHeaderBytes = 0x54;
constexpr size_t kListingHeaderBytes = 0x14;
constexpr size_t kIndexHeaderBytes = 0x08;
// chm_open refuses larger control data itself.
constexpr uint64_t kMaxControlBytes = 256;
constexpr size_t kResetTableHeaderBytes = 0x28;
// chmlib's buffer for one compressed block holds this much beyond the block's size.
constexpr uint64_t kCompressedSlackBytes = 6144;

// The LZX control data as chmlib takes it: sizes counted in 32 KB units from version
// 2 on, all arithmetic in 32 bits.
struct LzxControl {
    // At least the bytes chmlib reads, with the signature.
    bool Read(const BYTE* data, size_t length) {
        if (length < 0x18 || std::memcmp(data + 4, "LZXC", 4) != 0) return false;
        uint32_t unit = Le32(data + 8) == 2 ? 0x8000 : 1;
        resetInterval = Le32(data + 12) * unit;
        windowSize = Le32(data + 16) * unit;
        windowsPerReset = Le32(data + 20);
        return true;
    }
    // chm_open divides by half the window, whatever the rest says.
    bool Opens() const { return windowSize / 2 != 0; }
    // Decompressing, chmlib makes a window of the lowest bit set (LZX allows 2^15 to
    // 2^21 bytes) and divides by the blocks between decoder resets.
    bool Decodes() const {
        if (!Opens()) return false;
        int bits = __builtin_ctz(windowSize);
        return bits >= 15 && bits <= 21 && resetInterval / (windowSize / 2) * windowsPerReset != 0;
    }

    uint32_t resetInterval = 0;
    uint32_t windowSize = 0;
    uint32_t windowsPerReset = 0;
};

// A host file read whole or not at all, at the 64-bit offsets chmlib computes.
class HostFile {
public:
    explicit HostFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat status;
        if (fd_ >= 0 && fstat(fd_, &status) == 0) size_ = uint64_t(status.st_size);
    }
    ~HostFile() {
        if (fd_ >= 0) close(fd_);
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool Read(uint64_t offset, BYTE* out, size_t length) const {
        if (fd_ < 0 || offset > size_ || length > size_ - offset) return false;
        return pread(fd_, out, length, off_t(offset)) == ssize_t(length);
    }

private:
    int fd_;
    uint64_t size_ = 0;
};

// The entries of a directory block as chmlib scans them: from the header up to the
// free space at the block's end, numbers packed seven bits a byte. Unlike chmlib's
// scan, this one never reads past the block.
class EntryReader {
public:
    EntryReader(const std::vector<BYTE>& block, size_t headerBytes) : block_(block), position_(headerBytes) {
        uint32_t freeSpace = Le32(block.data() + 4);
        end_ = freeSpace <= block.size() ? block.size() - freeSpace : 0;
    }

    bool More() const { return position_ < end_; }
    // False when the number runs past the block.
    bool Number(uint64_t& value) {
        value = 0;
        while (position_ < block_.size()) {
            BYTE byte = block_[position_++];
            value = value << 7 | (byte & 0x7f);
            if (byte < 0x80) return true;
        }
        return false;
    }
    // The name as chmlib compares it: up to its first zero byte.
    bool Name(uint64_t length, std::string_view& name) {
        if (length > block_.size() - position_) return false;
        const char* text = reinterpret_cast<const char*>(block_.data() + position_);
        name = std::string_view(text, strnlen(text, size_t(length)));
        position_ += size_t(length);
        return true;
    }

private:
    const std::vector<BYTE>& block_;
    size_t position_;
    size_t end_;
};

struct DirectoryEntry {
    int space;
    uint64_t start;
    uint64_t length;
};

// chmlib trusts a file's headers as it opens and reads it: it allocates blocks of the
// sizes they name, divides by their values and follows their block numbers until -1.
// A damaged file thus crashes or hangs it rather than failing, so what it relies on is
// checked first, in the file, the way chmlib will read it.
class LayoutCheck {
public:
    explicit LayoutCheck(const std::string& hostPath) : file_(hostPath) {}

    bool Passes() { return ReadHeaders() && ListingChainEnds() && IndexEnds() && ControlDataOpens(); }

private:
    bool ReadHeaders();
    // A block as chmlib fetches it; numbers below -1 wrap round to offsets before the
    // directory. False when the fetch would fail, where chmlib stops cleanly.
    bool ReadBlock(int32_t page, std::vector<BYTE>& block) const;
    bool ListingChainEnds();
    bool IndexEnds();
    // False when an entry runs past the block; keeps the entries chm_open looks up.
    bool ScanListing(const std::vector<BYTE>& block);
    static bool ScanIndex(const std::vector<BYTE>& block, std::vector<int32_t>& children);
    bool ControlDataOpens() const;

    HostFile file_;
    uint64_t directoryStart_ = 0;
    uint64_t dataOffset_ = 0;
    uint32_t blockLength_ = 0;
    int32_t indexRoot_ = -1;
    int32_t indexHead_ = -1;
    std::vector<DirectoryEntry> resetTables_;
    std::vector<DirectoryEntry> controlData_;
};

bool LayoutCheck::ReadHeaders() {
    BYTE header[kFileHeaderBytes], directory[kDirectoryHeaderBytes];
    if (!file_.Read(0, header, sizeof header) || std::memcmp(header, "ITSF", 4) != 0) return false;
    uint32_t version = Le32(header + 4);
    if (version != 2 && version != 3) return false;
    uint64_t offset = Le64(header + 0x48), length = Le64(header + 0x50);
    dataOffset_ = version == 3 ? Le64(header + 0x58) : offset + length;
    if (!file_.Read(offset, directory, sizeof directory) || std::memcmp(directory, "ITSP", 4) != 0) return false;
    directoryStart_ = offset + kDirectoryHeaderBytes;
    blockLength_ = Le32(directory + 0x10);
    indexRoot_ = int32_t(Le32(directory + 0x1c));
    indexHead_ = int32_t(Le32(directory + 0x20));
    if (indexRoot_ <= -1) indexRoot_ = indexHead_;  // no index blocks: the listing is searched
    // A block is never larger than the directory that holds it.
    return blockLength_ >= kListingHeaderBytes && blockLength_ <= kMaxBlockBytes && blockLength_ <= length;
}

bool LayoutCheck::ReadBlock(int32_t page, std::vector<BYTE>& block) const {
    block.resize(blockLength_);
    return file_.Read(directoryStart_ + uint64_t(int64_t(page)) * blockLength_, block.data(), block.size());
}

// chm_enumerate walks the listing blocks by their "next" numbers: a chain that comes
// back to a block never ends.
bool LayoutCheck::ListingChainEnds() {
    std::unordered_set<int32_t> seen;
    std::vector<BYTE> block;
    for (int32_t page = indexHead_; page != -1; page = int32_t(Le32(block.data() + 0x10))) {
        if (!seen.insert(page).second) return false;
        if (!ReadBlock(page, block) || std::memcmp(block.data(), "PMGL", 4) != 0) return true;
        if (!ScanListing(block)) return false;
    }
    return true;
}

// chm_resolve_object goes down from the root through index blocks until a listing
// block: an index block that leads back to one above it sends some lookup round for
// ever, so every block the index leads to is visited and no path may meet itself.
bool LayoutCheck::IndexEnds() {
    std::unordered_map<int32_t, bool> onPath;  // false once every block below is checked
    std::vector<std::pair<int32_t, std::vector<int32_t>>> path;
    std::vector<BYTE> block;
    auto enter = [&](int32_t page) {
        auto [visit, added] = onPath.emplace(page, true);
        if (!added) return !visit->second;
        std::vector<int32_t> children;
        if (ReadBlock(page, block)) {
            if (std::memcmp(block.data(), "PMGL", 4) == 0 && !ScanListing(block)) return false;
            if (std::memcmp(block.data(), "PMGI", 4) == 0 && !ScanIndex(block, children)) return false;
        }
        path.emplace_back(page, std::move(children));
        return true;
    };
    if (indexRoot_ != -1 && !enter(indexRoot_)) return false;
    while (!path.empty()) {
        std::vector<int32_t>& children = path.back().second;
        if (children.empty()) {
            onPath[path.back().first] = false;
            path.pop_back();
            continue;
        }
        int32_t child = children.back();
        children.pop_back();
        if (!enter(child)) return false;
    }
    return true;
}

bool LayoutCheck::ScanListing(const std::vector<BYTE>& block) {
    EntryReader entries(block, kListingHeaderBytes);
    while (entries.More()) {
        uint64_t length = 0, space = 0, start = 0, size = 0;
        std::string_view name;
        if (!entries.Number(length)) return false;
        if (length > CHM_MAX_PATHLEN) return true;  // chmlib's scan of the block ends there
        if (!entries.Name(length, name) || !entries.Number(space) || !entries.Number(start) || !entries.Number(size))
            return false;
        DirectoryEntry entry{int(uint32_t(space)), start, size};
        if (AsciiEqualNoCase(name, kResetTableName)) resetTables_.push_back(entry);
        if (AsciiEqualNoCase(name, kControlDataName)) controlData_.push_back(entry);
    }
    return true;
}

bool LayoutCheck::ScanIndex(const std::vector<BYTE>& block, std::vector<int32_t>& children) {
    EntryReader entries(block, kIndexHeaderBytes);
    while (entries.More()) {
        uint64_t length = 0, page = 0;
        std::string_view name;
        if (!entries.Number(length)) return false;
        if (length > CHM_MAX_PATHLEN) return true;
        if (!entries.Name(length, name) || !entries.Number(page)) return false;
        if (int32_t(uint32_t(page)) != -1) children.push_back(int32_t(uint32_t(page)));
    }
    return true;
}

// chm_open reads the reset table and the control data through its decompressor, not
// yet set up, when their section is neither the plain nor the compressed one; and it
// divides by half the control data's window before checking it, even when it could
// not read it all.
bool LayoutCheck::ControlDataOpens() const {
    auto known = [](const DirectoryEntry& entry) {
        return entry.space == CHM_UNCOMPRESSED || entry.space == CHM_COMPRESSED;
    };
    if (!std::all_of(resetTables_.begin(), resetTables_.end(), known) ||
        !std::all_of(controlData_.begin(), controlData_.end(), known))
        return false;
    for (const DirectoryEntry& entry : controlData_) {
        if (entry.space != CHM_UNCOMPRESSED || entry.length > kMaxControlBytes) continue;
        BYTE data[kMaxControlBytes];
        LzxControl control;
        if (!file_.Read(dataOffset_ + entry.start, data, size_t(entry.length)) ||
            !control.Read(data, size_t(entry.length)) || !control.Opens())
            return false;
    }
    return true;
}

// A child decompressing needs this long at least, and a second more per this many
// bytes of the object (LZX decodes well over ten times as fast).
constexpr int kChildBaseTimeoutMs = 3000;
constexpr uint64_t kChildBytesPerExtraSecond = 4u << 20;
// What the decompressing child is asked: which opening of which file, where chmlib
// keeps the object, then the host path of the file.
struct ChmRequest {
    uint64_t opening;
    HostFileIdentity file;
    uint64_t start;
    uint64_t length;
    int32_t space;
    char unitPath[CHM_MAX_PATHLEN + 1];
};

// In the child: decompresses objects of the file opened last, kept open for the next
// request of the same opening. The parent checked the file's layout before asking.
class ChmObjectServer {
public:
    int64_t operator()(const std::string& request, BYTE* out, uint64_t capacity) {
        ChmRequest fields;
        if (request.size() <= sizeof fields) return -1;
        std::memcpy(&fields, request.data(), sizeof fields);
        if (!handle_ || fields.opening != opening_) {
            if (handle_) chm_close(handle_);
            handle_ = nullptr;
            opening_ = fields.opening;
            std::string path = request.substr(sizeof fields);
            if (HostFileIdentity::Of(path) == fields.file) handle_ = chm_open(path.c_str());
        }
        if (!handle_) return -1;
        chmUnitInfo unit {};
        unit.start = fields.start;
        unit.length = fields.length;
        unit.space = fields.space;
        std::memcpy(unit.path, fields.unitPath, sizeof unit.path);
        unit.path[CHM_MAX_PATHLEN] = '\0';
        return int64_t(chm_retrieve_object(handle_, &unit, out, 0, LONGINT64(std::min(capacity, fields.length))));
    }

private:
    chmFile* handle_ = nullptr;
    uint64_t opening_ = 0;
};

// Numbers the openings of files, so the child knows when to open another.
uint64_t NextOpening() {
    static std::atomic<uint64_t> openings{0};
    return ++openings;
}

std::mutex& ChmReaderLock() {
    static std::mutex lock;
    return lock;
}

CChildWorker& ChmReader() {
    static CChildWorker reader{ChmObjectServer()};
    return reader;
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

HostFileIdentity HostFileIdentity::Of(const std::string& path) {
    HostFileIdentity identity;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        identity.device = uint64_t(status.st_dev);
        identity.inode = uint64_t(status.st_ino);
        identity.size = uint64_t(status.st_size);
        identity.modified = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    }
    return identity;
}

bool HostFileIdentity::operator==(const HostFileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
}

int ChildTimeoutMs(uint64_t length) {
    return kChildBaseTimeoutMs + int(std::min<uint64_t>(length / kChildBytesPerExtraSecond, 3600) * 1000);
}

void StopChmReaderProcess() {
    std::lock_guard<std::mutex> hold(ChmReaderLock());
    ChmReader().Stop();
}

CChmFile::~CChmFile() { CloseChm(); }

int CChmFile::OpenChm(const WCHAR* path, int hasPage) {
    CloseChm();
    if (!path) return 0;
    std::string host = DevicePathToHost(path);
    if (!LayoutCheck(host).Passes()) return 0;
    handle_ = chm_open(host.c_str());
    if (!handle_) return 0;
    hostPath_ = host;
    opening_ = NextOpening();
    fileIdentity_ = HostFileIdentity::Of(host);
    contentsBuilt_ = false;
    decompressibleBytes_ = MeasureCompressedSection();
    chmPath_ = path;
    defaultPage_.clear();
    if (ProbeChmDefaultPage() || hasPage || !GetContents().empty()) return 1;
    CloseChm();
    return 0;
}

uint64_t CChmFile::MeasureCompressedSection() {
    chmUnitInfo control, table;
    auto plain = [this](const char* name, chmUnitInfo& unit) {
        return chm_resolve_object(handle_, name, &unit) == CHM_RESOLVE_SUCCESS && unit.space == CHM_UNCOMPRESSED;
    };
    auto retrieve = [this](chmUnitInfo& unit, BYTE* out, uint64_t at, size_t length) {
        return chm_retrieve_object(handle_, &unit, out, at, LONGINT64(length)) == LONGINT64(length);
    };
    if (!plain(kControlDataName, control) || !plain(kResetTableName, table)) return 0;
    BYTE data[0x18];
    LzxControl lzx;
    if (!retrieve(control, data, 0, sizeof data) || !lzx.Read(data, sizeof data) || !lzx.Decodes()) return 0;
    BYTE header[kResetTableHeaderBytes];
    if (!retrieve(table, header, 0, sizeof header) || Le32(header) != 2) return 0;
    uint32_t blocks = Le32(header + 4), tableOffset = Le32(header + 12);
    uint64_t compressedLength = Le64(header + 0x18), blockLength = Le64(header + 0x20);
    if (blocks == 0 || blockLength == 0 || blockLength > kMaxBlockBytes) return 0;
    // Block b runs from table entry b to entry b + 1, the last to the compressed
    // length; chmlib reads it into a buffer of the block length and some slack without
    // checking that it fits.
    auto fits = [blockLength](uint64_t start, uint64_t end) {
        return end - start <= blockLength + kCompressedSlackBytes;
    };
    constexpr uint32_t kEntriesAtOnce = 512;
    BYTE entries[8 * kEntriesAtOnce];
    uint64_t previous = 0;
    for (uint32_t block = 0; block < blocks;) {
        uint32_t count = std::min(blocks - block, kEntriesAtOnce);
        if (!retrieve(table, entries, tableOffset + 8ull * block, 8 * count)) return 0;
        for (uint32_t i = 0; i < count; ++i, ++block) {
            uint64_t start = Le64(entries + 8 * i);
            if (block > 0 && !fits(previous, start)) return 0;
            previous = start;
        }
    }
    return fits(previous, compressedLength) ? uint64_t(blocks) * blockLength : 0;
}

bool CChmFile::CanRetrieve(const chmUnitInfo& unit) const {
    return unit.space == CHM_UNCOMPRESSED ||
           (unit.start <= decompressibleBytes_ && unit.length <= decompressibleBytes_ - unit.start);
}

void CChmFile::CloseChm() {
    if (handle_) chm_close(handle_);
    handle_ = nullptr;
    hostPath_.clear();
    fileIdentity_ = HostFileIdentity();
    decompressibleBytes_ = 0;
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
    if (!found || unit.length > kMaxObjectBytes || unit.start > UINT32_MAX || !CanRetrieve(unit)) return nullptr;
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
    if (!handle_ || object.length > kMaxObjectBytes || !object.ToUnitInfo(unit) || !CanRetrieve(unit)) return nullptr;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[object.length + 10]());
    if (!bytes) return nullptr;
    // Only the compressed section runs chmlib's decompressor on the file's own stream.
    int64_t got = unit.space == CHM_COMPRESSED ? DecompressInChild(unit, bytes.get())
                                               : int64_t(chm_retrieve_object(handle_, &unit, bytes.get(), 0, object.length));
    if (got <= 0) return nullptr;
    read = DWORD(std::min<int64_t>(got, object.length));
    return bytes;
}

int64_t CChmFile::DecompressInChild(const chmUnitInfo& unit, BYTE* out) const {
    ChmRequest fields {};
    fields.opening = opening_;
    fields.file = fileIdentity_;
    fields.start = unit.start;
    fields.length = unit.length;
    fields.space = unit.space;
    std::memcpy(fields.unitPath, unit.path, sizeof fields.unitPath);
    std::string request(reinterpret_cast<const char*>(&fields), sizeof fields);
    request += hostPath_;
    std::lock_guard<std::mutex> hold(ChmReaderLock());
    return ChmReader().Call(request, out, unit.length, ChildTimeoutMs(unit.length));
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
