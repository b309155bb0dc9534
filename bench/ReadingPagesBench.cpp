// The pages that move through a book, against the engine they drive, on a 50 MB GBK
// web novel generated for the run (about 8,000 headings "第…章 title", a phrase hidden
// near the end) and a 200 MB book of four copies of it:
//   generating the chapters from the chapters page (a private engine opens the book and
//   scans it) against the open document's own scan: within 1.5x;
//   the search bar's first search for the phrase (a private engine opens the book, finds
//   it, and the book shown moves there) against the open document's own search: within 1.5x;
//   one step of the progress slider on the 200 MB book (the book moves, the page behind
//   the panel and the panel are repainted): under 5 ms;
//   one drag step of the bookmarks page with 1,000 bookmarks and of the chapters page
//   with 8,000 chapters: under 2 ms.
// The books are written to a temporary folder and removed afterwards.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/IconvText.h"
#include "../tests/support/NovelText.h"
#include "BenchSupport.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/TextDocument.h"
#include "engine/paint/DCRef.h"
#include "pages/BookmarkDlg.h"
#include "pages/ChapterDlg.h"
#include "pages/PageTemplates.h"
#include "pages/ProgressDlg.h"
#include "pages/SearchDlg.h"
#include "platform/afx/DC.h"
#include "platform/files/WinFiles.h"
#include "platform/win/Clock.h"
#include "resources/DialogFrames.h"

namespace {

constexpr double kPageRatioTarget = 1.5;
constexpr double kSliderStepTargetMs = 5.0;
constexpr double kDragStepTargetMs = 2.0;
constexpr int kDragStepPixels = 12;

// The window the book is read in: the engine paints it.
class CBookView : public CWnd {
public:
    CWinCEReaderEngine* engine = nullptr;

protected:
    afx_msg void OnPaint() {
        CPaintDC paint(this);
        CDCRef dc(m_hWnd, paint.m_hDC, false);
        if (engine) engine->Paint(dc, paint.m_hDC);
    }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBookView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The main engine over a book, reading at 480 x 640 in 16-pixel text, drawing into view.
struct Reader {
    CWinCEReaderEngine engine{new CLocalFileProvider()};

    explicit Reader(const std::string& host, CBookView* view = nullptr) {
        if (view) {
            view->engine = &engine;
            engine.SetHostWindow(view->m_hWnd);
        }
        if (!bench::OpenForReading(engine, host, host.c_str())) std::exit(1);
    }
    CTextDocument* Document() { return static_cast<CTextDocument*>(engine.GetDocument()); }
    std::u16string Path() { return engine.GetDocument()->GetBookPath(); }
};

}  // namespace

int main() {
    if (!bench::StartWithBuiltInPictures("reading pages")) return 1;
    RegisterDialogFrames();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qm-pages-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("QUILLMERE_HOME", dir.c_str(), 1);
    const std::string novel = (dir / "novel.txt").string(), big = (dir / "big.txt").string();

    const std::u16string text = bench::SearchedNovel(), phrase = bench::kHiddenPhrase;
    std::string gbk = qmtest::IconvEncode("GBK", text);
    bench::WriteFile(novel, gbk);
    bench::WriteFile(big, gbk, 4);
    std::printf("books: %.1f MB GBK novel, %.1f MB book\n\n", gbk.size() / 1e6, 4 * gbk.size() / 1e6);
    bool allMet = true;

    CBookView view;
    view.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
    {
        Reader reader(novel, &view);

        // ---- Chapters ----
        size_t own = 0, fromPage = 0;
        double scan = bench::BestMs(3, [&] {
            std::vector<BookEntry> chapters;
            reader.Document()->ScanChapters(u'第', u'章', chapters);
            own = chapters.size();
        });
        double page = bench::BestMs(3, [&] {
            std::vector<BookEntry> chapters;
            ScanChaptersPrivately(reader.Path(), u'章', chapters);
            fromPage = chapters.size();
        });
        bool met = page <= kPageRatioTarget * scan && own == fromPage;
        allMet &= met;
        std::printf("chapters of the 50 MB book from the page: %.1f ms, %zu headings; the document's own scan: "
                    "%.1f ms, %zu; %.2fx (target <= %.1fx and the same count): %s\n",
                    page, fromPage, scan, own, page / scan, kPageRatioTarget, bench::Verdict(met));

        // ---- Search ----
        DWORD at = 0, length = 0, pageAt = 0;
        bool hit = false, pageHit = false;
        double find = bench::BestMs(5, [&] {
            hit = reader.Document()->FindFrom(0, phrase.data(), int(phrase.size()), at, length);
        });
        double bar = bench::BestMs(5, [&] {
            CWinCEReaderEngine searcher(new CLocalFileProvider());
            pageHit = FindPrivately(searcher, reader.Path(), 0, phrase, pageAt, length);
            BookEntry place;
            place.position = int(pageAt);
            reader.engine.GoToPosition(place);
            searcher.CloseDocument(false);
        });
        met = bar <= kPageRatioTarget * find && hit && pageHit && at == pageAt;
        allMet &= met;
        std::printf("a phrase near the end from the search bar: %.1f ms at %u; the document's own search: %.1f ms "
                    "at %u; %.2fx (target <= %.1fx, the same hit): %s\n\n",
                    bar, pageHit ? pageAt : 0u, find, hit ? at : 0u, bar / find, kPageRatioTarget, bench::Verdict(met));

        // ---- Scrolling the lists ----
        std::vector<BookEntry>* chapters = reader.engine.GetDocument()->GetChapters();
        reader.Document()->ScanChapters(u'第', u'章', *chapters);
        std::vector<BookEntry>* bookmarks = reader.engine.GetDocument()->GetBookmarks();
        for (int i = 0; i < 1000 && size_t(i) < chapters->size(); ++i) bookmarks->push_back((*chapters)[size_t(i)]);
        CBookmarkDlg marks(nullptr);
        marks.SetOwnerView(&reader.engine);
        marks.Create(kPageTemplate211, nullptr);
        marks.ShowWindow(SW_SHOW);
        marks.UpdateWindow();
        double marksStep = bench::MedianDragStepMs(marks.GetListPanel(), kDragStepPixels);
        marks.DestroyWindow();
        CChapterDlg list(nullptr);
        list.SetOwnerView(&reader.engine);
        list.Create(kPageTemplate211, nullptr);
        list.ShowWindow(SW_SHOW);
        list.UpdateWindow();
        double listStep = bench::MedianDragStepMs(list.GetListPanel(), kDragStepPixels);
        list.DestroyWindow();
        met = marksStep < kDragStepTargetMs && listStep < kDragStepTargetMs;
        allMet &= met;
        std::printf("a drag step of the bookmarks page, %zu rows: %.3f ms; of the chapters page, %zu rows: %.3f ms "
                    "(target < %.0f ms): %s\n\n",
                    bookmarks->size(), marksStep, chapters->size(), listStep, kDragStepTargetMs, bench::Verdict(met));
        bookmarks->clear();
    }

    // ---- The progress slider ----
    {
        Reader reader(big, &view);
        CProgressDlg panel(&view);
        panel.SetOwnerView(&reader.engine);
        panel.Create(kPageTemplate211, &view);
        panel.ShowWindow(SW_SHOW);
        panel.UpdateWindow();
        // What one repaint of the page behind costs, to see that the steps paint it.
        double pagePaint = bench::BestMs(5, [&] { reader.engine.Invalidate(true, nullptr); });
        std::printf("(a whole repaint of the page behind the panel: %.3f ms)\n", pagePaint);
        std::vector<double> steps;
        CSliderItem& slider = panel.ProgressSlider();
        for (int i = 0; i < 200; ++i) {
            slider.SetValue(300 + i);
            auto start = std::chrono::steady_clock::now();
            panel.SendMessage(WM_COMMAND, kCmdProgressSlider, 0);
            steps.push_back(bench::MsSince(start));
        }
        double step = bench::Median(steps);
        bool met = step < kSliderStepTargetMs;
        allMet &= met;
        std::printf("a progress-slider step on the %.0f MB book (move, page and panel repainted): %.3f ms (target < "
                    "%.0f ms): %s\n",
                    4 * gbk.size() / 1e6, step, kSliderStepTargetMs, bench::Verdict(met));
        panel.DestroyWindow();
    }
    view.DestroyWindow();
    std::filesystem::remove_all(dir);
    return allMet ? 0 : 1;
}
