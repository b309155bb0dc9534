/*
 * Runs the font and background settings as a page described by a table of rows, on a private copy
 * of the settings. Slider and switch rows are bound to fields of the copy, while OnOwnCommand
 * handles the rows that open another page or step a value. Sub-pages edit the copy through a
 * pointer, after which UpdateItems refreshes the rows. Theme commands work on the engine's
 * settings: loading and resetting change those and then refresh the copy, and saving first passes
 * the copy to the engine.
 */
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

namespace {

const WCHAR* const kQualityNames[] = {u"速度优先", u"均衡", u"质量优先"};
// The colour swatch the "字色" row shows in the font colour.
const WCHAR kColourSwatch[] = u"■■■";

}  // namespace

const WCHAR* GetFontQualityName(int quality) {
    // The range check protects the array index, so kRangeFontQuality and kQualityNames must be
    // changed together. A quality of 3, for instance, yields the empty string.
    return GetSettingRange(kRangeFontQuality).Contains(quality) ? kQualityNames[quality] : u"";
}

IMPLEMENT_DYNAMIC(CFontSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CFontSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kFontSizeCommand, kFontQualityCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kFontBoldCommand, kFontBoldCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBackgroundImageCommand, kFontColourCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBackgroundColourCommand, kBackgroundColourCommand, &CFontSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CFontSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CFontSettingDlg::PageLayout() {
    // Built on the first call and kept for the whole run, so the reference handed to the base
    // class stays valid.
    static const SettingsPageLayout layout{
        kPageTemplate203,
        u"字体设置",
        {
            SubPageRow(u"名称", kFontNameCommand).WithText([](const ReadingSettings& s) { return s.textStyle.font.face; }),
            SliderRow(u"大小", kFontSizeCommand, SETTING_NUMBER(textStyle.font.size), kRangeFontSize),
            SliderRow(u"间距", kFontGapCommand, SETTING_NUMBER(textStyle.font.gap), kRangeFontGap),
            SwitchRow(u"粗体", kFontBoldCommand, SETTING_FLAG(textStyle.font.bold)),
            SubPageRow(u"字色", kFontColourCommand).WithFixedText(kColourSwatch),
            SubPageRow(u"渲染质量", kFontQualityCommand).WithText([](const ReadingSettings& s) {
                return std::u16string(GetFontQualityName(s.textStyle.font.quality));
            }),
            HeadingRow(u"背景设置"),
            SubPageRow(u"背景图片", kBackgroundImageCommand).WithText([](const ReadingSettings& s) {
                // This row and the background colour row read the same flag the opposite way
                // round, so exactly one of them shows "启用".
                return std::u16string(s.textStyle.background.useImage ? u"启用" : u"无");
            }),
            SubPageRow(u"背景颜色", kBackgroundColourCommand).WithText([](const ReadingSettings& s) {
                return std::u16string(s.textStyle.background.useImage ? u"无" : u"启用");
            }),
        },
        {{u"返 回", IDOK, kButtonEndsPage}, {}, {u"操 作", kMoreMenuCommand, kButtonOwnCommand}},
        CBaseDialog::kLockWhenRowsFit,
        0,
        kEditPrivateCopy,
    };
    return layout;
}

CFontSettingDlg::CFontSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

void CFontSettingDlg::UpdateItems() {
    // The base class goes first to fill the rows; the swatch's text is fixed, so only its colour
    // has to follow the settings.
    CSettingsPage::UpdateItems();
    ReadingSettings* settings = Settings();
    if (CTextItem* colour = TextRowOf(kFontColourCommand); settings && colour)
        colour->SetValueColor(settings->textStyle.font.colour.ToColorRef());
}

void CFontSettingDlg::OnRowChanged(const SettingsRow& row) {
    if (row.command == kFontBoldCommand) CheckBold();
}

// Asks only when bold and kQualityClearType meet in the copy, so it has to run after either value
// was changed. Any answer but Yes turns bold off and leaves the quality as it is.
void CFontSettingDlg::CheckBold() {
    FontStyle& font = GetCopy().textStyle.font;
    if (font.bold && font.quality == kQualityClearType)
        font.bold = ShowMessageBox(owner, kBoldSlowWarning, kMessageBoxYesNo) == IDYES;
}

// The sub-page has already written its changes into the copy when DoModal returns, so its result
// is not needed; the rows just have to be read anew.
void CFontSettingDlg::OpenSubPage(CBaseDialog& page) {
    SetDialogOwner(&page, owner);
    page.DoModal();
    UpdateItems();
    FitToScreen();
}

bool CFontSettingDlg::OnOwnCommand(int command) {
    // GetCopy dereferences the settings, which the page has only with its engine, so this check
    // must come before it.
    if (!owner) return false;
    FontStyle& font = GetCopy().textStyle.font;
    switch (command) {
    case kFontNameCommand: {
        // The sub-page is local and runs modally, so its pointer into this page's copy is used
        // only while the copy exists.
        CFontNameListDlg list(this);
        list.settings = &GetCopy();
        OpenSubPage(list);
        return true;
    }
    case kFontQualityCommand:
        // Steps up by one and goes from kQualityClearType back to kQualityDefault. A stored value
        // outside these two also lands on kQualityDefault instead of being counted on from there.
        font.quality = font.quality >= kQualityClearType || font.quality < kQualityDefault ? kQualityDefault : font.quality + 1;
        // The step may just have reached kQualityClearType with bold already on, which needs the
        // same question as switching bold on.
        CheckBold();
        return true;
    case kFontColourCommand:
    case kBackgroundColourCommand: {
        CFontDemoDlg editor(this);
        editor.settings = &GetCopy();
        editor.mode = command == kFontColourCommand ? kEditFontColour : kEditBackgroundColour;
        OpenSubPage(editor);
        return true;
    }
    case kBackgroundImageCommand: ChooseBackgroundPicture(); return true;
    case kMoreMenuCommand: ShowMoreMenu(); return true;
    }
    return false;
}

void CFontSettingDlg::ShowMoreMenu() {
    int command = ShowPopupMenu({{u"装载主题模板", kMenuRowNormal, kLoadThemeCommand},
                                 {u"保存主题模板", kMenuRowNormal, kSaveThemeCommand},
                                 {u"恢复默认主题", kMenuRowNormal, kDefaultThemeCommand},
                                 {u"优化字体显示", kMenuRowNormal, kOptimiseFontCommand},
                                 {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}},
                                0, nullptr, nullptr);
    // The cancel row's command matches no case there, so it changes nothing.
    RunMoreCommand(command);
}

void CFontSettingDlg::ReloadFromEngine() {
    // Replaces the whole copy, so edits the engine has not been given are lost. The callers have
    // checked owner.
    GetCopy() = owner->GetSettings();
    UpdateItems();
}

void CFontSettingDlg::RunMoreCommand(int command) {
    switch (command) {
    case kLoadThemeCommand: {
        auto browse = GetEngineServices().BrowseForThemeFile;
        CFileProvider* provider = owner ? owner->GetProvider() : nullptr;
        // Both the file chooser and the provider, which knows the program's folder, are needed;
        // without either the command does nothing.
        if (!browse || !provider) return;
        std::u16string folder = provider->GetFileSystem()->GetAppFolderPath(u"\\Themes");
        std::u16string path;
        // Only a result of 1 counts as a chosen file; otherwise both the engine and the copy keep
        // their settings.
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
        owner->ApplyReadingSettings(GetCopy());
        // SaveThemeAs is given the engine and not the copy, which is why the copy was applied
        // first. The applied settings stay in the engine whatever the result of the saving.
        SaveThemeAs(owner, this);
        FitToScreen();
        return;
    }
    case kDefaultThemeCommand: {
        if (!owner) return;
        // A reference into the engine's own settings: the resets below take effect there, and the
        // engine is notified once after all three. Only then is the copy refreshed.
        LayoutStyle& style = owner->GetSettings().textStyle;
        style.font.SetDefaults();
        style.background.SetDefaults();
        style.night = false;
        owner->NotifySettingsChanged(0);
        ReloadFromEngine();
        return;
    }
    case kOptimiseFontCommand:
        if (!owner) return;
        // Bold goes off together with the switch to kQualityClearType, so the pair CheckBold asks
        // about does not arise. This touches only the copy, not the engine.
        GetCopy().textStyle.font.bold = false;
        GetCopy().textStyle.font.quality = kQualityClearType;
        UpdateItems();
        return;
    }
}

void CFontSettingDlg::ChooseBackgroundPicture() {
    BackgroundStyle& background = GetCopy().textStyle.background;
    std::u16string folder, name;
    // Opens the chooser at the current picture: "D:\Pics\a.jpg" gives the folder "D:\Pics" and the
    // name "a.jpg". A path without a backslash is taken as a name alone, and with no picture in
    // use both stay empty.
    if (background.useImage && !background.image.empty()) {
        size_t cut = background.image.find_last_of(u'\\');
        folder = cut == std::u16string::npos ? std::u16string() : background.image.substr(0, cut);
        name = cut == std::u16string::npos ? background.image : background.image.substr(cut + 1);
    }
    std::u16string path;
    if (BrowseForPicture(folder.c_str(), name.c_str(), &path, owner) == 1) {
        background.SetImage(path);
        UpdateItems();
    }
    FitToScreen();
}

// ---- Launcher ----------------------------------------------------------------------

int ShowFontSettingDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CFontSettingDlg>(engine, parent); }
