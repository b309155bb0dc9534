#pragma once
// The positioning panel ("快速定位"): at the bottom of the screen over the page being
// read, a slider of the reading progress in tenths of a percent with its step, and for
// a text book with chapters a slider from chapter to chapter. Every change moves the
// book at once; "放弃修改" goes back to where reading was.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"

enum ProgressCommand {
    kCmdProgressStep = 1007,
    kCmdChapterSlider = 1028,
    kCmdProgressSlider = 1029,
};

class CProgressDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CProgressDlg)

public:
    explicit CProgressDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void PlayLeaveEffect() override { PlayLeaveEffectAndRelease(); }

    // The texts and values shown, from the document as it is now.
    void Refresh();

    int GetStepIndex() const { return stepIndex; }
    const BookEntry& GetPositionAtOpening() const { return opened; }
    bool HasChapterRows() const { return chapters != nullptr; }
    CSliderItem& ProgressSlider() { return progressSlider; }
    CSliderItem& ChapterSlider() { return chapterSlider; }
    CCaptionItem& ProgressHeading() { return progressHeading; }
    CCaptionItem& ChapterHeading() { return chapterHeading; }
    CTextItem& StepRow() { return stepRow; }
    CScrollPanel& Panel() { return panel; }
    const std::u16string& ProgressText() const { return progressText; }
    const std::u16string& ChapterText() const { return chapterText; }
    const std::u16string& StepText() const { return stepText; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPanelCommand(UINT command);
    DECLARE_MESSAGE_MAP()

    void RedrawBook();

    CScrollPanel panel;
    CCaptionItem chapterHeading;
    CSliderItem chapterSlider;
    CCaptionItem progressHeading;
    CSliderItem progressSlider;
    CTextItem stepRow;
    CToolbarPanel bottomBar;
    int stepIndex = 1;
    BookEntry opened;
    std::vector<BookEntry>* chapters = nullptr;  // the document's; null without any
    std::u16string progressText;
    std::u16string chapterText;
    std::u16string stepText;
};
