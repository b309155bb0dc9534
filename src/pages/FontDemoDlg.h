#pragma once
// The colour editor of the font page: red, green and blue sliders, thirteen colour
// templates to step through, and a preview of the page text. It edits the font colour
// (mode 1) or the background colour (mode 0) of the font page's copy as it goes; a
// background colour switches the background picture off.

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/PreviewItem.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "graphics/RGBColour.h"

class ReadingSettings;

enum FontDemoMode { kEditBackgroundColour = 0, kEditFontColour = 1 };

struct ColourTemplate {
    const WCHAR* name;
    BYTE red, green, blue;
};
// Entry 0 ("自定义") stands for the colour being edited when the editor opens.
constexpr int kColourTemplateCount = 13;
extern const ColourTemplate kColourTemplates[kColourTemplateCount];

class CFontDemoDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CFontDemoDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate204;

    explicit CFontDemoDlg(CWnd* parent);

    // Set by the font page before the page runs.
    ReadingSettings* settings = nullptr;
    int mode = kEditFontColour;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

    int GetTemplateIndex() const { return templateIndex; }
    CCaptionSliderItem& GetChannel(int index) { return channels[index]; }
    CTextItem& GetTemplateRow() { return templateRow; }

protected:
    afx_msg void OnChannelCommand(UINT id);
    afx_msg void OnTemplateCommand();
    DECLARE_MESSAGE_MAP()

    void Apply();
    RGBColour& EditedColour();

    ColourTemplate custom{};
    int templateIndex = 0;
    CScrollPanel scroll;
    CCaptionItem title;
    CCaptionSliderItem channels[3];
    CCaptionItem templateHeading;
    CTextItem templateRow;
    CCaptionItem previewHeading;
    CPreviewItem preview;
    CToolbarPanel buttons;
};
