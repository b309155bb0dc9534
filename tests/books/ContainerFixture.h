#pragma once
// What the tests of container books share: a temporary memory card holding the books,
// and a file provider given to the book factory for the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/BookFactory.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFactoryProvider.h"
#include "support/TempDir.h"

namespace containertest {

class CardTest : public ::testing::Test {
protected:
    // The device path of a file on the card ("a/b.txt" is "\Storage Card\a/b.txt").
    static std::u16string Device(const std::string& name) { return u"\\Storage Card\\" + Utf8ToUtf16(name); }
    static std::u16string Str(const WCHAR* s) { return s ? std::u16string(s) : u"(null)"; }
    static std::vector<std::u16string> Paths(const TocList* entries) {
        std::vector<std::u16string> paths;
        if (entries) {
            for (const TocEntry& e : *entries) paths.push_back(e.path);
        }
        return paths;
    }
    // Writes a file on the card; its device path.
    std::u16string WriteOnCard(const std::string& name, const std::string& bytes) {
        card.Write(name, bytes);
        return Device(name);
    }
    static std::string ReadAll(CTextLayoutBook& book) {
        std::string text(book.GetLength(), '\0');
        book.Seek(0);
        text.resize(book.Read(text.data(), DWORD(text.size())));
        return text;
    }

    qmtest::TempDir card;
    qmtest::ScopedEnv cardEnv{"QUILLMERE_CARD", card.Path()};
    qmtest::ScopedFactoryProvider factoryProvider;
    CLocalFileProvider& provider = factoryProvider.Provider();
};

}  // namespace containertest
