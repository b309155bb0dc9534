#pragma once
// Puts the process-wide multibyte code page back as it was when the scope ends, so a test
// that loads settings or changes the code page leaves the next test the one it found.

#include "books/TextCodec.h"

namespace qmtest {

class ScopedCodePage {
public:
    ScopedCodePage() : saved_(MultiByteCodePage) {}
    explicit ScopedCodePage(UINT codePage) : ScopedCodePage() { MultiByteCodePage = codePage; }
    ~ScopedCodePage() { MultiByteCodePage = saved_; }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

private:
    UINT saved_;
};

}  // namespace qmtest
