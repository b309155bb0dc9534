#pragma once
// What the tests of container books share: a temporary memory card holding the books,
// a file provider given to the book factory, and environment settings put back as
// they were afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "books/BookFactory.h"
#include "engine/LocalFileProvider.h"
#include "platform/win/WideString.h"
#include "support/TempDir.h"

namespace containertest {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class CardTest : public ::testing::Test {
protected:
    void SetUp() override { GetBookFactory()->SetFileProvider(&provider); }
    void TearDown() override { GetBookFactory()->SetFileProvider(nullptr); }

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
    static std::string ReadAll(CTextLayoutBook& book) {
        std::string text(book.GetLength(), '\0');
        book.Seek(0);
        text.resize(book.Read(text.data(), DWORD(text.size())));
        return text;
    }

    qmtest::TempDir card;
    ScopedEnv cardEnv{"QUILLMERE_CARD", card.Path()};
    CLocalFileProvider provider;
};

}  // namespace containertest
