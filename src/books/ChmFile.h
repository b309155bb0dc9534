#pragma once
// A compiled HTML help file over chmlib: objects found by path and read whole, the
// default page named in "/#SYSTEM", and the contents tree from the sitemap (".hhc"),
// or a plain list of the file's pages when it has none.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "books/TocEntry.h"
#include "platform/win/WinTypes.h"

struct chmFile;
struct chmUnitInfo;

// Which file stands at a host path: a file put in its place since differs.
struct HostFileIdentity {
    static HostFileIdentity Of(const std::string& path);
    bool operator==(const HostFileIdentity& other) const;

    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds
};

// One object of the file: where chmlib keeps it and its path.
struct ChmObject {
    ChmObject() = default;
    // An 8-bit path is read as UTF-8 when utf8 is set and it holds a UTF-8 sequence,
    // else in the active code page.
    ChmObject(const std::string& path8, bool utf8);

    // chmlib's record of the object; false when the path does not fit its field.
    bool ToUnitInfo(chmUnitInfo& unit) const;

    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t textLength = 0;  // the length, less the codec's byte-order mark once shown
    uint32_t space = 0;       // chmlib's content section
    std::u16string path;
};

class CChmFile {
public:
    // Larger objects are refused: no page or picture of a help file comes near.
    static constexpr uint32_t kMaxObjectBytes = 64u << 20;

    CChmFile() = default;
    virtual ~CChmFile();
    CChmFile(const CChmFile&) = delete;
    CChmFile& operator=(const CChmFile&) = delete;

    // Opens the file (a device path). It must have a default page or contents, unless
    // the caller names a page (hasPage).
    int OpenChm(const WCHAR* path, int hasPage);
    void CloseChm();
    int IsOpen() const { return handle_ != nullptr; }

    // A new object (the caller's) for a path, looked up in the code page and then as
    // UTF-8; null when neither names one.
    std::unique_ptr<ChmObject> FindChmObject(const std::u16string& path);
    // The object's bytes followed by 10 zero bytes, and how many were read; null when
    // nothing is read.
    std::unique_ptr<BYTE[]> ReadChmObject(const ChmObject& object, DWORD& read);

    // Built once per open file.
    TocList& GetContents();
    // The first contents entry whose path equals path ignoring case, or -1.
    int FindContentsIndex(const std::u16string& path);
    // The default page, else the first leaf of the contents; 0 without either.
    int GetDefaultPage(std::u16string& out);
    std::u16string GetEntryArchivePath(const TocEntry& entry) const;
    std::u16string GetObjectArchivePath(const ChmObject& object) const;
    const std::u16string& ChmPath() const { return chmPath_; }
    // Forgets the path and the default page too.
    void Reset();

private:
    // chmlib decompresses as the compressed section's control data and reset table say
    // and crashes on values it cannot work with (a window LZX does not allow, blocks of
    // no size, compressed blocks larger than its buffer): how many bytes of the section
    // it can read, 0 when its objects are refused.
    uint64_t MeasureCompressedSection();
    bool CanRetrieve(const chmUnitInfo& unit) const;
    // Bytes of a compressed object, or a negative number when they cannot be had.
    int64_t DecompressInChild(const chmUnitInfo& unit, BYTE* out) const;
    int ProbeChmDefaultPage();
    void BuildContents();
    void BuildFallbackList();

    chmFile* handle_ = nullptr;
    uint64_t decompressibleBytes_ = 0;
    bool contentsBuilt_ = false;
    TocList contents_;
    std::deque<ChmObject> objects_;  // only while the contents are built
    std::u16string chmPath_;
    std::string hostPath_;
    uint64_t opening_ = 0;
    HostFileIdentity fileIdentity_;  // as opened: the child reopens the file by its path
    std::u16string defaultPage_;
};

// How long the child may take to decompress an object of length bytes.
int ChildTimeoutMs(uint64_t length);
// Ends the process that decompresses CHM objects; the next read starts it again.
void StopChmReaderProcess();

// Reads a sitemap into contents: the entries of its lists, top-level entries at level
// 2. 1 when it gave at least one entry.
int ParseHhcContents(const BYTE* bytes, size_t length, TocList& contents);
// An entry is a leaf unless the next one is deeper; the last one is a leaf.
void FixLeafFlags(TocList& contents);
