/*
 * Checks what the settings store keeps in the history file: recent books, reading positions,
 * bookmarks and chapters. Most tests save through Store, call Restart to flush and drop the store,
 * and then read back through a new store or look at the raw keys with Value. Others put a prepared
 * text on the disk with WriteHistory and check what the store makes of it. Since Value reads the
 * file and not the store, saved changes show there only after a flush.
 */
#include <gtest/gtest.h>

#include "books/IniFile.h"
#include "engine/ProgramFolder.h"
#include "engine/SettingsIniSerializer.h"

namespace {

const char kHistoryName[] = "PagewrightHis.ini";

HistoryEntry Book(const std::u16string& path, int position, const WCHAR* title = u"") {
    HistoryEntry e;
    e.path = path;
    e.entry.position = position;
    CopyEntryTitle(e.entry, title);
    return e;
}

BookEntry Entry(int position, const WCHAR* title) { return Book(u"", position, title).entry; }

// Makes a string of the title, so that EXPECT_EQ compares the text.
std::u16string Title(const BookEntry& e) { return e.title; }

class HistoryFile : public ::testing::Test {
protected:
    // A store that may write: the main engine's, which loaded the settings.
    SettingsIniSerializer& Store() {
        // Created on first use, so that after a reset the next call builds a store from the files
        // as they are by then.
        if (!store_) {
            store_.reset(new SettingsIniSerializer());
            ReadingSettings s;
            // The loaded settings are thrown away; the call matters for what it does to the store,
            // which may write only after it.
            store_->LoadSettings(s);
        }
        return *store_;
    }
    // Writes everything and starts again with a store that reads the files anew.
    void Restart() {
        // On failure ASSERT_TRUE leaves only this function and not the calling test, so the old
        // store then stays in use.
        ASSERT_TRUE(Store().FlushIniFiles());
        store_.reset();
    }
    void WriteHistory(const std::u16string& text) {
        folder.WriteUtf16(kHistoryName, text);
        // Dropped so that the next Store call starts from the text just written and not from what
        // the old store had read.
        store_.reset();
    }
    std::u16string Value(const char16_t* section, const char16_t* key) {
        CIniFile ini;
        ini.Load(folder.Device(kHistoryName).c_str());
        // Stays in place when the key is not found, which tells a missing key from an empty value.
        std::u16string v = u"<missing>";
        ini.GetString(section, key, v);
        return v;
    }

    qmtest::ProgramFolder folder;
    // Declared after folder and so destroyed before it: the store goes while its folder still
    // exists.
    std::unique_ptr<SettingsIniSerializer> store_;
};

TEST_F(HistoryFile, TenMostRecentBooksAreWrittenAndRead) {
    ReadingHistory history;
    // The newest book goes to the front, so \b11.txt ends up first and \b0.txt last.
    for (int i = 0; i < 12; ++i) AddHistoryEntry(history, Book(u"\\b" + LongToWide(i) + u".txt", i * 10), false);
    Store().SaveRecentFiles(history);
    Restart();

    EXPECT_EQ(Value(u"History", u"LastReadFileCount"), u"10");
    EXPECT_EQ(Value(u"History", u"LastReadFile"), u"\\b11.txt");
    // The first key has no number, so ten books take LastReadFile to LastReadFile9. The last is 11
    // - 9 = 2, and books 0 and 1 are not written.
    EXPECT_EQ(Value(u"History", u"LastReadFile9"), u"\\b2.txt");
    EXPECT_EQ(Value(u"History", u"LastReadFile10"), u"<missing>");

    ReadingHistory loaded;
    Store().LoadRecentFiles(loaded);
    // Stops the test here if the size is wrong, as the loop below indexes ten entries.
    ASSERT_EQ(loaded.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(loaded[i].path, history[i].path);
        EXPECT_EQ(loaded[i].entry.position, history[i].entry.position);
    }
    std::u16string last;
    ASSERT_TRUE(Store().GetLastReadFile(last));
    EXPECT_EQ(last, u"\\b11.txt");
}

// Each block writes a history file by hand and loads it, to pin down which of its books reach the
// list and in what order.
TEST_F(HistoryFile, RecentListRules) {
    // Without LastReadFile nothing is read, not even the numbered entries.
    WriteHistory(u"\r\n[History]\r\nLastReadFileCount=2\r\nLastReadFile1=\\b.txt\r\n\r\n[\\b.txt]\r\nPagePos=5\r\n");
    ReadingHistory h;
    Store().LoadRecentFiles(h);
    EXPECT_TRUE(h.empty());

    // The first book counts without a position; later ones only with one; a duplicate
    // later in the file replaces the earlier one at the end; the count caps the list.
    WriteHistory(
        u"\r\n[History]\r\nLastReadFileCount=5\r\nLastReadFile=\\a.txt\r\nLastReadFile1=\\nopos.txt\r\n"
        u"LastReadFile2=\\b.txt\r\nLastReadFile3=\\A.TXT\r\nLastReadFile5=\\c.txt\r\n"
        u"\r\n[\\nopos.txt]\r\nPageContent=x\r\n\r\n[\\b.txt]\r\nPagePos=7\r\n\r\n[\\c.txt]\r\nPagePos=1\r\n"
        u"\r\n[\\a.txt]\r\nPagePos=3\r\nPageContent=第一章\r\n");
    Store().LoadRecentFiles(h);
    // A count of 5 covers LastReadFile to LastReadFile4. \a.txt is taken, \nopos.txt dropped for
    // want of a PagePos, \b.txt taken, and \A.TXT, the same book in other case, replaces \a.txt
    // behind \b.txt. The fourth key is missing, and \c.txt under the fifth lies beyond the count
    // although it has a position.
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].path, u"\\b.txt");
    EXPECT_EQ(h[1].path, u"\\A.TXT");
    EXPECT_EQ(h[1].entry.position, 3);
    EXPECT_EQ(Title(h[1].entry), u"第一章");

    // A negative count is as large as the cap.
    WriteHistory(u"\r\n[History]\r\nLastReadFileCount=-1\r\nLastReadFile=\\a.txt\r\nLastReadFile9=\\z.txt\r\n"
                 u"\r\n[\\z.txt]\r\nPagePos=1\r\n");
    // The list still holds the two books of the load before.
    h.clear();
    Store().LoadRecentFiles(h);
    // \z.txt under LastReadFile9 is the tenth and last place within the cap, so finding it shows
    // that -1 was taken as 10. \a.txt counts without a position because it is first.
    EXPECT_EQ(h.size(), 2u);

    // An empty list writes a count of 0 and leaves older keys, which are not read.
    WriteHistory(u"\r\n[History]\r\nLastReadFileCount=1\r\nLastReadFile=\\a.txt\r\n");
    Store().SaveRecentFiles(ReadingHistory());
    Restart();
    EXPECT_EQ(Value(u"History", u"LastReadFileCount"), u"0");
    EXPECT_EQ(Value(u"History", u"LastReadFile"), u"\\a.txt");
    h.clear();
    Store().LoadRecentFiles(h);
    EXPECT_TRUE(h.empty());
}

// The book's path is the section name. An entry in an archive has a section of its own under the
// archive path, a '|' and the entry name, so two entries of one archive keep separate positions.
TEST_F(HistoryFile, PositionsBySectionIgnoringCase) {
    Store().SetBookPosition(u"\\Books\\A.txt", Entry(1234, u"开头"));
    Store().SetBookPosition(u"\\a.zip|x.txt", Entry(5, u"x"));
    Store().SetBookPosition(u"\\a.zip|y.txt", Entry(6, u"y"));
    Restart();
    EXPECT_EQ(Value(u"\\a.zip|x.txt", u"PagePos"), u"5");

    // The values 99 and "unchanged" show whether a call wrote to the entry: a found book must
    // replace both, an unknown one must leave both alone.
    BookEntry e = Entry(99, u"unchanged");
    ASSERT_TRUE(Store().GetBookPosition(u"\\BOOKS\\a.TXT", e));
    EXPECT_EQ(e.position, 1234);
    EXPECT_EQ(Title(e), u"开头");
    ASSERT_TRUE(Store().GetBookPosition(u"\\a.zip|y.txt", e));
    EXPECT_EQ(e.position, 6);

    e = Entry(99, u"unchanged");
    EXPECT_FALSE(Store().GetBookPosition(u"\\other.txt", e));
    EXPECT_EQ(e.position, 99);
    EXPECT_EQ(Title(e), u"unchanged");

    // A title alone is taken, but only a position makes the result true; a negative
    // position names no place and becomes 0.
    WriteHistory(u"\r\n[\\t.txt]\r\nPageContent=\tTab title\r\n\r\n[\\n.txt]\r\nPagePos=-40\r\n");
    EXPECT_FALSE(Store().GetBookPosition(u"\\t.txt", e));
    // The tab comes back as a space, and the blank at the start is kept.
    EXPECT_EQ(Title(e), u" Tab title");
    EXPECT_TRUE(Store().GetBookPosition(u"\\n.txt", e));
    EXPECT_EQ(e.position, 0);
}

TEST_F(HistoryFile, BookmarksAndChaptersCountFromOne) {
    std::vector<BookEntry> marks = {Entry(10, u"one"), Entry(20, u"two"), Entry(30, u"three")};
    std::vector<BookEntry> chapters = {Entry(0, u"第一章"), Entry(500, u"第二章")};
    // Both lists go into the same section and are told apart by their key prefixes, Bookmark and
    // Chapter. Saving one must not disturb the other.
    Store().SaveBookEntries(u"\\a.txt", kBookmarks, marks);
    Store().SaveBookEntries(u"\\a.txt", kChapters, chapters);
    Restart();
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark_Count"), u"3");
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark1_Pos"), u"10");
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark3_Content"), u"three");
    // The keys are numbered from 1 while the vector starts at 0, so marks[2] is Bookmark3 and
    // there is no Bookmark0.
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark0_Pos"), u"<missing>");
    EXPECT_EQ(Value(u"\\a.txt", u"Chapter2_Content"), u"第二章");

    std::vector<BookEntry> loaded;
    ASSERT_TRUE(Store().LoadBookEntries(u"\\A.TXT", kBookmarks, loaded));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[2].position, 30);
    EXPECT_EQ(Title(loaded[1]), u"two");
    loaded.clear();
    Store().LoadBookEntries(u"\\a.txt", kChapters, loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].position, 500);

    // Deleting every bookmark writes a count of 0; the old keys stay and are not read.
    Store().SaveBookEntries(u"\\a.txt", kBookmarks, {});
    Restart();
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark_Count"), u"0");
    EXPECT_EQ(Value(u"\\a.txt", u"Bookmark1_Pos"), u"10");
    loaded.clear();
    Store().LoadBookEntries(u"\\a.txt", kBookmarks, loaded);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(Store().LoadBookEntries(u"\\a.txt", 2, loaded));
}

TEST_F(HistoryFile, CountsBeyondTheEntriesAndDamagedCounts) {
    WriteHistory(u"\r\n[\\a.txt]\r\nBookmark_Count=3\r\nBookmark2_Pos=8\r\nBookmark3_Content=only a title\r\n"
                 u"\r\n[\\b.txt]\r\nBookmark_Count=-5\r\nChapter_Count=2147483647\r\n");
    std::vector<BookEntry> list;
    Store().LoadBookEntries(u"\\a.txt", kBookmarks, list);
    // The count decides the size even where keys are missing: the first entry has none and comes
    // back as position 0 with an empty title, the second has only a position, the third only a
    // title.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].position, 0);
    EXPECT_EQ(Title(list[0]), u"");
    EXPECT_EQ(list[1].position, 8);
    EXPECT_EQ(Title(list[2]), u"only a title");

    list.clear();
    Store().LoadBookEntries(u"\\b.txt", kBookmarks, list);
    // A negative count means no entries; unlike in the list of recent books, it is not taken as
    // the cap.
    EXPECT_TRUE(list.empty());
    Store().LoadBookEntries(u"\\b.txt", kChapters, list);
    // The two keys are Bookmark_Count and Chapter_Count themselves, so a count of 2147483647 comes
    // down to 2 and cannot ask for a huge list.
    EXPECT_EQ(list.size(), 2u);  // no more entries than the section has keys
}

// Titles are the first characters of a page and may hold double quotes, which the INI
// reader would cut down to the quoted part.
TEST_F(HistoryFile, TitlesWithQuotesComeBackUnchanged) {
    // Covers quotes inside, around and alone in a title. The sixth begins with two quotes and a
    // tab, like the marker it mentions, and must not be taken for a title that was already
    // protected.
    const char16_t* titles[] = {
        u"他说：\"你好\"，然后走了",
        u"\"Quoted\"",
        u"\"\"",
        u"\"",
        u"a \"b\" c \"d\"",
        u"\"\"\tlooks like the marker",
        u"plain title",
    };
    std::vector<BookEntry> marks;
    for (auto t : titles) marks.push_back(Entry(1, t));
    Store().SaveBookEntries(u"\\q.txt", kBookmarks, marks);
    // The position has a title of its own under PageContent, so quotes must survive on this path
    // as well as in the bookmark keys.
    Store().SetBookPosition(u"\\q.txt", marks[0]);
    Restart();
    std::vector<BookEntry> loaded;
    Store().LoadBookEntries(u"\\q.txt", kBookmarks, loaded);
    ASSERT_EQ(loaded.size(), marks.size());
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(Title(loaded[i]), Title(marks[i])) << i;
    BookEntry e;
    Store().GetBookPosition(u"\\q.txt", e);
    EXPECT_EQ(Title(e), titles[0]);
    // A title that needs no protection is written as it is.
    EXPECT_EQ(Value(u"\\q.txt", u"Bookmark7_Content"), u"plain title");
}

// Titles stored without protection go through the INI reader's quote rule: the text between the
// first pair of quotes is taken, so say "hi" now gives hi. An empty pair and a quote that is never
// closed leave the value whole.
TEST_F(HistoryFile, FilesWrittenBeforeReadAsTheyDid) {
    WriteHistory(u"\r\n[\\old.txt]\r\nPagePos=4\r\nPageContent=say \"hi\" now\r\nBookmark_Count=3\r\n"
                 u"Bookmark1_Content=\"abc\"\r\nBookmark2_Content=\"\"\r\nBookmark3_Content=open \"quote\r\n");
    BookEntry e;
    Store().GetBookPosition(u"\\old.txt", e);
    EXPECT_EQ(Title(e), u"hi");
    std::vector<BookEntry> list;
    Store().LoadBookEntries(u"\\old.txt", kBookmarks, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Title(list[0]), u"abc");
    EXPECT_EQ(Title(list[1]), u"\"\"");
    EXPECT_EQ(Title(list[2]), u"open \"quote");
}

TEST_F(HistoryFile, MissingOrDamagedFileFindsNothing) {
    // An empty file, half a byte order mark, and text with a zero byte and a mark at the wrong
    // end. The length of 10 is given because the string would otherwise stop at the zero byte.
    for (const std::string& bytes : {std::string(), std::string("\xFF"), std::string("garbage\0\xFF\xFE", 10)}) {
        folder.Write(kHistoryName, bytes);
        store_.reset();
        ReadingHistory h;
        Store().LoadRecentFiles(h);
        EXPECT_TRUE(h.empty());
        BookEntry e;
        EXPECT_FALSE(Store().GetBookPosition(u"\\a.txt", e));
        std::u16string last;
        EXPECT_FALSE(Store().GetLastReadFile(last));
        Restart();  // and the next flush writes a whole file
        // FF FE is the byte order mark of little-endian UTF-16.
        EXPECT_EQ(folder.Read(kHistoryName).substr(0, 2), "\xFF\xFE");
    }
}

}  // namespace
