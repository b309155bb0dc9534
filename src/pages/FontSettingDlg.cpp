#include "pages/FontSettingDlg.h"

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/EngineServices.h"
#include "engine/ReaderEngine.h"
#include "engine/SettingsRanges.h"
#include "pages/FontDemoDlg.h"
#include "pages/FontNameListDlg.h"
#include "pages/PageLaunchers.h"
#include "platform/win/WideString.h"

const WCHAR kBoldSlowWarning[] = u"在质量优先模式下,开启粗体会严重拖慢文字绘制速度,您确信要这样设置吗？";
const WCHAR kSaveThemeFailed[] = u"保存主题模板失败！";

namespace {

const WCHAR* const kQualityNames[] = {u"速度优先", u"均衡", u"质量优先"};
// The colour swatch the "字色" row shows in the font colour.
const WCHAR kColourSwatch[] = u"■■■";

}  // namespace

const WCHAR* GetFontQualityName(int quality) {
    return GetSettingRange(kRangeFontQuality).Contains(quality) ? kQualityNames[quality] : u"";
}

IMPLEMENT_DYNAMIC(CFontSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CFontSettingDlg, CBaseDialog)
    ON_COMMAND_RANGE(kFontSizeCommand, kFontQualityCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kFontBoldCommand, kFontBoldCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBackgroundImageCommand, kFontColourCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBackgroundColourCommand, kBackgroundColourCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CFontSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

CFontSettingDlg::CFontSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

BOOL CFontSettingDlg::OnInitDialog() {
    if (owner) copy = owner->GetSettings();
    if (!BeginStandardPage(scroll, title, u"字体设置")) return TRUE;
    nameRow.SetCaption(u"名称");
    AddStandardRow(scroll, nameRow, kFontNameCommand);
    const IntRange& sizes = GetSettingRange(kRangeFontSize);
    sizeRow.SetCaption(u"大小");
    sizeRow.SetRange(sizes.min, sizes.max);
    AddStandardRow(scroll, sizeRow, kFontSizeCommand);
    const IntRange& gaps = GetSettingRange(kRangeFontGap);
    gapRow.SetCaption(u"间距");
    gapRow.SetRange(gaps.min, gaps.max);
    AddStandardRow(scroll, gapRow, kFontGapCommand);
    boldRow.SetCaption(u"粗体");
    boldRow.ShowArrow(false);
    AddStandardRow(scroll, boldRow, kFontBoldCommand);
    colourRow.SetCaption(u"字色");
    AddStandardRow(scroll, colourRow, kFontColourCommand);
    qualityRow.SetCaption(u"渲染质量");
    AddStandardRow(scroll, qualityRow, kFontQualityCommand);
    backgroundHeading.SetTitle(u"背景设置");
    AddStandardRow(scroll, backgroundHeading, 0, GetStdHeight(kStdHeightTitleRow));
    imageRow.SetCaption(u"背景图片");
    AddStandardRow(scroll, imageRow, kBackgroundImageCommand);
    backgroundColourRow.SetCaption(u"背景颜色");
    AddStandardRow(scroll, backgroundColourRow, kBackgroundColourCommand);
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);
    buttons.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    UpdateItems();
    FinishStandardPage(scroll, &buttons, &nameRow, kLockWhenRowsFit);
    return TRUE;
}

void CFontSettingDlg::UpdateItems() {
    const LayoutStyle& style = copy.textStyle;
    sizeRow.SetValue(style.font.size);
    sizeRow.SetValueText(LongToWide(style.font.size));
    gapRow.SetValue(style.font.gap);
    gapRow.SetValueText(LongToWide(style.font.gap));
    colourRow.SetValueText(kColourSwatch);
    colourRow.SetValueColor(style.font.colour.ToColorRef());
    nameRow.SetValueText(style.font.face);
    qualityRow.SetValueText(GetFontQualityName(style.font.quality));
    boldRow.SetCheckState(style.font.bold ? kCheckSwitchOn : kCheckSwitchOff);
    imageRow.SetValueText(style.background.useImage ? u"启用" : u"无");
    backgroundColourRow.SetValueText(style.background.useImage ? u"无" : u"启用");
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CFontSettingDlg::CheckBold() {
    FontStyle& font = copy.textStyle.font;
    if (font.bold && font.quality == kQualityClearType)
        font.bold = ShowMessageBox(owner, kBoldSlowWarning, kMessageBoxYesNo) == IDYES;
}

void CFontSettingDlg::OpenSubPage(CBaseDialog& page) {
    SetDialogOwner(&page, owner);
    page.DoModal();
    UpdateItems();
    FitToScreen();
}

void CFontSettingDlg::OnPageCommand(UINT id) {
    FontStyle& font = copy.textStyle.font;
    switch (id) {
    case kFontNameCommand: {
        CFontNameListDlg list(this);
        list.settings = &copy;
        OpenSubPage(list);
        return;
    }
    case kFontSizeCommand: font.size = sizeRow.GetValue(); break;
    case kFontGapCommand: font.gap = gapRow.GetValue(); break;
    case kFontBoldCommand:
        font.bold = !font.bold;
        CheckBold();
        break;
    case kFontQualityCommand:
        font.quality = font.quality >= kQualityClearType || font.quality < kQualityDefault ? kQualityDefault : font.quality + 1;
        CheckBold();
        break;
    case kFontColourCommand:
    case kBackgroundColourCommand: {
        CFontDemoDlg editor(this);
        editor.settings = &copy;
        editor.mode = id == kFontColourCommand ? kEditFontColour : kEditBackgroundColour;
        OpenSubPage(editor);
        return;
    }
    case kBackgroundImageCommand: ChooseBackgroundPicture(); return;
    case kMoreMenuCommand: ShowMoreMenu(); return;
    }
    UpdateItems();
}

void CFontSettingDlg::ShowMoreMenu() {
    int command = ShowPopupMenu({{u"装载主题模板", kMenuRowNormal, kLoadThemeCommand},
                                 {u"保存主题模板", kMenuRowNormal, kSaveThemeCommand},
                                 {u"恢复默认主题", kMenuRowNormal, kDefaultThemeCommand},
                                 {u"优化字体显示", kMenuRowNormal, kOptimiseFontCommand},
                                 {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}},
                                0, nullptr, nullptr);
    RunMoreCommand(command);
}

void CFontSettingDlg::ReloadFromEngine() {
    copy = owner->GetSettings();
    UpdateItems();
}

void CFontSettingDlg::RunMoreCommand(int command) {
    switch (command) {
    case kLoadThemeCommand: {
        auto browse = GetEngineServices().BrowseForThemeFile;
        CFileProvider* provider = owner ? owner->GetProvider() : nullptr;
        if (!browse || !provider) return;
        std::u16string folder = provider->GetFileSystem()->GetAppFolderPath(u"\\Themes");
        std::u16string path;
        if (browse(folder.c_str(), u"Theme.qmt", &path, owner) == 1) {
            owner->LoadTheme(path.c_str());
            ReloadFromEngine();
        }
        FitToScreen();
        return;
    }
    case kSaveThemeCommand: {
        if (!owner) return;
        // The theme holds what the page shows, confirmed or not.
        owner->ApplyReadingSettings(copy);
        std::u16string name;
        if (ShowSaveThemeDlg(&name, owner, this) == 1 && !owner->SaveTheme(name.c_str()))
            ShowMessageBox(owner, kSaveThemeFailed, kMessageBoxOk);
        FitToScreen();
        return;
    }
    case kDefaultThemeCommand: {
        if (!owner) return;
        LayoutStyle& style = owner->GetSettings().textStyle;
        style.font.SetDefaults();
        style.background.SetDefaults();
        style.night = false;
        owner->NotifySettingsChanged(0);
        ReloadFromEngine();
        return;
    }
    case kOptimiseFontCommand:
        copy.textStyle.font.bold = false;
        copy.textStyle.font.quality = kQualityClearType;
        UpdateItems();
        return;
    }
}

void CFontSettingDlg::ChooseBackgroundPicture() {
    const BackgroundStyle& background = copy.textStyle.background;
    std::u16string folder, name;
    if (background.useImage && !background.image.empty()) {
        size_t cut = background.image.find_last_of(u'\\');
        folder = cut == std::u16string::npos ? std::u16string() : background.image.substr(0, cut);
        name = cut == std::u16string::npos ? background.image : background.image.substr(cut + 1);
    }
    std::u16string path;
    if (BrowseForPicture(folder.c_str(), name.c_str(), &path, owner) == 1) {
        copy.textStyle.background.SetImage(path);
        copy.textStyle.background.useImage = true;
        UpdateItems();
    }
    FitToScreen();
}

void CFontSettingDlg::OnOK() {
    if (owner) owner->ApplyReadingSettings(copy);
    CBaseDialog::OnOK();
}

HBITMAP CFontSettingDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CFontSettingDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

// ---- Launcher ----------------------------------------------------------------------

int ShowFontSettingDlg(CReaderEngine* engine, CWnd* parent) {
    CFontSettingDlg page(parent);
    SetDialogOwner(&page, engine);
    return static_cast<int>(page.DoModal());
}
