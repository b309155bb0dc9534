/*
 * Opens generated and hand-built texts through the fixture's engine and checks paging, jumps,
 * chapters, bookmarks, the highlight and links by the page that results. The text area and reading
 * settings a case starts with are set before Open, so that the first page is already laid out with
 * them. Open returns the document, which engine.Text() also reaches until another book takes its
 * place. Pages are compared as a whole by PageKey, or by the byte offset at which their first line
 * starts. Bookmarks and chapters reach the store when the document is closed with true, and
 * opening the same path again brings them back.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/SettingsStore.h"
#include "engine/typeset/Typesetting.h"
#include "support/NovelText.h"

using namespace qmtest;

namespace {

// One way of writing a book to disk. The bytes in mark go before the text and may be empty, and
// codePage is put into MultiByteCodePage before the book is opened.
struct Encoding {
    const char* name;
    const char* iconvName;
    std::string mark;
    UINT codePage;
};

// GBK and BIG5 are written without a mark, so the code page has to change with them. The two
// Unicode rows carry a byte order mark and keep 936, which must not affect how they are read.
const Encoding kEncodings[] = {
    {"GBK", "GBK", "", 936},
    {"BIG5", "BIG5", "", 950},
    {"UTF-8", "UTF-8", "\xEF\xBB\xBF", 936},
    {"UTF-16LE", "UTF-16LE", "\xFF\xFE", 936},
};

std::string Encode(const Encoding& e, const std::u16string& text) {
    std::string bytes = e.mark + IconvEncode(e.iconvName, text);
    // Decoding the bytes again shows that the encoding could hold every character. A character
    // lost here would otherwise look like a paging error later. The mark is cut off first because
    // it is not part of the text.
    EXPECT_EQ(IconvDecode(e.iconvName, bytes.substr(e.mark.size())), text) << e.name << " holds the whole text";
    return bytes;
}

class TextDocumentTest : public EngineTest {
protected:
    // Page down to the end, recording every page.
    std::vector<std::string> PageDownToEnd(CTextDocument* document) {
        // The opening page is recorded before the loop, so a text of one page still gives one
        // entry. The document is left on its last page, from which a caller can walk back through
        // the result.
        std::vector<std::string> pages{PageKey(document->GetPage())};
        while (!document->IsAtEnd()) {
            document->PageDown();
            pages.push_back(PageKey(document->GetPage()));
        }
        return pages;
    }
    const TypesetPage& Page() { return engine.Text()->GetPage(); }
    // The byte offset of the page's first line. The page must have at least one line, since
    // front() on an empty vector is undefined.
    int PageStart() { return Page().lines.front().start; }
};

TEST_F(TextDocumentTest, PageUpReturnsEveryPageThatPageDownLeft) {
    struct Layout {
        bool indent, smartEnter, skipBlank, wordBreak;
        int saveLastLine;
    } layouts[] = {
        {true, false, true, true, 1},
        {false, true, false, false, 0},
        {true, true, true, true, 0},
    };
    NovelOptions options;
    options.units = 6000;
    std::u16string text = NovelText(options);
    for (const Encoding& encoding : kEncodings) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(encoding.name) + " layout " + std::to_string(&layout - layouts));
            MultiByteCodePage = encoding.codePage;
            engine.SetTextArea(150, 130);
            ReadingSettings& s = engine.GetSettings();
            s.FirstLineIndent = layout.indent;
            s.IsSmartEnter = layout.smartEnter;
            s.SkipBlankLine = layout.skipBlank;
            s.IsWordBreak = layout.wordBreak;
            s.SaveLastLine = layout.saveLastLine;
            CTextDocument* document = Open(Book("novel.txt", Encode(encoding, text)));
            std::vector<std::string> pages = PageDownToEnd(document);
            // Enough pages that the walk back is a long one. A text that fitted on a page or two
            // would prove little.
            ASSERT_GT(pages.size(), 20u);
            // The last page is already showing, so the first page up must give the one before it.
            // With 21 pages, i starts at 20, the decrement in the condition makes it 19 for the
            // first round, and the final round checks page 0. Testing before decrementing keeps
            // the unsigned index from wrapping inside the body.
            for (size_t i = pages.size() - 1; i-- > 0;) {
                document->PageUp();
                ASSERT_EQ(PageKey(document->GetPage()), pages[i]) << "page " << i;
            }
            EXPECT_TRUE(document->IsAtStart());
            engine.CloseDocument(false);
        }
    }
}

TEST_F(TextDocumentTest, PageDownAfterABackwardPageUpShowsThePageThatWasLeft) {
    NovelOptions options;
    options.units = 4000;
    engine.SetTextArea(150, 130);
    engine.GetSettings().SaveLastLine = 0;  // else page down begins with the line before
    CTextDocument* document = Open(GbkBook("novel.txt", NovelText(options)));
    // A page that begins a paragraph, whose first line is indented.
    for (int i = 0; i < 3 || !Page().lines.front().paragraphStart; ++i) ASSERT_TRUE(document->PageDown());
    // The loop above turns at least three pages and then stops at the first one that opens a
    // paragraph, so there is text before this page to lay out backward.
    std::string left = PageKey(document->GetPage());
    int start = PageStart();
    // A new layout forgets the pages before: page up lays out backward.
    engine.SetViewRect(engine.GetSettings().viewLayout.view);
    ASSERT_EQ(PageKey(document->GetPage()), left);
    document->PageUp();
    // Only an earlier start is required here, because a page laid out backward need not match the
    // one passed on the way down. Paging down from it must still land exactly on the page that was
    // left.
    EXPECT_LT(PageStart(), start);
    document->PageDown();
    EXPECT_EQ(PageKey(document->GetPage()), left);
}

TEST_F(TextDocumentTest, PageUpNearTheBeginningShowsTheTrueFirstPage) {
    engine.SetTextArea(150, 130);
    std::u16string text = u"开头一段。\r\n";
    NovelOptions options;
    options.units = 3000;
    text += NovelText(options);
    std::u16string path = GbkBook("novel.txt", text);
    std::string first = PageKey(Open(path)->GetPage());
    // Opens at byte 12, behind the short first paragraph: five characters of two bytes and a line
    // break of two. Far less than a page lies before it, so page up has to show the page from
    // offset 0, filled as on a fresh open, and not a nearly empty one.
    CTextDocument* document = Open(path, int(IconvEncode("GBK", u"开头一段。\r\n").size()));
    document->PageUp();
    EXPECT_EQ(PageKey(document->GetPage()), first);
    EXPECT_EQ(document->PageUp(), 1);  // at the start nothing changes
    EXPECT_EQ(PageKey(document->GetPage()), first);
}

TEST_F(TextDocumentTest, SaveLastLineRepeatsTheLastLineAtTheTop) {
    engine.SetTextArea(150, 130);
    engine.GetSettings().SaveLastLine = 1;
    NovelOptions options;
    options.units = 3000;
    CTextDocument* document = Open(GbkBook("novel.txt", NovelText(options)));
    // Text and offset are taken before the page turn, since afterwards the document shows another
    // page. The offset is checked as well because two lines may hold the same text.
    std::u16string last = LineText(document->GetPage().lines.back());
    int lastStart = document->GetPage().lines.back().start;
    document->PageDown();
    EXPECT_EQ(LineText(document->GetPage().lines.front()), last);
    EXPECT_EQ(PageStart(), lastStart);
}

TEST_F(TextDocumentTest, ProgressGoesToAParagraphAndOneShowsTheLastFullPage) {
    engine.SetTextArea(150, 130);
    NovelOptions options;
    options.units = 8000;
    options.latinWords = false;
    std::string bytes = IconvEncode("GBK", NovelText(options));
    CTextDocument* document = Open(Book("novel.txt", bytes));

    ASSERT_TRUE(engine.GoToProgress(0.5));
    size_t start = size_t(PageStart());
    // The jump goes forward from the halfway byte to a paragraph break, never back before it, and
    // the page begins on the break itself.
    EXPECT_GE(start, bytes.size() / 2);
    // A line break followed by another or by an ideographic space.
    ASSERT_TRUE(bytes[start] == '\r' || bytes[start] == '\n');
    EXPECT_TRUE(bytes[start + 1] == '\r' || bytes[start + 1] == '\n' || bytes.compare(start + 1, 2, "\xA1\xA1") == 0);

    ASSERT_TRUE(engine.GoToProgress(1.0));
    EXPECT_TRUE(Page().IsFull());
    const TypesetLine& last = Page().lines.back();
    // Positions give the first byte of a character, so adding 2 reaches the end of the file only
    // if the last character takes two GBK bytes. In a file of 100 bytes it would have to start at
    // 98.
    EXPECT_EQ(size_t(last.positions[last.count - 1]) + 2, bytes.size());
    EXPECT_TRUE(document->IsAtEnd());

    ASSERT_TRUE(engine.GoToProgress(0));
    EXPECT_EQ(PageStart(), 0);
}

TEST_F(TextDocumentTest, ProgressFindsAPlaceInTextWithoutParagraphBreaks) {
    // Lines ended by single line feeds, nothing indented: no paragraph break anywhere.
    engine.SetTextArea(150, 130);
    std::string bytes;
    // Lines are 30 to 32 bytes long with their line feed, 12690 bytes in all, so half is 6345. A
    // line feed lies within 32 bytes of that place, which the limit of 40 below allows for.
    for (int i = 0; i < 400; ++i) bytes += "line number " + std::to_string(i) + " of a plain file\n";
    Open(Book("plain.txt", bytes));
    ASSERT_TRUE(engine.GoToProgress(0.5));
    size_t start = size_t(PageStart());
    EXPECT_GE(start, bytes.size() / 2);
    EXPECT_LT(start, bytes.size() / 2 + 40);
    EXPECT_EQ(bytes[start], '\n');
}

TEST_F(TextDocumentTest, GoingToAPlaceOnTheLastPageIsASuccess) {
    engine.SetTextArea(150, 130);
    std::string bytes = IconvEncode("GBK", u"一二三四五六七八九十。\r\n一二三四五六七八九十。");
    CTextDocument* document = Open(Book("short.txt", bytes));
    // The text is 46 bytes: 22 for each sentence and 2 for the break. Byte 40 is the ninth
    // character of the second sentence. The jump has to report success although little text is
    // left, while 47 and -1 lie outside the text and are refused.
    EXPECT_TRUE(document->GoToPosition(int(bytes.size()) - 6));
    EXPECT_FALSE(document->GoToPosition(int(bytes.size()) + 1));
    EXPECT_FALSE(document->GoToPosition(-1));
}

TEST_F(TextDocumentTest, ATextThatEndsInsideACharacterEndsThere) {
    // A lead byte without its trail: nothing more can be read, so page down stops.
    engine.SetTextArea(150, 130);
    CTextDocument* document = Open(Book("cut.txt", IconvEncode("GBK", u"一二三") + "\xB5"));
    // Six bytes are read and the seventh is left over, so the end cannot mean that every byte was
    // used. If it did, a loop that pages down until IsAtEnd would never finish.
    EXPECT_TRUE(document->IsAtEnd());
    std::string page = PageKey(document->GetPage());
    EXPECT_FALSE(document->PageDown());
    EXPECT_EQ(PageKey(document->GetPage()), page);
}

TEST_F(TextDocumentTest, ChaptersBeforeAndAfterThePage) {
    engine.SetTextArea(150, 130);
    // A text of single-byte characters without a break, so a position is also a character count
    // and a page can begin at any of the offsets below.
    Open(Book("chapters.txt", std::string(1000, 'x')));
    auto* chapters = new std::vector<BookEntry>(3);
    (*chapters)[0].position = 100;
    (*chapters)[1].position = 200;
    (*chapters)[2].position = 300;
    engine.Text()->SetChapters(chapters);
    // From a chapter's own start, going back leads to the one before it: 200 goes to 100. Before
    // the first chapter both directions lead to that first one, so even the backward move from 50
    // goes to 100. On the last chapter the forward move returns zero and the page stays at 300.
    struct Case {
        int from;
        bool next;
        int to;  // -1: stays
    } cases[] = {
        {250, false, 200}, {200, false, 100}, {50, false, 100}, {350, false, 300},
        {250, true, 300},  {300, true, -1},   {50, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The jump must put the page start exactly on the given offset, because both the chapter
        // choice and the expected place of a refused move depend on it.
        ASSERT_TRUE(engine.Text()->GoToPosition(c.from));
        BOOL moved = c.next ? engine.Text()->GoToNextChapter() : engine.Text()->GoToPrevChapter();
        EXPECT_EQ(moved != 0, c.to >= 0);
        EXPECT_EQ(PageStart(), c.to >= 0 ? c.to : c.from);
    }
    // 135 without entries is the next chapter, and is taken even when there is none.
    engine.Text()->GoToPosition(300);
    EXPECT_TRUE(engine.ExecuteCommand(135));
    EXPECT_EQ(PageStart(), 300);
}

TEST_F(TextDocumentTest, BookmarksAndChosenChaptersAreWrittenBack) {
    std::u16string path = Book("marks.txt", std::string(3000, 'y'));
    Open(path, 1200);
    EXPECT_TRUE(engine.ExecuteCommand(118));
    auto* chapters = new std::vector<BookEntry>(1);
    (*chapters)[0].position = 500;
    engine.Text()->SetChapters(chapters);
    engine.CloseDocument(true);

    CSettingsStore* store = engine.GetStore();
    std::vector<BookEntry> stored;
    store->LoadBookEntries(path.c_str(), kBookmarks, stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].position, 1200);
    // The title is the text from the bookmarked place, cut to 39 characters although 1800 follow
    // it.
    EXPECT_EQ(std::u16string(stored[0].title), std::u16string(39, u'y'));
    stored.clear();
    store->LoadBookEntries(path.c_str(), kChapters, stored);
    ASSERT_EQ(stored.size(), 1u);

    // A list emptied by the reader empties the stored one.
    Open(path);
    // The counts show that reopening loaded both lists. Only then does clearing the bookmarks
    // prove that an empty list replaces the stored one.
    ASSERT_EQ(engine.Text()->GetBookmarks()->size(), 1u);
    ASSERT_EQ(engine.Text()->GetChapters()->size(), 1u);
    engine.Text()->GetBookmarks()->clear();
    engine.CloseDocument(true);
    stored.clear();
    store->LoadBookEntries(path.c_str(), kBookmarks, stored);
    EXPECT_TRUE(stored.empty());
}

TEST_F(TextDocumentTest, TheHighlightStaysAcrossPageTurnsUntilCleared) {
    engine.SetTextArea(150, 130);
    NovelOptions options;
    options.units = 3000;
    CTextDocument* document = Open(GbkBook("novel.txt", NovelText(options)));
    // Set once and never again before the page is checked, so the range has to outlive two layouts
    // of the page.
    document->SetHighlight(10, 20);
    document->PageDown();
    document->PageUp();
    EXPECT_EQ(document->GetPage().highlight.start, 10u);
    EXPECT_EQ(document->GetPage().highlight.end, 20u);
    // A range whose start equals its end is empty, and setting one is how the highlight is
    // cleared.
    document->SetHighlight(20, 20);
    EXPECT_EQ(document->GetPage().highlight.start, document->GetPage().highlight.end);
}

TEST_F(TextDocumentTest, ANewViewLaysThePageOutAgainFromItsStart) {
    engine.SetTextArea(150, 130);
    NovelOptions options;
    options.units = 4000;
    CTextDocument* document = Open(GbkBook("novel.txt", NovelText(options)));
    document->PageDown();
    document->PageDown();
    int start = PageStart();
    int lines = Page().LineCount();
    // The view is 4 larger each way than the text inside it: 304 gives the line width of 300, and
    // 134 gives the height of 130 used before. Only the width changes, so the number of lines must
    // stay the same.
    engine.SetViewRect(RECT{0, 0, 304, 134});
    EXPECT_EQ(PageStart(), start);
    EXPECT_EQ(Page().lineWidth, 300);
    EXPECT_EQ(Page().LineCount(), lines);
    document->PageUp();  // nothing remembers the pages before a new layout
    EXPECT_LT(PageStart(), start);
}

TEST_F(TextDocumentTest, EntriesOfTheOpenContainerAreReachedInside) {
    FakeBookSpec zip;
    zip.entries = {{u"a.txt", u"第一个文件的文字。", {}}, {u"b.txt", u"第二个文件。", {}}, {u"c.txt", u"第三。", {}}};
    std::u16string file = folder.Device("books.zip");
    engine.fakes[file] = zip;
    RecordingListener listener;
    // Added before Open, so that the count below includes the open as well as the move to another
    // entry.
    engine.AddListener(&listener);

    CTextDocument* document = Open(JoinArchivePath(file, u"a.txt"));
    EXPECT_EQ(document->GetFilePath(), file);
    EXPECT_TRUE(document->IsOpenPath(JoinArchivePath(file, u"c.txt").c_str(), nullptr));
    // The archive's path without an entry does not count as open, even though an entry inside it
    // is being read.
    EXPECT_FALSE(document->IsOpenPath(file.c_str(), nullptr));
    // Moving to another entry keeps the document.
    EXPECT_TRUE(engine.ExecuteCommand(135));
    EXPECT_EQ(engine.Text(), document);
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(file, u"b.txt"));
    EXPECT_EQ(LineText(document->GetPage().lines.front()), u"第二个文件。");
    EXPECT_EQ(listener.documentChanged, 2);  // the entry switch and the open
    EXPECT_TRUE(engine.ExecuteCommand(136));
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(file, u"a.txt"));
    // The first entry has none before it: the previous chapter of its own list.
    EXPECT_TRUE(engine.ExecuteCommand(136));
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(file, u"a.txt"));
    // The listener is a local of this case while the engine belongs to the fixture and outlives
    // it, so it has to be taken off before it goes out of scope.
    engine.RemoveListener(&listener);
}

TEST_F(TextDocumentTest, LinksAreFoundUnderThePenAndFollowed) {
    engine.SetTextArea(200, 130);
    // Without an indent the first character sits at the page origin, so with cells 10 wide, the
    // cell of character n, counted from zero, begins at x + 10 * n.
    engine.GetSettings().FirstLineIndent = false;
    FakeBookSpec one;
    // "一二三四五六七八九十" then line 2; the link covers the 3rd and 4th characters
    // (bytes 4..8), the anchor "far" lies in another file, "near" further on.
    std::u16string text = u"一二三四五六七八九十\r\n";
    for (int i = 0; i < 30; ++i) text += u"后面的文字后面的文字\r\n";
    text += u"这里是近处。";
    LinkMap links;
    links.insert(Link(4, 8, "other.fake#far"));
    links.insert(Link(12, 14, "#near"));
    links.insert(Link(20, 22, "http://example.com/x"));
    // The anchor covers the last six characters, 12 bytes of GBK. It is written NEAR while the
    // link asks for #near, so names are matched without regard to case.
    links.insert(Link(uint32_t(IconvEncode("GBK", text).size() - 12), uint32_t(IconvEncode("GBK", text).size()), "", "NEAR"));
    one.entries = {{u"", text, links}};
    FakeBookSpec other;
    LinkMap anchors;
    // Byte 30 falls inside the first line of twenty two-byte characters, so the page must begin at
    // the anchor itself and not at the start of its paragraph.
    anchors.insert(Link(30, 32, "", "far"));
    other.entries = {{u"", std::u16string(20, u'甲') + u"\r\n" + std::u16string(40, u'乙'), anchors}};
    std::u16string path = folder.Device("one.fake");
    engine.fakes[path] = one;
    // Registered under the bare name, exactly as the link's target gives it, since that is the
    // path the engine ends up opening.
    engine.fakes[u"other.fake"] = other;

    CTextDocument* document = Open(path);
    PagePoint origin = PageOrigin(document->GetPage());
    // Font 10: the third character's cell runs from x + 20 to x + 30.
    const LinkRecord* link = engine.LinkAtPoint(origin.x + 25, origin.y + 5);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target, "other.fake#far");
    // The fifth character covers bytes 8 to 10. The link's end of 8 is exclusive, so this cell is
    // outside it.
    EXPECT_EQ(engine.LinkAtPoint(origin.x + 45, origin.y + 5), nullptr);
    EXPECT_EQ(engine.LinkAtPoint(origin.x + 25, origin.y + 11), nullptr);  // the line gap
    engine.OnPenDown(0, origin.x + 25, origin.y + 5);
    // The pen going down marks the record in the book's map, which is why the pointer found
    // earlier sees the change.
    EXPECT_TRUE(link->visited);
    // Turned text: the line runs down from the right edge of its band.
    engine.SetVerticalText(true);
    PagePoint turned = PageOrigin(document->GetPage());
    // After turning, the distance along the line is measured downward and the line's thickness to
    // the left of the origin. 25 down is still the third character, while one pixel to the right
    // of the edge is outside the band.
    EXPECT_EQ(engine.LinkAtPoint(turned.x - 5, turned.y + 25), link);
    EXPECT_EQ(engine.LinkAtPoint(turned.x + 1, turned.y + 25), nullptr);
    engine.SetVerticalText(false);

    // An external address is not followed.
    EXPECT_FALSE(engine.FollowLink(engine.LinkAtPoint(origin.x + 105, origin.y + 5)));
    EXPECT_EQ(engine.Text(), document);
    // An anchor of the same book jumps there, and back navigation returns.
    EXPECT_TRUE(engine.FollowLink(engine.LinkAtPoint(origin.x + 65, origin.y + 5)));
    // x + 65 is the seventh character, bytes 12 to 14, whose link names the near anchor. The page
    // begins where that anchor's range starts.
    EXPECT_EQ(PageStart(), int(IconvEncode("GBK", text).size() - 12));
    EXPECT_TRUE(engine.ExecuteCommand(138));
    EXPECT_EQ(PageStart(), 0);
    // A link into another file opens it and goes to its anchor.
    link = engine.LinkAtPoint(origin.x + 25, origin.y + 5);
    EXPECT_TRUE(engine.FollowLink(link));
    EXPECT_EQ(engine.Text()->GetBookPath(), u"other.fake");
    EXPECT_EQ(PageStart(), 30);
}

}  // namespace
