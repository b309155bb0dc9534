// Screenshots of every page of this set at both screen sizes, in the modern and the
// classic look, written to <build>/dialog-screenshots/pages-*.png to be looked at.

#include <cstdio>

#include "pages/BookPageTestSupport.h"

namespace {

using qmtest::BookPageTest;
using qmtest::ShotPath;

struct ShotCase {
    int width, height;
    int style;
};

class PageScreenshots : public BookPageTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // Prepares a book with chapters and bookmarks, so that the pages have rows to show. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        const ShotCase c = GetParam();
        qmtest::UseScreenAndStyle(c.width, c.height, c.style);
        std::u16string text = qmtest::ChapterText(9);
        ASSERT_TRUE(Open(GbkBook("山中.txt", text)));
        std::vector<BookEntry> found;
        // Collects the headings between 第 and 章. They become the document's chapter list, and the
        // loop below needs at least six of them.
        engine.GetTextDocument()->ScanChapters(u'第', u'章', found);
        *engine.GetDocument()->GetChapters() = found;
        // Bookmarks where chapters begin, the page at the sixth.
        for (size_t chapter : {0, 2, 5}) {
            // Indexes count from 0, so these are the first, third and sixth chapters. The bookmark
            // is taken where the engine stands, so the move comes first.
            engine.GoToPosition(found[chapter]);
            engine.ExecuteCommand(kFnAddBookmark);
        }
    }
    // Example: "pages-search-modern-480".
    std::string Name(const std::string& page) {
        const ShotCase c = GetParam();
        return "pages-" + page + "-" + (c.style == kUIStyleModern ? "modern-" : "classic-") + std::to_string(c.width);
    }
    // Only queues the picture, so it must be called before the launcher that shows the page.
    void Shot(const std::string& page) {
        std::string path = ShotPath(Name(page));
        Play("wait 50\nshot " + path + "\n");
        std::printf("%s\n", path.c_str());
    }
};

TEST_P(PageScreenshots, BookmarksChaptersAndTheChmContents) {
    Shot("bookmarks");
    Play("key ESCAPE\n");
    ShowBookmarkDlg(&engine, nullptr);
    Shot("chapters");
    Play("key ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    // The operations menu of an empty list, over the page.
    engine.GetDocument()->GetChapters()->clear();
    Play("idle 0\n");
    // Sent from a step, because the page to receive it exists only once the launcher below runs.
    Then([] { Command(Current<CBaseDialog>(), 1039); });
    Shot("chapters-generate-menu");
    // One ESCAPE for the menu, one for the page under it.
    Play("key ESCAPE\nidle 0\nkey ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    // The same launcher now shows the contents of the CHM book, which has replaced the text.
    ASSERT_TRUE(Open(HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm")));
    Shot("chm-contents");
    Play("key ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
}

TEST_P(PageScreenshots, TheSearchBarAndTheProgressPanel) {
    // Typed before the picture is taken, so the search bar shows a word.
    Play("idle 0\ntext 山中\n");
    Shot("search");
    Play("key ESCAPE\n");
    ShowSearchDlg(&engine, nullptr);
    Shot("progress");
    Play("key ESCAPE\n");
    ShowProgressDlg(&engine, nullptr);
}

// The name needs both width and look, as 480 occurs twice: 480Modern, 240Modern, 480Classic.
INSTANTIATE_TEST_SUITE_P(Looks, PageScreenshots,
                         ::testing::Values(ShotCase{480, 640, kUIStyleModern}, ShotCase{240, 320, kUIStyleModern},
                                           ShotCase{480, 640, kUIStyleClassic}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) +
                                    (info.param.style == kUIStyleModern ? "Modern" : "Classic");
                         });

}  // namespace
