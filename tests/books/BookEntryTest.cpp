/*
 * Checks that CopyEntryTitle fills the fixed title array of a BookEntry with at most 39 characters
 * and a terminator, turning control characters and the U+2029 separator into blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "books/BookEntry.h"

TEST(CopyEntryTitle, BlanksControlCharactersAndCutsAt39) {
    BookEntry e;
    // The literal is split after \x2029 because the c would otherwise be read as one more hex
    // digit.
    CopyEntryTitle(e, u"a\tb\x2029" u"c");
    EXPECT_EQ(std::u16string(e.title), u"a b c");

    std::u16string fifty(50, u'字');
    CopyEntryTitle(e, fifty.c_str());
    EXPECT_EQ(std::u16string(e.title), std::u16string(39, u'字'));

    CopyEntryTitle(e, nullptr);
    EXPECT_EQ(e.title[0], 0);
}

TEST(CopyEntryTitle, CountedFormKeepsNulsAndIgnoresNull) {
    BookEntry e;
    CopyEntryTitle(e, u"xyz");
    CopyEntryTitle(e, nullptr, 5);
    EXPECT_EQ(std::u16string(e.title), u"xyz");

    const char16_t text[] = {u'a', 0, u'\n', u'b'};
    CopyEntryTitle(e, text, 4);
    EXPECT_EQ(e.title[0], u'a');
    EXPECT_EQ(e.title[1], 0);
    EXPECT_EQ(e.title[2], u' ');
    EXPECT_EQ(e.title[3], u'b');
    EXPECT_EQ(e.title[4], 0);
}
