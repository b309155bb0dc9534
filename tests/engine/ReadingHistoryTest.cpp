/*
 * Checks the rules of two lists of places. The reading history keeps one entry per book with the
 * latest in front; the navigation history keeps the places visited in order, with an index of the
 * current one. Both are plain records changed through free functions, so the tests build them by
 * hand and compare paths and positions. Reader adds the order of calls that back and forward
 * depend on.
 */
#include "engine/ReadingHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HistoryEntry Place(const std::u16string& path, int position) {
    HistoryEntry e;
    e.path = path;
    e.entry.position = position;
    return e;
}

// Joins the paths in list order, so one comparison checks both the order and the number of
// entries.
std::u16string Paths(const ReadingHistory& history) {
    std::u16string all;
    for (const HistoryEntry& e : history) all += e.path + u";";
    return all;
}

TEST(ReadingHistoryTest, OneEntryPerBookMostRecentFirst) {
    ReadingHistory h;
    AddHistoryEntry(h, Place(u"\\a.txt", 1), false);
    AddHistoryEntry(h, Place(u"\\b.txt", 2), false);
    AddHistoryEntry(h, Place(u"\\A.TXT", 3), false);  // same book, another letter case
    EXPECT_EQ(Paths(h), u"\\A.TXT;\\b.txt;");
    EXPECT_EQ(h[0].entry.position, 3);
    AddHistoryEntry(h, Place(u"\\A.TXT", 4), false);
    EXPECT_EQ(h.size(), 2u);
    // With the last argument true the entry goes to the end instead of the front.
    AddHistoryEntry(h, Place(u"\\c.txt", 5), true);
    EXPECT_EQ(Paths(h), u"\\A.TXT;\\b.txt;\\c.txt;");
}

TEST(ReadingHistoryTest, AnEntryOfTheListItselfCanBeMovedToTheFront) {
    ReadingHistory h;
    for (const char16_t* path : {u"\\a.txt", u"\\b.txt", u"\\c.txt"}) AddHistoryEntry(h, Place(path, 1), true);
    AddHistoryEntry(h, h[2], false);  // the element is erased before it is put back
    EXPECT_EQ(Paths(h), u"\\c.txt;\\a.txt;\\b.txt;");
    NavigationHistory n;
    PushNavigationEntry(n, Place(u"\\a.txt", 1), true);
    // Here the entry pushed is the very one to be overwritten.
    PushNavigationEntry(n, n.entries[0], false);
    EXPECT_EQ(n.entries.size(), 1u);
    EXPECT_EQ(n.entries[0].path, u"\\a.txt");
}

TEST(ReadingHistoryTest, EntriesOfOneArchiveAreOneBook) {
    ReadingHistory h;
    AddHistoryEntry(h, Place(u"\\a.zip|y.txt", 1), false);
    AddHistoryEntry(h, Place(u"\\b.zip|x.txt", 2), false);
    AddHistoryEntry(h, Place(u"\\a.zip", 3), false);  // a plain path never matches an archive path
    // Replaces \a.zip|y.txt, since both lie in one archive whatever the letter case, and goes to
    // the front. The plain \a.zip is another book and stays.
    AddHistoryEntry(h, Place(u"\\A.ZIP|x.txt", 4), false);
    EXPECT_EQ(Paths(h), u"\\A.ZIP|x.txt;\\a.zip;\\b.zip|x.txt;");
}

TEST(ReadingHistoryTest, RemoveAndClear) {
    ReadingHistory h;
    for (auto p : {u"\\1", u"\\2", u"\\3"}) AddHistoryEntry(h, Place(p, 0), true);
    // 3 is one past the last index; indexes outside the list are ignored.
    RemoveHistoryEntry(h, 3);
    RemoveHistoryEntry(h, -1);
    EXPECT_EQ(h.size(), 3u);
    RemoveHistoryEntry(h, 1);
    EXPECT_EQ(Paths(h), u"\\1;\\3;");
    ClearHistory(h);
    EXPECT_TRUE(h.empty());
}

// The engine's side of back and forward: saving the place being left overwrites the
// current entry, then the target opens and the index moves.
struct Reader {
    NavigationHistory nav;
    HistoryEntry open;

    // Pushing the file that is already current only updates its position and must keep the places
    // ahead, or Forward would find none.
    void LeaveCurrent() { PushNavigationEntry(nav, open, false); }
    void OpenOther(const HistoryEntry& e) {
        LeaveCurrent();
        open = e;
    }
    // The place is saved before the target is looked up, so a book not yet in the list gets its
    // entry first. OpenOther saves once more at the current index, therefore the index moves only
    // afterwards; moved earlier, the book being left would be written over the target.
    bool Back() {
        LeaveCurrent();
        HistoryEntry target;
        if (!nav.GetPrevious(target)) return false;
        OpenOther(target);
        --nav.current;
        return true;
    }
    // The mirror of Back, with the same need to move the index last.
    bool Forward() {
        LeaveCurrent();
        HistoryEntry target;
        if (!nav.GetNext(target)) return false;
        OpenOther(target);
        ++nav.current;
        return true;
    }
};

TEST(ReadingHistoryTest, BackAndForwardReturnWhereEachBookWasLeft) {
    Reader r;
    r.open = Place(u"\\A.txt", 0);
    EXPECT_FALSE(r.Back());  // only the current place is known
    r.open.entry.position = 100;
    r.OpenOther(Place(u"\\B.txt", 0));
    r.open.entry.position = 200;
    // Saves B at 200 as entry 1, then returns to entry 0, which holds A at 100.
    ASSERT_TRUE(r.Back());
    EXPECT_EQ(r.open.path, u"\\A.txt");
    EXPECT_EQ(r.open.entry.position, 100);
    r.open.entry.position = 150;
    ASSERT_TRUE(r.Forward());
    EXPECT_EQ(r.open.path, u"\\B.txt");
    EXPECT_EQ(r.open.entry.position, 200);
    ASSERT_TRUE(r.Back());
    EXPECT_EQ(r.open.entry.position, 150);
    EXPECT_FALSE(r.Back());

    // A new place after going back drops the places ahead.
    r.OpenOther(Place(u"\\C.txt", 0));
    // A place enters the list only when it is left, so C has to be saved before the list can be
    // checked. It takes the place of B, which lay ahead.
    r.LeaveCurrent();
    ASSERT_EQ(r.nav.entries.size(), 2u);
    EXPECT_EQ(r.nav.entries[1].path, u"\\C.txt");
    EXPECT_EQ(r.nav.current, 1);
    HistoryEntry next;
    EXPECT_FALSE(r.nav.GetNext(next));
}

TEST(ReadingHistoryTest, PushNavigationEntryRules) {
    NavigationHistory nav;
    PushNavigationEntry(nav, Place(u"\\a.zip|x.txt", 1), false);
    PushNavigationEntry(nav, Place(u"\\A.ZIP|X.TXT", 2), false);  // same file: overwritten
    ASSERT_EQ(nav.entries.size(), 1u);
    EXPECT_EQ(nav.entries[0].entry.position, 2);
    EXPECT_EQ(nav.entries[0].path, u"\\A.ZIP|X.TXT");
    // Unlike the reading history, entries of one archive count as separate places here.
    PushNavigationEntry(nav, Place(u"\\a.zip|y.txt", 3), false);  // another entry: a new place
    PushNavigationEntry(nav, Place(u"\\a.zip|y.txt", 4), true);   // a link jump: always a new place
    EXPECT_EQ(nav.entries.size(), 3u);
    EXPECT_EQ(nav.current, 2);
    HistoryEntry e;
    ASSERT_TRUE(nav.GetPrevious(e));
    EXPECT_EQ(e.entry.position, 3);
}

}  // namespace
