#pragma once
// The font page: the reading font (name, size, line gap, bold, colour, rendering quality)
// and the page background (a picture or a colour) on a private copy of the settings that
// "返 回" hands to the engine; its "操 作" pop-up loads, saves and resets themes.

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"

// The page's commands, the pop-up's among them.
enum FontSettingCommand {
    kFontSizeCommand = 1010,
    kFontNameCommand = 1011,
    kFontGapCommand = 1012,
    kFontQualityCommand = 1013,
    kFontBoldCommand = 1015,
    kBackgroundImageCommand = 1019,
    kFontColourCommand = 1020,
    kBackgroundColourCommand = 1022,
    kLoadThemeCommand = 126,
    kSaveThemeCommand = 22788,
    kDefaultThemeCommand = 22795,
    kOptimiseFontCommand = 203,
};

extern const WCHAR kBoldSlowWarning[];
extern const WCHAR kSaveThemeFailed[];

class CFontSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CFontSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate203;

    explicit CFontSettingDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    // Hands the copy to the engine, then ends the page.
    void OnOK() override;
    void UpdateItems();
    // Carries out a command of the "操 作" pop-up.
    void RunMoreCommand(int command);

    ReadingSettings& GetCopy() { return copy; }

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    // Bold stays on in quality-first mode only when the reader agrees.
    void CheckBold();
    void ShowMoreMenu();
    void ChooseBackgroundPicture();
    void OpenSubPage(CBaseDialog& page);
    void ReloadFromEngine();

    ReadingSettings copy;
    CScrollPanel scroll;
    CCaptionItem title;
    CTextItem nameRow;
    CCaptionSliderItem sizeRow;
    CCaptionSliderItem gapRow;
    CTextItem boldRow;
    CTextItem colourRow;
    CTextItem qualityRow;
    CCaptionItem backgroundHeading;
    CTextItem imageRow;
    CTextItem backgroundColourRow;
    CToolbarPanel buttons;
};

// The name of a rendering quality 0..2 ("速度优先", "均衡", "质量优先"); empty otherwise.
const WCHAR* GetFontQualityName(int quality);
