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
    leadRunKnown_ = false;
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
    leadRunKnown_ = false;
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

int CBufferedTextStream::ReadSource(DWORD from, BYTE* bytes, DWORD count) {
    source_->Seek(from);
    return source_->Tell() == from && source_->Read(bytes, count) == count;
}

int CBufferedTextStream::LeadBytesPairUpTo(const CTextCodec* codec, DWORD from, DWORD anchor) {
    if (anchor <= from || anchor >= source_->GetLength()) return 0;
    BYTE piece[kLookBack];
    BYTE last[4] = {};  // the byte before anchor and the one at it
    for (DWORD end = anchor + 1; from < end;) {
        DWORD n = std::min<DWORD>(kLookBack, end - from);
        if (!ReadSource(from, piece, n)) return 0;
        for (DWORD k = 0; k < n && from + k < anchor; ++k) {
            if (!codec->IsLeadByte(piece[k])) return 0;
        }
        from += n;
        last[0] = n >= 2 ? piece[n - 2] : last[1];
        last[1] = piece[n - 1];
    }
    return codec->NextChar(last) == last + 2;
}

DWORD CBufferedTextStream::CharacterStartBefore(DWORD start, DWORD anchor) {
    const CTextCodec* codec = Codec();
    if (start == 0 || !codec) return start;
    if (codec->IsWideUnit()) return start & ~1u;  // units begin at even positions
    if (!codec->HasLeadBytes()) return start;     // UTF-8 finds its characters from the bytes themselves
    // A byte that cannot lead ends a character, so the run of lead bytes before start
    // begins at one and pairs up from there. It is read back in pieces, short ones first
    // as real text ends such runs within a line; a long run is read back once, and a
    // walk back through it finds where it begins remembered.
    BYTE piece[kLookBack];
    DWORD begin = start;
    bool anchorTried = false;
    for (DWORD pieceSize = 64; begin > 0; pieceSize = std::min(pieceSize * 8, kLookBack)) {
        if (leadRunKnown_ && leadRunBegin_ <= begin && begin <= leadRunEnd_) {
            begin = leadRunBegin_;
            break;
        }
        DWORD from = begin > pieceSize ? begin - pieceSize : 0;
        if (!ReadSource(from, piece, begin - from)) return start;
        DWORD k = begin - from;
        while (k > 0 && codec->IsLeadByte(piece[k - 1])) --k;
        begin = from + k;
        if (k > 0) break;
        // Lead bytes all the way from start to the character at anchor, the last of
        // which would take the byte at anchor as its trail, cannot stand alone: they
        // pair up back from anchor, which settles it without finding where they begin.
        if (!anchorTried && start - begin >= kLookBack) {
            anchorTried = true;
            if (LeadBytesPairUpTo(codec, start, anchor)) return (anchor - start) % 2 ? start - 1 : start;
        }
    }
    leadRunEnd_ = leadRunKnown_ && leadRunBegin_ == begin ? std::max(leadRunEnd_, start) : start;
    leadRunBegin_ = begin;
    leadRunKnown_ = true;
    return (start - begin) % 2 ? start - 1 : start;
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
    DWORD start = position < half ? 0 : CharacterStartBefore(position - half, position);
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

void CBufferedTextStream::Decode(const CTextCodec* codec, const BYTE* at, const BYTE* next, WCHAR& out) const {
    if (next > window_ + valid_ || codec->DecodeChar(at, out) < 0) out = kReplacement;
}

int CBufferedTextStream::ReadChar(WCHAR& out) {
    const CTextCodec* codec = Codec();
    if (!codec || !window_) return 0;
    DWORD m = maxCharBytes_;
    if (cursor_ + m >= valid_) {
        if (AtEnd() || !AdvanceWindow()) return 0;
    }
    if (cursor_ >= valid_) return 0;  // the book gave no more
    const BYTE* here = window_ + cursor_;
    const BYTE* next = codec->NextChar(here);
    // Only the end of the text can cut a character short: it is read as one.
    if (next > window_ + valid_ && uint64_t(windowStart_) + valid_ < source_->GetLength()) return 0;
    Decode(codec, here, next, out);
    cursor_ = std::min(DWORD(next - window_), valid_);
    return 1;
}

int CBufferedTextStream::CanStepBack() const {
    // The bytes before the cursor begin with a character and hold the one before it,
    // and the byte at the cursor, which the back-step reads, is loaded or the end.
    return startsAtCharacter_ && (cursor_ >= maxCharBytes_ || windowStart_ == 0) &&
           (cursor_ < valid_ || Tell() >= source_->GetLength());
}

int CBufferedTextStream::ReadCharBackward(WCHAR& out) {
    const CTextCodec* codec = Codec();
    if (!codec || !window_ || AtStart()) return 0;
    // About half a window before the cursor, or the start of the text.
    if (!CanStepBack() && (!RecentreAtCursor() || !CanStepBack())) return 0;
    const BYTE* here = window_ + cursor_;
    const BYTE* prev = codec->PrevChar(here, int(cursor_));
    if (!prev || prev < window_) return 0;
    // Only at the end of the text can the character before the cursor run past it.
    Decode(codec, prev, cursor_ < valid_ ? here : codec->NextChar(prev), out);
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
