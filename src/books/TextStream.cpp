#include "books/TextStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

int CBufferedTextStream::Open(CTextLayoutBook* book, DWORD windowSize) {
    if (!book) return 0;
    if (!book->IsOpen()) {
        // The stream owns the book even now; when it is the one already held, the
        // stream lets go of it with everything else.
        if (book == source_)
            Release();
        else
            delete book;
        return 0;
    }
    if (book != source_) Release();
    delete[] window_;
    source_ = book;
    cursor_ = valid_ = windowStart_ = 0;
    windowSize_ = std::max(windowSize, kMinWindow);
    window_ = new (std::nothrow) BYTE[size_t(windowSize_) + kPadding];
    if (!window_) {
        Release();
        return 0;
    }
    std::memset(window_, 0, size_t(windowSize_) + kPadding);
    return 1;
}

int CBufferedTextStream::Close() {
    if (!source_ || !source_->Close()) return 0;
    Release();
    return 1;
}

void CBufferedTextStream::Release() {
    delete[] window_;
    window_ = nullptr;
    delete source_;
    source_ = nullptr;
    codec_ = nullptr;
    maxCharBytes_ = 0;
    cursor_ = valid_ = windowSize_ = windowStart_ = 0;
    startsAtCharacter_ = false;
}

int CBufferedTextStream::IsValidPosition(DWORD position) const {
    return source_ && position <= source_->GetLength();
}

int CBufferedTextStream::Seek(DWORD position) {
    if (!IsValidPosition(position)) return 0;
    if (InWindow(position)) {
        cursor_ = position - windowStart_;
        return 1;
    }
    return RecentreWindow(position);
}

void CBufferedTextStream::Reset() {
    cursor_ = valid_ = windowStart_ = 0;
    startsAtCharacter_ = false;
}

int CBufferedTextStream::AtEnd() const { return !source_ || Tell() >= source_->GetLength(); }

int CBufferedTextStream::InWindow(DWORD position) const {
    return position >= windowStart_ && uint64_t(position) < uint64_t(windowStart_) + valid_;
}

DWORD CBufferedTextStream::CharacterStartAt(DWORD start) {
    const CTextCodec* codec = source_->GetCodec();
    if (start == 0 || !codec || !codec->HasLeadBytes()) return start;
    // Count the lead bytes just before start, back to the byte that ends a character.
    // Real text has one within a few bytes; a longer run is damage, and it is not
    // followed further, so that walking back through it never reads the whole file.
    constexpr DWORD kLookBack = 4096;
    BYTE piece[kLookBack];
    DWORD from = start > kLookBack ? start - kLookBack : 0;
    source_->Seek(from);
    if (source_->Tell() != from || source_->Read(piece, start - from) != start - from) return start;
    DWORD k = start - from;
    while (k > 0 && codec->IsLeadByte(piece[k - 1])) --k;
    if (k == 0 && from > 0) return start;
    return (start - from - k) % 2 ? start - 1 : start;
}

int CBufferedTextStream::LoadWindow(DWORD start) {
    if (!window_) return 0;
    windowStart_ = start;
    cursor_ = 0;
    startsAtCharacter_ = start == 0;
    source_->Seek(start);
    valid_ = source_->Tell() == start ? source_->Read(window_, windowSize_) : 0;
    valid_ = std::min(valid_, windowSize_);
    std::memset(window_ + valid_, 0, kPadding);
    return 1;
}

int CBufferedTextStream::AdvanceWindow() {
    if (!LoadWindow(windowStart_ + cursor_)) return 0;
    startsAtCharacter_ = true;  // the walk stands at a character
    return 1;
}

int CBufferedTextStream::RecentreWindow(DWORD position) {
    DWORD half = windowSize_ / 2;
    DWORD start = position < half ? 0 : CharacterStartAt(position - half);
    if (!LoadWindow(start)) return 0;
    startsAtCharacter_ = true;
    cursor_ = position - start;
    if (cursor_ > valid_) {
        // The book gave less than the text before the position: nothing to stand on.
        cursor_ = 0;
        valid_ = 0;
        return 0;
    }
    return 1;
}

const CTextCodec* CBufferedTextStream::Codec() {
    const CTextCodec* codec = source_ ? source_->GetCodec() : nullptr;
    if (codec != codec_) {
        codec_ = codec;
        maxCharBytes_ = codec ? DWORD(codec->MaxCharBytes()) : 0;
    }
    return codec;
}

int CBufferedTextStream::ReadChar(WCHAR& out) {
    const CTextCodec* codec = Codec();
    if (!codec || !window_) return 0;
    DWORD m = maxCharBytes_;
    if (cursor_ + m >= valid_) {
        if (AtEnd() || !AdvanceWindow()) return 0;
    }
    const BYTE* here = window_ + cursor_;
    const BYTE* next = codec->NextChar(here);
    if (next > window_ + valid_) return 0;
    codec->DecodeChar(here, out);
    cursor_ = DWORD(next - window_);
    return 1;
}

int CBufferedTextStream::ReadCharBackward(WCHAR& out) {
    const CTextCodec* codec = Codec();
    if (!codec || !window_) return 0;
    DWORD m = maxCharBytes_;
    if (cursor_ < m || (!startsAtCharacter_ && codec->HasLeadBytes())) {
        if (windowStart_ == 0) {
            if (cursor_ == 0) return 0;
            // Near the start of the text: the character before the position when the
            // bytes before it hold one, else the first byte's.
            const BYTE* prev = codec->PrevChar(window_ + cursor_, int(cursor_));
            if (!prev || prev < window_) {
                out = u' ';
                prev = window_;
            }
            codec->DecodeChar(prev, out);
            cursor_ = DWORD(prev - window_);
            return 1;
        }
        // About half a window before the cursor now, or the start of the text.
        return RecentreAtCursor() ? ReadCharBackward(out) : 0;
    }
    const BYTE* prev = codec->PrevChar(window_ + cursor_, int(cursor_));
    if (!prev || prev < window_) return 0;
    codec->DecodeChar(prev, out);
    cursor_ = DWORD(prev - window_);
    return 1;
}

int CBufferedTextStream::Find(const WCHAR* text, int count, DWORD& foundPosition, DWORD& foundLength) {
    if (!text || count <= 0 || !source_ || !source_->GetCodec() || !window_) return 0;
    int n = 0;
    std::unique_ptr<BYTE[]> pattern(source_->GetCodec()->Encode(text, count, n));
    if (!pattern || n <= 0) return 0;
    DWORD length = DWORD(n);
    for (;;) {
        DWORD i = cursor_;
        for (; uint64_t(i) + length <= valid_; ++i) {
            if (std::memcmp(window_ + i, pattern.get(), length) == 0) {
                cursor_ = i + length;
                foundPosition = windowStart_ + i;
                foundLength = length;
                return 1;
            }
        }
        cursor_ = std::min(i, valid_);
        if (uint64_t(windowStart_) + valid_ >= source_->GetLength()) return 0;
        // The next window starts at the first offset not fully tried, so that a match
        // across this window's end is found; a pattern the window cannot hold, or a
        // book that gives nothing more, ends the search.
        DWORD next = windowStart_ + i;
        if (next <= windowStart_ && valid_ > 0) return 0;
        LoadWindow(next);
        if (valid_ == 0) return 0;
    }
}
