/*
 * Runs the positioning panel as a modal page at the bottom of the screen, over the book.
 * OnInitDialog remembers the reading position, stacks the sliders and sizes the window to fit
 * them. A moved slider posts its command to OnPanelCommand, which moves the book, has it redrawn
 * and calls Refresh to read the result back into the controls. The chapter list belongs to the
 * document and is null when there is nothing to choose from, which is the one test the chapter
 * code relies on.
 */
#include "pages/ProgressDlg.h"

#include <cmath>

#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/FXRecord.h"
#include "graphics/LargeScreen.h"
#include "graphics/TransitionType.h"
#include "pages/PageSupport.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "platform/afx/WideFormat.h"
#include "platform/shell/Shell.h"

namespace {

// A step in slider units, with the text that shows it to the reader.
struct ProgressStep {
    int sliderStep;
    const WCHAR* text;
};
// The slider runs from 0 to 1000, so 10 units are 1% and 100 units are 10%.
const ProgressStep kSteps[] = {{1, u"0.1%"}, {10, u"1%"}, {100, u"10%"}};
constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);

constexpr int kProgressScale = 1000;  // tenths of a percent

// The last chapter whose position is not after the position; 0 before every chapter.
int FindBookEntryIndex(const std::vector<BookEntry>& list, int position) {
    // The search stops at the first chapter past the position, so the list must be in ascending
    // order. With chapters at 0, 500 and 900, position 600 gives index 1; of several chapters at
    // one position the last is taken.
    int found = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].position <= position) found = int(i);
        else break;
    return found;
}

}  // namespace

IMPLEMENT_DYNAMIC(CProgressDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CProgressDlg, CBaseDialog)
    ON_WM_ERASEBKGND()
    ON_COMMAND_RANGE(IDCANCEL, IDCANCEL, &CProgressDlg::OnPanelCommand)
    ON_COMMAND_RANGE(kCmdProgressStep, kCmdProgressStep, &CProgressDlg::OnPanelCommand)
    ON_COMMAND_RANGE(kCmdChapterSlider, kCmdProgressSlider, &CProgressDlg::OnPanelCommand)
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(CWnd* parent) : CBaseDialog(kPageTemplate211, parent) {}

BOOL CProgressDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_SIZEDLG);
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    if (document && document->GetKind() == kTextDocument) {
        chapters = document->GetChapters();
        // An empty list is treated as no list, so the slider's upper end, size minus one, can't
        // become -1.
        if (chapters && chapters->empty()) chapters = nullptr;
    }
    // Saved before a slider can move the book, since "放弃修改" returns to this position.
    if (document) document->GetCurrentEntry(opened);

    RECT screen;
    GetScreenRect(&screen);
    int width = screen.right - screen.left;
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    int rowHeight = GetStdHeight(kStdHeightSettingsRow);
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    if (!panel.Create(screen, CScrollPanel::kControlId, this)) return TRUE;
    panel.SetScrollLock(true);
    // The height taken by the chapter rows; it stays 0 without chapters, and the progress rows
    // then start at the top.
    int offset = 0;
    if (chapters) {
        chapterHeading.SetBounds(0, 0, width, titleHeight);
        chapterHeading.SetTitle(u"书目章节");
        panel.AddItem(&chapterHeading);
        chapterSlider.SetBounds(0, titleHeight, width, rowHeight);
        chapterSlider.SetRange(0, int(chapters->size()) - 1);
        chapterSlider.SetStep(1);
        chapterSlider.SetCommand(kCmdChapterSlider);
        chapterSlider.SetValue(FindBookEntryIndex(*chapters, opened.position));
        panel.AddItem(&chapterSlider);
        offset = titleHeight + rowHeight;
    }
    progressHeading.SetBounds(0, offset, width, titleHeight);
    panel.AddItem(&progressHeading);
    progressSlider.SetBounds(0, offset + titleHeight, width, rowHeight);
    progressSlider.SetRange(0, kProgressScale);
    progressSlider.SetStep(kSteps[stepIndex].sliderStep);
    progressSlider.SetCommand(kCmdProgressSlider);
    panel.AddItem(&progressSlider);
    stepRow.SetBounds(0, offset + titleHeight + rowHeight, width, rowHeight);
    stepRow.SetCaption(u"步进单位");
    stepRow.SetValueText(kSteps[stepIndex].text);
    stepRow.SetCommand(kCmdProgressStep);
    panel.AddItem(&stepRow);

    // One heading and two rows below the offset. With a title of 30 and rows of 50 this is 130
    // without chapters, and 80 + 130 = 210 with them.
    int panelHeight = offset + titleHeight + 2 * rowHeight;
    // The panel was created at the size of the screen and is now cut to its rows, leaving room for
    // the button bar below it.
    panel.Move(0, 0, width, panelHeight);
    if (bottomBar.Create(RECT{0, panelHeight, width, panelHeight + barHeight}, CToolbarPanel::kControlId, this)) {
        bottomBar.Move(0, panelHeight, width, barHeight);
        bottomBar.bar.SetButton(0, u"返 回", IDOK);
        bottomBar.bar.SetButton(2, u"放弃修改", IDCANCEL);
    }
    panel.SetFocusItem(&progressSlider);
    // The children are placed from the dialog's own top, so moving the dialog to the bottom of the
    // screen carries them along.
    MoveWindow(0, screen.bottom - panelHeight - barHeight, width, panelHeight + barHeight, TRUE);
    Refresh();
    PlayEnterEffect();
    return TRUE;
}

HBITMAP CProgressDlg::CreateSnapshot() { return RenderClientSnapshot(&panel, &bottomBar, nullptr); }

// Reports the background as erased, so that Windows does not paint it under the panel and the bar,
// which avoids flicker.
BOOL CProgressDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CProgressDlg::Refresh() {
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    if (!document) return;
    if (chapters) {
        int index = chapterSlider.GetValue();
        if (index >= 0 && size_t(index) < chapters->size()) {
            chapterText = (*chapters)[size_t(index)].title;
            chapterHeading.SetTitle(chapterText);
        }
    }
    // The slider takes the progress the document reports, cut down to whole tenths of a percent:
    // 0.4567 becomes 456, shown as 45.6%.
    progressSlider.SetValue(int(std::trunc(document->GetProgress() * double(kProgressScale))));
    progressText = FormatWide(u"阅读进度: 【%.01f%%】", progressSlider.GetValue() * 0.1);
    progressHeading.SetTitle(progressText);
    stepText = kSteps[stepIndex].text;
    stepRow.SetValueText(stepText);
    // The values are set even when the panel has no window; just the repainting is skipped.
    if (panel.m_hWnd) {
        panel.Invalidate(TRUE);
        panel.UpdateWindow();
    }
}

void CProgressDlg::RedrawBook() {
    if (CReaderEngine* engine = GetOwnerView()) engine->Invalidate(true, nullptr);
}

// The step and slider commands end in Refresh, while cancelling closes the page and returns before
// it.
void CProgressDlg::OnPanelCommand(UINT command) {
    CReaderEngine* engine = GetOwnerView();
    switch (command) {
        case kCmdProgressStep:
            // Goes round the table: from 1% at opening to 10%, then 0.1%, then 1% again.
            stepIndex = (stepIndex + 1) % kStepCount;
            progressSlider.SetStep(kSteps[stepIndex].sliderStep);
            break;
        case kCmdChapterSlider:
            if (chapters && engine) {
                int index = chapterSlider.GetValue();
                if (index >= 0 && size_t(index) < chapters->size()) {
                    engine->GoToPosition((*chapters)[size_t(index)]);
                    RedrawBook();
                }
            }
            break;
        case kCmdProgressSlider:
            // An open document implies an engine, so engine needs no test of its own here.
            if (OpenDocumentOf(GetOwnerView())) {
                // Turns the slider value back into a fraction: 637 becomes 0.637.
                engine->GoToProgress(progressSlider.GetValue() * (1.0 / kProgressScale));
                RedrawBook();
            }
            break;
        case IDCANCEL:
            if (CBookDocument* document = OpenDocumentOf(GetOwnerView())) {
                document->GoToPosition(opened.position);
                RedrawBook();
            }
            OnCancel();
            return;
        default:
            return;
    }
    Refresh();
}

int ShowProgressDlg(CReaderEngine* engine, CWnd* parent) {
    // Checked before the page is built, because its controls show nothing useful without a
    // document.
    if (!engine || !engine->HasDocument()) return 2;
    CProgressDlg page(parent);
    page.SetOwnerView(engine);
    bool large = IsLargeScreen();
    page.enterFX = FXRecord(kTransitionSlideIn, large);
    page.leaveFX = FXRecord(kTransitionSlideOut, large);
    return int(page.DoModal());
}
