#pragma once
// The byte sources every book reads from: a readable, seekable run of bytes with a
// size and a name. Books get file streams from the file provider and build memory
// streams around bytes they extract themselves.

#include <string>

#include "platform/win/WinTypes.h"

class CByteStream {
public:
    virtual ~CByteStream() = default;
    // 1 for a memory stream, whose bytes a picture book can take directly.
    virtual int IsMemoryStream() const = 0;
    virtual int Open(const WCHAR* path) = 0;
    // The number of bytes copied: 0 at the end, when closed or on error.
    virtual DWORD Read(void* buffer, DWORD count) = 0;
    virtual int Seek(DWORD position) = 0;
    virtual int Close() = 0;
    virtual int IsOpen() const = 0;
    virtual DWORD GetSize() const = 0;
    virtual const WCHAR* GetPath() const = 0;
    virtual DWORD Tell() const = 0;
};

// Size, position and name, the common part of the memory stream.
class CStreamBase : public CByteStream {
public:
    CStreamBase(DWORD size, const std::u16string& name) : size_(size), name_(name) {}
    int IsMemoryStream() const override { return 0; }
    // Moves only to a position inside the stream; the result is IsOpen either way, so
    // a seek to or past the end returns 1 and leaves the position where it was.
    int Seek(DWORD position) override;
    int Close() override;
    int IsOpen() const override { return size_ > 0; }
    DWORD GetSize() const override { return size_; }
    const WCHAR* GetPath() const override { return name_.c_str(); }
    DWORD Tell() const override { return position_; }

protected:
    DWORD size_;
    DWORD position_ = 0;
    std::u16string name_;
};

// A stream over bytes in memory. It owns the buffer (allocated with new[]) from the
// moment it is built, and is closed until Open is called with any path.
class CMemoryStream : public CStreamBase {
public:
    CMemoryStream(BYTE* buffer, DWORD size, const std::u16string& name);
    ~CMemoryStream() override;
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    int IsMemoryStream() const override { return 1; }
    int Open(const WCHAR* path) override;
    int IsOpen() const override { return open_ && size_ > 0; }
    DWORD Read(void* buffer, DWORD count) override;
    // Frees the buffer when open, then clears size, position and name.
    int Close() override;
    const BYTE* GetBuffer() const { return buffer_; }

private:
    BYTE* buffer_;
    BYTE open_ = 0;
};
