/*
 * Lets the reader mix a font or background colour on three sliders or step through ready-made
 * colours. OnInitDialog fills the page from settings->textStyle. A slider or template command ends
 * in Apply, which reads the sliders back, writes the colour into the settings straight away and
 * recolours the preview. The sliders thus hold the working value, and a template only takes effect
 * by being put on them. settings and mode must be set before the page runs.
 */
#include "pages/FontDemoDlg.h"

#include <algorithm>

#include "controls/ScreenMetrics.h"
#include "engine/ReadingSettings.h"
#include "platform/win/WideString.h"

namespace {

// The three channel commands must stay consecutive: slider i gets kRedCommand + i, and the message
// map catches them as one range.
enum FontDemoCommand { kRedCommand = 1030, kGreenCommand = 1031, kBlueCommand = 1032, kTemplateCommand = 98 };
constexpr int kChannelMax = 255;
const WCHAR* const kChannelCaptions[3] = {u"红", u"绿", u"蓝"};

}  // namespace

const ColourTemplate kColourTemplates[kColourTemplateCount] = {
    {u"自定义", 0, 0, 0},        {u"豆沙绿", 204, 232, 207}, {u"银河白", 255, 255, 255}, {u"葛巾紫", 233, 235, 254},
    {u"杏仁黄", 250, 251, 230},  {u"秋叶褐", 255, 242, 226}, {u"胭脂红", 253, 230, 224}, {u"青草绿", 227, 237, 205},
    {u"芥末绿", 243, 255, 225},  {u"海天蓝", 220, 226, 241}, {u"天  蓝", 218, 250, 254}, {u"雪  青", 233, 235, 254},
    {u"极光灰", 234, 234, 239},
};

IMPLEMENT_DYNAMIC(CFontDemoDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CFontDemoDlg, CBaseDialog)
    ON_COMMAND_RANGE(kRedCommand, kBlueCommand, &CFontDemoDlg::OnChannelCommand)
    ON_COMMAND(kTemplateCommand, &CFontDemoDlg::OnTemplateCommand)
END_MESSAGE_MAP()

CFontDemoDlg::CFontDemoDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

// Returns a reference into the settings themselves, so the caller must have checked that settings
// is not null.
RGBColour& CFontDemoDlg::EditedColour() {
    LayoutStyle& style = settings->textStyle;
    return mode == kEditFontColour ? style.font.colour : style.background.colour;
}

BOOL CFontDemoDlg::OnInitDialog() {
    if (!settings) return TRUE;
    if (!BeginStandardPage(scroll, title, mode == kEditFontColour ? u"设置字体颜色" : u"设置背景颜色")) return TRUE;
    const RGBColour& start = EditedColour();
    // Remembers the opening colour, so that stepping round to entry 0 brings it back. Later slider
    // moves do not change it.
    custom = ColourTemplate{kColourTemplates[0].name, start.red, start.green, start.blue};
    const BYTE values[3] = {start.red, start.green, start.blue};
    for (int i = 0; i < 3; ++i) {
        channels[i].SetCaption(kChannelCaptions[i]);
        channels[i].SetRange(0, kChannelMax);
        channels[i].SetValue(values[i]);
        AddStandardRow(scroll, channels[i], kRedCommand + i);
    }
    int headingHeight = GetStdHeight(kStdHeightTitleRow);
    templateHeading.SetTitle(u"颜色模板");
    AddStandardRow(scroll, templateHeading, 0, headingHeight);
    templateRow.SetCaption(u"模板");
    AddStandardRow(scroll, templateRow, kTemplateCommand);
    previewHeading.SetTitle(u"效果展示");
    AddStandardRow(scroll, previewHeading, 0, headingHeight);

    RECT client;
    GetClientRect(&client);
    int used = 0;
    scroll.GetScrollRange(nullptr, &used);
    // The preview takes the height the rows and the button bar leave: 800 high with a bar of 60
    // and 500 used gives 240. When less than a heading's height is left, it gets that height
    // instead.
    int rest = client.bottom - client.top - GetStdHeight(kStdHeightButtonBar) - used;
    preview.SetText(u"改动效果能实时看到");
    const LayoutStyle& style = settings->textStyle;
    preview.SetTextColor(style.font.colour.ToColorRef());
    preview.SetBackColor(style.background.colour.ToColorRef());
    // A font colour is judged against the picture it will stand on; a background colour replaces
    // the picture, so none is loaded then.
    if (mode == kEditFontColour && style.background.useImage) preview.LoadPicture(style.background.image);
    AddStandardRow(scroll, preview, 0, std::max(rest, headingHeight));

    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);
    Apply();
    FinishStandardPage(scroll, &buttons, &channels[0], kLockAlways);
    return TRUE;
}

void CFontDemoDlg::Apply() {
    for (CCaptionSliderItem& channel : channels) channel.SetValueText(LongToWide(channel.GetValue()));
    templateRow.SetValueText(kColourTemplates[templateIndex].name);
    // The casts lose nothing as long as the sliders keep to the range 0 to kChannelMax set in
    // OnInitDialog.
    RGBColour colour{static_cast<BYTE>(channels[0].GetValue()), static_cast<BYTE>(channels[1].GetValue()),
                     static_cast<BYTE>(channels[2].GetValue()), 0};
    if (mode == kEditFontColour) {
        settings->textStyle.font.colour = colour;
        preview.SetTextColor(colour.ToColorRef());
    } else {
        BackgroundStyle& background = settings->textStyle.background;
        background.SetColour(colour.red, colour.green, colour.blue, 0);
        background.useImage = false;
        preview.SetBackColor(colour.ToColorRef());
    }
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CFontDemoDlg::OnChannelCommand(UINT) {
    if (settings) Apply();
}

void CFontDemoDlg::OnTemplateCommand() {
    if (!settings) return;
    // Wraps after the last entry: with 13 templates, 12 is followed by (12 + 1) % 13 = 0.
    templateIndex = (templateIndex + 1) % kColourTemplateCount;
    const ColourTemplate& chosen = templateIndex == 0 ? custom : kColourTemplates[templateIndex];
    channels[0].SetValue(chosen.red);
    channels[1].SetValue(chosen.green);
    channels[2].SetValue(chosen.blue);
    Apply();
}

HBITMAP CFontDemoDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CFontDemoDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }
