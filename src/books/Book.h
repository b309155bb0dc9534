#pragma once
// The interface through which the engine and the documents read any book, and the
// common bases of the books that read a byte stream. A book is a text book (bytes of
// text read through its codec) or a picture book (pictures by index); the two layouts
// add their operations to those of every book.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "books/ByteStream.h"
#include "books/LinkRecord.h"
#include "books/TextCodec.h"
#include "books/TocEntry.h"

class CImageBuffer;

class CBook {
public:
    virtual ~CBook() = default;
    // path is a plain path or an archive path.
    virtual int Open(const WCHAR* path) = 0;
    virtual int Close() = 0;
    virtual int IsOpen() const = 0;
    // Size of the source in bytes, 0 when closed.
    virtual DWORD GetSize() const = 0;
    virtual const WCHAR* GetPath() const = 0;
    // The container's path for archive and CHM books, else null.
    virtual const WCHAR* GetArchivePath() const = 0;
    virtual int HasContents() const = 0;
    virtual TocList* GetContents() = 0;
    virtual const TocEntry* GetCurrentEntry() = 0;
    virtual const TocEntry* GetPrevEntry() = 0;
    virtual const TocEntry* GetNextEntry() = 0;
    // The current entry is the first (last) one of non-empty contents.
    virtual int IsFirstEntry();
    virtual int IsLastEntry();
    virtual int GoToEntry(const WCHAR* path) = 0;
    virtual int HasEntry(const WCHAR* path) = 0;
    // "TXT", "UMD", "CHM", "HTML", "FB2", "PDB", "ZIP", "EPUB", "RAR", "PIC" or "CBZ".
    virtual const WCHAR* GetTypeName() const = 0;
};

// Books of text: positions are byte offsets in the text (after any byte-order mark,
// before decoding).
class CTextLayoutBook : public CBook {
public:
    // Bytes of text: the source without headers, byte-order mark or compression.
    virtual DWORD GetLength() const = 0;
    // Moves the text position when it lies below the length.
    virtual DWORD Seek(DWORD position) = 0;
    virtual DWORD Tell() const = 0;
    // Owned by the book.
    virtual CTextCodec* GetCodec() const = 0;
    // Copies up to count text bytes from the position and moves past them; 0 at the end.
    virtual DWORD Read(void* buffer, DWORD count) = 0;
    // 1 when the reader keeps chapters of its own for the book, 0 when the book has them.
    virtual int UsesSavedChapters() const = 0;
    virtual const std::vector<BookEntry>* GetChapters() const = 0;
    virtual LinkMap* GetLinkMap() = 0;
    // The archive path to open for a link of the text, or an empty string.
    virtual void ResolveLink(std::u16string& path, const LinkRecord& link) = 0;
};

// Books of pictures.
class CPictureLayoutBook : public CBook {
public:
    virtual int IsFolder() const = 0;
    virtual int GetEntryCount() const = 0;
    virtual int GetCurrentIndex() const = 0;
    virtual CImageBuffer* GetImage() = 0;
};

// The answers of a book over one stream without contents or entries.
template <class Layout>
class CSingleSourceBook : public Layout {
public:
    explicit CSingleSourceBook(CByteStream* stream) : stream_(stream) {}
    ~CSingleSourceBook() override {
        if (stream_ && stream_->IsOpen()) stream_->Close();
        delete stream_;
    }
    CSingleSourceBook(const CSingleSourceBook&) = delete;
    CSingleSourceBook& operator=(const CSingleSourceBook&) = delete;

    int Close() override { return IsOpen() ? stream_->Close() : 0; }
    int IsOpen() const override { return stream_ && stream_->IsOpen(); }
    DWORD GetSize() const override { return IsOpen() ? stream_->GetSize() : 0; }
    const WCHAR* GetPath() const override { return stream_ ? stream_->GetPath() : nullptr; }
    const WCHAR* GetArchivePath() const override { return nullptr; }
    int HasContents() const override { return 0; }
    TocList* GetContents() override { return nullptr; }
    const TocEntry* GetCurrentEntry() override { return nullptr; }
    const TocEntry* GetPrevEntry() override { return nullptr; }
    const TocEntry* GetNextEntry() override { return nullptr; }
    int GoToEntry(const WCHAR*) override { return 0; }
    int HasEntry(const WCHAR*) override { return 0; }

protected:
    CByteStream* stream_;  // owned
};

// A text book over one stream, with its codec and text position.
class CStreamBook : public CSingleSourceBook<CTextLayoutBook> {
public:
    explicit CStreamBook(CByteStream* stream) : CSingleSourceBook(stream) {}
    ~CStreamBook() override { delete codec_; }

protected:
    CTextCodec* codec_ = nullptr;  // owned
    DWORD position_ = 0;
};

// The common text book: the TXT, HTML, FB2, PDB and UMD books derive from it.
class CTextBook : public CStreamBook {
public:
    using CStreamBook::CStreamBook;
    // Closes the stream and forgets the codec and the position.
    int Close() override;
    DWORD Seek(DWORD position) override;
    DWORD Tell() const override { return position_; }
    CTextCodec* GetCodec() const override { return codec_; }
    int UsesSavedChapters() const override { return 1; }
    const std::vector<BookEntry>* GetChapters() const override { return nullptr; }
    LinkMap* GetLinkMap() override { return nullptr; }
    void ResolveLink(std::u16string& path, const LinkRecord&) override { path.clear(); }
};

// A picture handed out by picture books: its name and, when the bytes are in memory,
// the encoded picture.
class CImageBuffer {
public:
    CImageBuffer(const std::u16string& name, DWORD size, BYTE* data, bool ownsData)
        : name_(name), size_(size), data_(data), ownsData_(ownsData) {}
    virtual ~CImageBuffer() { Clear(); }
    CImageBuffer(const CImageBuffer&) = delete;
    CImageBuffer& operator=(const CImageBuffer&) = delete;

    virtual const WCHAR* GetName() const { return name_.c_str(); }
    virtual int HasData() const { return data_ != nullptr; }
    // The bytes with their size, or null without bytes.
    virtual const BYTE* GetData(DWORD& size) const;
    // Frees owned bytes and forgets the name.
    void Clear();

private:
    std::u16string name_;
    DWORD size_;
    BYTE* data_;
    BYTE ownsData_;
};

typedef CSingleSourceBook<CPictureLayoutBook> CImageBook;

// A single picture. Over a memory stream it keeps the bytes; over a file only the
// name, and the picture object reads the file itself.
class CPicBook : public CImageBook {
public:
    explicit CPicBook(CByteStream* stream) : CImageBook(stream) {}
    ~CPicBook() override { delete image_; }

    // Fails when already open.
    int Open(const WCHAR* path) override;
    int Close() override;
    int IsOpen() const override { return !path_.empty(); }
    const WCHAR* GetTypeName() const override { return u"PIC"; }
    int IsFolder() const override { return 0; }
    int GetEntryCount() const override { return 1; }
    int GetCurrentIndex() const override { return 0; }
    CImageBuffer* GetImage() override { return image_; }

private:
    std::u16string path_;
    CImageBuffer* image_ = nullptr;  // owned
};
