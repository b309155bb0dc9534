#pragma once
// A fresh "\Storage Card" holding the books a test writes, and the book factory with
// a file provider, as the engine sets it up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "books/BookFactory.h"
#include "engine/LocalFileProvider.h"
#include "platform/win/WideString.h"
#include "support/TempDir.h"

class BookFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* card = std::getenv("QUILLMERE_CARD");
        hadCard_ = card != nullptr;
        if (card) oldCard_ = card;
        setenv("QUILLMERE_CARD", dir.Path().c_str(), 1);
        GetBookFactory()->SetFileProvider(&provider);
    }
    void TearDown() override {
        GetBookFactory()->SetFileProvider(nullptr);
        if (hadCard_)
            setenv("QUILLMERE_CARD", oldCard_.c_str(), 1);
        else
            unsetenv("QUILLMERE_CARD");
    }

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
    CLocalFileProvider provider;

private:
    bool hadCard_ = false;
    std::string oldCard_;
};
