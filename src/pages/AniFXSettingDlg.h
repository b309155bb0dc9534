#pragma once
// The effect editor: one transition record's effect, its speed (the shortest frame) and
// its frame count, with a preview of the transition over the whole screen. Choosing an
// effect gives it that effect's default speed and length.

#include <string>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "graphics/FXRecord.h"
#include "pages/PageTemplates.h"

enum AniFXCommand {
    kFxDefaultSpeedCommand = 3,
    kFxPreviewCommand = 4,
    kFxFramesCommand = 1008,
    kFxSpeedCommand = 1009,
    kFxFirstTypeCommand = 1234,  // + the transition type
};

class CAniFXSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CAniFXSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate202;

    explicit CAniFXSettingDlg(CWnd* parent);

    // Filled and read back by the launcher.
    FXRecord record;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    void UpdateItems();

    CCaptionSliderItem& GetSpeedRow() { return speedRow; }
    CCaptionSliderItem& GetFramesRow() { return framesRow; }
    CTextItem& GetTypeRow(int type) { return typeRows[type]; }
    // What the two sliders show next to their tracks.
    const std::u16string& GetSpeedText() const { return speedText; }
    const std::u16string& GetFramesText() const { return framesText; }

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    void Preview();

    CScrollPanel scroll;
    CCaptionItem speedHeading;
    CCaptionSliderItem speedRow;
    CCaptionSliderItem framesRow;
    CCaptionItem typeHeading;
    CTextItem typeRows[kTransitionTypeCount];
    CToolbarPanel buttons;
    std::u16string speedText;
    std::u16string framesText;
};

// "12 ms" and "16 帧": a number and its unit, built without a format string.
std::u16string FrameMillisecondsText(int ms);
std::u16string FrameCountText(int frames);
