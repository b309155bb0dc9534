// The text document over the real book formats: ZIP entries, CHM pages and their
// links, and UMD books with their own chapters.

#include <gtest/gtest.h>

#include "books/ZipBuilder.h"
#include "engine/EngineFixture.h"
#include "engine/SettingsStore.h"
#include "engine/typeset/Typesetting.h"
#include "support/NovelText.h"
#include "support/UmdBuilder.h"

using namespace qmtest;

namespace {

class RealBooksTest : public EngineTest {
protected:
    static std::u16string ChmFixture(const std::string& name) {
        return HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/" + name);
    }
    // The same seed has to give the same text each time, because the UMD case calls Novel(5) once
    // for the book's text and again to work out an offset. Different seeds keep the ZIP entries
    // from being alike.
    std::u16string Novel(uint32_t seed) {
        NovelOptions options;
        options.units = 3000;
        options.seed = seed;
        return NovelText(options);
    }
    int PageStart() { return engine.GetDocument()->GetPosition(); }
};

TEST_F(RealBooksTest, EntriesOfAZipKeepTheirOwnPlaces) {
    ASSERT_TRUE(ziptest::WriteZip(folder.Host("books.zip"), {{"a.txt", IconvEncode("GBK", Novel(1))},
                                                             {"b.txt", IconvEncode("GBK", Novel(2))},
                                                             {"c.txt", IconvEncode("GBK", Novel(3))}}));
    folder.Write("d.txt", IconvEncode("GBK", Novel(4)));
    std::u16string zip = folder.Device("books.zip");
    Open(JoinArchivePath(zip, u"a.txt"));
    CBookDocument* document = engine.GetDocument();
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextChapter));
    EXPECT_EQ(engine.GetDocument(), document);  // the archive stays open
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(zip, u"b.txt"));
    // Two pages into b.txt, so that its remembered place differs from the entry's start and the
    // return below cannot pass by merely opening b.txt at its beginning.
    engine.ExecuteCommand(kFnNextPage);
    engine.ExecuteCommand(kFnNextPage);
    int inB = PageStart();
    EXPECT_TRUE(engine.ExecuteCommand(kFnPreviousChapter));
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(zip, u"a.txt"));
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextChapter));
    EXPECT_EQ(PageStart(), inB);  // back where b was left
    // The next file of the folder is the one after the archive, not after the entry.
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextFile));
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), folder.Device("d.txt"));
    // One history entry for the archive, whichever entry was read last.
    ASSERT_EQ(engine.GetHistory().size(), 1u);
    EXPECT_EQ(engine.GetHistory()[0].path, JoinArchivePath(zip, u"b.txt"));
}

TEST_F(RealBooksTest, ChmLinksLeadToTheirPages) {
    engine.SetTextArea(300, 300);
    std::u16string chm = ChmFixture("book.chm");
    Open(JoinArchivePath(chm, u"/intro.htm"));
    CTextDocument* document = engine.Text();
    ASSERT_TRUE(engine.IsChm());
    const TypesetPage& page = document->GetPage();
    LinkMap* links = document->GetBook()->GetLinkMap();
    ASSERT_TRUE(links && !links->empty());
    // The pen on the link's first character.
    const LinkRecord& link = *links->begin();
    // The pen position is built from the layout itself: character widths plus the line's gap are
    // added up to the link's character, and the row number times the line pitch gives the height.
    // The extra pixel each way moves the point off the cell's edge and into it.
    PagePoint origin = PageOrigin(page);
    int x = origin.x, y = origin.y;
    bool placed = false;
    int row = 0;
    for (const TypesetLine& line : page.lines) {
        float along = float(origin.x);
        for (int i = 0; i < line.count && !placed; ++i) {
            if (uint32_t(line.positions[i]) == link.start) {
                x = int(along) + 1;
                y = origin.y + row * engine.GetSettings().textStyle.font.GetLinePitch() + 1;
                placed = true;
            }
            along += line.widths[i] + line.gap;
        }
        ++row;
    }
    // Without this stop, a link that does not begin on the first page would leave the pen at the
    // page origin and the next check would fail for a misleading reason.
    ASSERT_TRUE(placed);
    // Addresses are compared, so the lookup has to return the record inside the book's own link
    // map and not a copy of it.
    ASSERT_EQ(engine.LinkAtPoint(x, y), &link);
    EXPECT_TRUE(engine.FollowLink(&link));
    EXPECT_EQ(engine.GetDocument(), document);
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(chm, u"/a/b.htm"));
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextChapter));
    EXPECT_EQ(document->GetBookPath(), JoinArchivePath(chm, u"/c.htm"));
}

TEST_F(RealBooksTest, AUmdBookHasItsOwnChaptersAndKeepsThem) {
    umdtest::TextBook umd;
    umd.text = u"第一章 开始\r\n" + Novel(5) + u"第二章 继续\r\n" + Novel(6);
    umd.chapters = {{0, u"第一章"}, {uint32_t(2 * (7 + Novel(5).size())), u"第二章"}};
    std::u16string path = Book("book.umd", umd.Bytes());
    Open(path);
    std::vector<BookEntry>* chapters = engine.Text()->GetChapters();
    ASSERT_EQ(chapters->size(), 2u);
    EXPECT_EQ(std::u16string((*chapters)[1].title), u"第二章");
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextChapter));
    // The expected place comes from the list the document holds, fetched again after the move, so
    // the page must begin exactly at the position of that entry.
    EXPECT_EQ(PageStart(), (*engine.Text()->GetChapters())[1].position);
    // A book with chapters of its own never stores the reader's.
    engine.Text()->SetChapters(new std::vector<BookEntry>(1));
    // Closing with true is what writes a document's lists back, so the one-entry list set above
    // would reach the store at this point if it were treated as the reader's own.
    engine.CloseDocument(true);
    std::vector<BookEntry> stored;
    engine.GetStore()->LoadBookEntries(path.c_str(), kChapters, stored);
    EXPECT_TRUE(stored.empty());
}

}  // namespace
