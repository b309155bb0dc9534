#pragma once
// A fresh "\Storage Card" holding the books a test writes, and the book factory with
// a file provider, as the engine sets it up.

#include <gtest/gtest.h>

#include <string>

#include "books/BookFactory.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFactoryProvider.h"
#include "support/TempDir.h"

class BookFolderTest : public ::testing::Test {
protected:
    // The device path of a file of the folder.
    static std::u16string Dev(const std::string& name) { return u"\\Storage Card\\" + Utf8ToUtf16(name); }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        dir.Write(name, bytes);
        return Dev(name);
    }
    // The whole text of an open text book from its start.
    static std::string ReadAll(CTextLayoutBook& book) {
        std::string text(book.GetLength(), '\0');
        book.Seek(0);
        text.resize(book.Read(text.data(), DWORD(text.size())));
        return text;
    }

    qmtest::TempDir dir;
    qmtest::ScopedEnv card{"QUILLMERE_CARD", dir.Path()};
    qmtest::ScopedFactoryProvider factory;
    CLocalFileProvider& provider = factory.Provider();
};
