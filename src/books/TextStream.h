#pragma once
// The character reader of a text document: a window of the book's bytes in memory,
// decoded with the book's codec in either direction and refilled as the walk leaves
// it. Positions are byte offsets in the book's text.

#include "books/Book.h"

class CTextStream {
public:
    virtual ~CTextStream() = default;
    // Takes ownership of the book, also when it fails (a book that is not open is
    // deleted at once).
    virtual int Open(CTextLayoutBook* book, DWORD windowSize) = 0;
    virtual int Close() = 0;
    virtual int IsOpen() const = 0;
    virtual CTextLayoutBook* GetSource() const = 0;
    // The end of the text is a valid position too.
    virtual int IsValidPosition(DWORD position) const = 0;
    virtual DWORD Tell() const = 0;
    virtual int Seek(DWORD position) = 0;
    virtual void Reset() = 0;
    // Finds the text, encoded with the book's codec, byte for byte from the position;
    // on success the position moves just after it.
    virtual int Find(const WCHAR* text, int count, DWORD& foundPosition, DWORD& foundLength) = 0;
    virtual int ReadChar(WCHAR& out) = 0;
    virtual int ReadCharBackward(WCHAR& out) = 0;
    virtual int AtEnd() const = 0;
    virtual int AtStart() const = 0;
};

class CBufferedTextStream : public CTextStream {
public:
    static constexpr DWORD kDocumentWindow = 0x8000;
    // Smaller windows are enlarged to this: backward reading needs two characters
    // of the longest kind on each side of the middle.
    static constexpr DWORD kMinWindow = 8;

    CBufferedTextStream() = default;
    ~CBufferedTextStream() override { Release(); }
    CBufferedTextStream(const CBufferedTextStream&) = delete;
    CBufferedTextStream& operator=(const CBufferedTextStream&) = delete;

    int Open(CTextLayoutBook* book, DWORD windowSize) override;
    int Close() override;
    int IsOpen() const override { return source_ && source_->IsOpen(); }
    CTextLayoutBook* GetSource() const override { return source_; }
    int IsValidPosition(DWORD position) const override;
    DWORD Tell() const override { return windowStart_ + cursor_; }
    int Seek(DWORD position) override;
    void Reset() override;
    int Find(const WCHAR* text, int count, DWORD& foundPosition, DWORD& foundLength) override;
    int ReadChar(WCHAR& out) override;
    int ReadCharBackward(WCHAR& out) override;
    int AtEnd() const override;
    int AtStart() const override { return Tell() == 0; }

    void Release();
    // Fills the window from start; what the book cannot give at start leaves it empty.
    int LoadWindow(DWORD start);
    int InWindow(DWORD position) const;
    int RecentreAtCursor() { return RecentreWindow(Tell()); }
    // The window restarts at the current position.
    int AdvanceWindow();
    // About half a window on each side of the position; the window begins with a
    // character (one byte earlier when it would begin inside a double-byte one, on an
    // even position for UTF-16).
    int RecentreWindow(DWORD position);

    DWORD WindowStart() const { return windowStart_; }
    DWORD WindowValid() const { return valid_; }

private:
    static constexpr DWORD kPadding = 8;  // zeros after the loaded bytes
    static constexpr DWORD kLookBack = 4096;  // bytes read at a time before a window
    static constexpr WCHAR kReplacement = 0xFFFD;

    // start, or start - 1 when the character at start begins one byte earlier; anchor
    // is the position, at a character, that the window is centred on.
    DWORD CharacterStartBefore(DWORD start, DWORD anchor);
    int ReadSource(DWORD from, BYTE* bytes, DWORD count);
    int LeadBytesPairUpTo(const CTextCodec* codec, DWORD from, DWORD anchor);
    int CanStepBack() const;
    // The character at `at`, whose next one begins at next: U+FFFD for one the code
    // page refuses and for one the end of the text cuts short.
    void Decode(const CTextCodec* codec, const BYTE* at, const BYTE* next, WCHAR& out) const;

    BYTE* window_ = nullptr;  // windowSize_ + kPadding bytes
    DWORD cursor_ = 0;
    DWORD valid_ = 0;
    DWORD windowSize_ = 0;
    DWORD windowStart_ = 0;
    // The window begins with a character, so the back-steps may look back to its first
    // byte (not so for a window the search placed at any byte).
    bool startsAtCharacter_ = false;
    CTextLayoutBook* source_ = nullptr;  // owned
    // The book's codec as last seen, with its longest character: asked once, not for
    // every character.
    const CTextCodec* codec_ = nullptr;
    DWORD maxCharBytes_ = 0;
    // The last run of lead bytes read back through: it begins at a character at
    // leadRunBegin_ and holds only lead bytes up to leadRunEnd_.
    bool leadRunKnown_ = false;
    DWORD leadRunBegin_ = 0;
    DWORD leadRunEnd_ = 0;

    const CTextCodec* Codec();
};

// The text document's holder of its stream, with the reader's paragraph state.
class CTextStreamHolder {
public:
    CTextStreamHolder() = default;
    virtual ~CTextStreamHolder() { delete stream; }
    CTextStreamHolder(const CTextStreamHolder&) = delete;
    CTextStreamHolder& operator=(const CTextStreamHolder&) = delete;

    virtual CTextLayoutBook* GetSource() const { return stream ? stream->GetSource() : nullptr; }

    CBufferedTextStream* stream = nullptr;  // owned
    bool paragraphStart = false;
    int32_t lastLineEnd = 0;
};
