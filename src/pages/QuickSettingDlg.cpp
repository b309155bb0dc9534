/*
 * Runs a panel at the bottom of the screen that edits the engine's live reading settings, one
 * category at a time. OnInitDialog first copies the settings into restorePoint, then lists themes
 * and fonts, because BuildPanel takes the ranges of the choice rows from those lists. From then on
 * commands reach OnQuickCommand, which passes changes to the engine and calls Refresh to show the
 * matching row and texts. Rotation is the exception: it is only shown as text until the panel
 * closes with IDOK. IDCANCEL and the first theme row both hand restorePoint back to the engine.
 */
#include "pages/QuickSettingDlg.h"

#include "books/FileProvider.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/SettingsRanges.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/LargeScreen.h"
#include "pages/FontFamilies.h"
#include "pages/PageLaunchers.h"
#include "platform/files/WinFiles.h"
#include "platform/shell/Shell.h"
#include "platform/win/WideString.h"

namespace {

// Read with category - 1, so the order must follow QuickSettingCategory.
const WCHAR* const kCategoryTexts[kQuickCategoryCount] = {u"字体", u"字体大小", u"行 间 距", u"旋转屏幕", u"主题模板"};
const WCHAR kCurrentTheme[] = u"当前主题";
const WCHAR kThemeFileName[] = u"Theme.qmt";

// Answers 0 for every name, since ListThemes is after folders and not files.
int AcceptNoFile(const WCHAR*) { return 0; }

}  // namespace

std::u16string PixelsText(int pixels) { return LongToWide(pixels) + u" 像素"; }

IMPLEMENT_DYNAMIC(CQuickSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CQuickSettingDlg, CBaseDialog)
    ON_WM_ERASEBKGND()
    ON_COMMAND_RANGE(kQuickRowCommandBase + kQuickFontName, kQuickRowCommandBase + kQuickTheme, &CQuickSettingDlg::OnQuickCommand)
    ON_COMMAND_RANGE(kQuickCarouselCommand, kQuickCarouselCommand, &CQuickSettingDlg::OnQuickCommand)
    ON_COMMAND_RANGE(IDOK, IDCANCEL, &CQuickSettingDlg::OnQuickCommand)
END_MESSAGE_MAP()

CQuickSettingDlg::CQuickSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

// The panel and the bar are laid out over the window's full height, so a background fill would
// only be painted over and could flicker.
BOOL CQuickSettingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Decides whether the font, size, gap and theme rows are enabled; rotation does not depend on it.
bool CQuickSettingDlg::IsTextMode() { return owner && owner->GetDocumentKind() == kTextDocument; }

BOOL CQuickSettingDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_SIZEDLG);
    if (!owner) return TRUE;
    // This must be a copy taken before the first command, because GetSettings gives access to the
    // object that later changes write to.
    restorePoint = owner->GetSettings();
    ListThemes();
    ListFonts();
    BuildPanel();
    Refresh();
    PlayEnterEffect();
    panel.SetActiveWindow();
    return TRUE;
}

void CQuickSettingDlg::ListThemes() {
    themes.clear();
    // Row 0 stands for the settings at opening and has no folder behind it. It also keeps the list
    // from being empty, which BuildPanel relies on when it calls themes.front().
    themes.emplace_back(kCurrentTheme, true);
    CFileSystem* files = owner->GetProvider() ? owner->GetProvider()->GetFileSystem() : nullptr;
    if (!files) return;
    std::u16string folder = files->GetAppFolderPath(u"\\Themes");
    FileList list;
    files->ListFolder(folder.c_str(), list, AcceptNoFile, u"\\*.*");
    for (const FileEntry& entry : list) {
        std::u16string file = folder + u"\\" + entry.name + u"\\" + kThemeFileName;
        // A folder counts as a theme only when it holds the theme file: for a folder "Night" that
        // is \Themes\Night\Theme.qmt below the application folder.
        if (!entry.isFile && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) themes.push_back(entry);
    }
}

void CQuickSettingDlg::ListFonts() {
    fontNames.clear();
    ListFontFamilies(fontNames);
    // A negative result, for a face that is not in the list, becomes 0, so the row starts at the
    // first font. The engine keeps its own face until the row is used.
    currentFont = std::max(0, FindFontFamily(fontNames, owner->GetSettings().textStyle.font.face));
}

void CQuickSettingDlg::BuildPanel() {
    RECT screen;
    GetScreenRect(&screen);
    int width = screen.right - screen.left;
    int height = screen.bottom - screen.top;
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    int rowHeight = GetStdHeight(kStdHeightSettingsRow);
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    const ReadingSettings& settings = owner->GetSettings();
    bool text = IsTextMode();

    panel.Create(RECT{0, 0, width, height}, CScrollPanel::kControlId, this);
    panel.SetScrollLock(true);
    title.SetBounds(0, 0, width, titleHeight);
    panel.AddItem(&title);
    carousel.SetBounds(0, titleHeight, width, rowHeight);
    // Refresh uses the value minus one as an array index, so it has to stay within 1 to
    // kQuickCategoryCount.
    carousel.SetRange(GetSettingRange(kRangeQuickSettingIndex).min, kQuickCategoryCount);
    carousel.SetValue(settings.QuickSettingIndex);
    carousel.SetCommand(kQuickCarouselCommand);
    panel.AddItem(&carousel);
    valueCaption.SetBounds(0, titleHeight + rowHeight, width, titleHeight);
    valueText = PixelsText(settings.textStyle.font.size);
    valueCaption.SetTitle(valueText);
    panel.AddItem(&valueCaption);

    // The title, the carousel and the value caption lie above the rows. With a title height of 20
    // and a row height of 30, y is 2 * 20 + 30 = 70.
    int y = 2 * titleHeight + rowHeight;
    struct Row {
        CRangeItem* item;
        IntRange range;
        int value;
        bool enabled;
    };
    // The order here fixes each row's command and must match QuickSettingCategory and GetRow:
    // index 0 gives 100 + 1 + 0 = 101 for the font, index 4 gives 105 for the theme. An empty font
    // list gives the range 0 to 0 instead of a maximum of -1.
    const Row rows[] = {
        {&fontChoice, {0, std::max(0, static_cast<int>(fontNames.size()) - 1), kClampToRange}, currentFont, text},
        {&fontSize, GetSettingRange(kRangeFontSize), settings.textStyle.font.size, text},
        {&lineGap, GetSettingRange(kRangeFontGap), settings.textStyle.font.gap, text},
        {&rotation, GetSettingRange(kRangeOrientation), settings.orientation, true},
        {&themeChoice, {0, static_cast<int>(themes.size()) - 1, kClampToRange}, 0, text},
        {&backlight, GetSettingRange(kRangeBackLight), settings.BackLight, true},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const Row& row = rows[i];
        // All rows get the same place, because only one of them shows at a time; Refresh picks
        // which.
        row.item->SetBounds(0, y, width, rowHeight);
        row.item->SetRange(row.range.min, row.range.max);
        row.item->SetValue(row.value);
        row.item->SetEnabled(row.enabled);
        row.item->SetVisible(false);
        row.item->SetCommand(kQuickRowCommandBase + kQuickFontName + static_cast<int>(i));
        panel.AddItem(row.item);
    }
    rotation.SetText(GetOrientationName(settings.orientation));
    themeChoice.SetText(themes.front().name);

    int panelHeight = y + rowHeight;
    panel.Move(0, 0, width, panelHeight);
    bar.Create(RECT{0, panelHeight, width, panelHeight + barHeight}, CToolbarPanel::kControlId, this);
    bar.Move(0, panelHeight, width, barHeight);
    bar.bar.SetButton(0, u"返 回", IDOK);
    bar.bar.SetButton(2, u"放弃修改", IDCANCEL);
    panel.SetFocusItem(&carousel);
    // With y = 70, a row of 30 and a bar of 25, the panel is 100 high and the window 125. Relayout
    // depends on this value later.
    windowHeight = panelHeight + barHeight;
    MoveWindow(0, height - windowHeight, width, windowHeight, FALSE);
}

CRangeItem* CQuickSettingDlg::GetRow(int category) {
    CRangeItem* rows[] = {&fontChoice, &fontSize, &lineGap, &rotation, &themeChoice, &backlight};
    return category >= 1 && category <= 6 ? rows[category - 1] : nullptr;
}

// Brings texts and visible row in line with the carousel and the controls. It writes nothing to
// the engine, so any command may end with it.
void CQuickSettingDlg::Refresh() {
    int category = carousel.GetValue();
    carousel.SetText(kCategoryTexts[category - 1]);
    for (int c = kQuickFontName; c <= kQuickTheme; ++c) GetRow(c)->SetVisible(c == category);
    titleText = u"设 置 类 别 " + LongToWide(category) + u" / " + LongToWide(kQuickCategoryCount);
    title.SetTitle(titleText);

    const FontStyle& font = owner->GetSettings().textStyle.font;
    switch (category) {
    case kQuickFontName:
        valueText = u"字体名称";
        if (!fontNames.empty()) fontChoice.SetText(fontNames[fontChoice.GetValue()]);
        break;
    // Size and gap are read from the engine, not from the sliders, so a change must be applied
    // before Refresh is called.
    case kQuickFontSize: valueText = PixelsText(font.size); break;
    case kQuickLineGap: valueText = PixelsText(font.gap); break;
    case kQuickRotation:
        // Taken from the row, since the engine has not been given the new orientation yet.
        valueText = GetOrientationName(rotation.GetValue());
        rotation.SetText(valueText);
        break;
    case kQuickTheme:
        valueText = themes[themeChoice.GetValue()].name;
        themeChoice.SetText(valueText);
        break;
    }
    valueCaption.SetTitle(valueText);
    if (panel.m_hWnd) {
        panel.Invalidate(TRUE);
        // Paints at once instead of waiting for the message queue to run dry.
        panel.UpdateWindow();
    }
}

void CQuickSettingDlg::ApplyFont(const FontStyle& font) {
    owner->ApplyFontStyle(font);
    owner->Invalidate(false, nullptr);
}

std::u16string CQuickSettingDlg::ThemeFilePath(int index) {
    CFileSystem* files = owner->GetProvider() ? owner->GetProvider()->GetFileSystem() : nullptr;
    // Index 0 is the current settings and has no file, so it gets an empty path, as does an index
    // beyond the list.
    if (!files || index <= 0 || index >= static_cast<int>(themes.size())) return std::u16string();
    return files->GetAppFolderPath(u"\\Themes") + u"\\" + themes[index].name + u"\\" + kThemeFileName;
}

void CQuickSettingDlg::OnQuickCommand(UINT id) {
    // Without an owner OnInitDialog builds no controls, so closing is all that is left, and both
    // ids end as a cancel.
    if (!owner) {
        if (id == IDOK || id == IDCANCEL) CBaseDialog::OnCancel();
        return;
    }
    ReadingSettings& settings = owner->GetSettings();
    // A copy: each font command changes one field and sends the whole style, which leaves the
    // other fields as they are in the engine.
    FontStyle font = settings.textStyle.font;
    switch (static_cast<int>(id)) {
    case kQuickCarouselCommand:
        // Browsing the categories only shows another row; it changes nothing.
        settings.QuickSettingIndex = carousel.GetValue();
        Refresh();
        break;
    case kQuickRowCommandBase + kQuickFontName:
        if (!fontNames.empty()) {
            font.face = fontNames[fontChoice.GetValue()];
            ApplyFont(font);
        }
        Refresh();
        break;
    case kQuickRowCommandBase + kQuickFontSize:
        font.size = fontSize.GetValue();
        ApplyFont(font);
        Refresh();
        break;
    case kQuickRowCommandBase + kQuickLineGap:
        font.gap = lineGap.GetValue();
        ApplyFont(font);
        Refresh();
        break;
    case kQuickRowCommandBase + kQuickRotation: Refresh(); break;
    case kQuickRowCommandBase + kQuickTheme:
        if (themeChoice.GetValue() == 0) {
            // Puts back everything in restorePoint, so font changes made since the panel opened
            // are undone as well.
            owner->ApplyReadingSettings(restorePoint);
        } else {
            // A theme whose file went away since the list was made is left alone.
            std::u16string path = ThemeFilePath(themeChoice.GetValue());
            if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) owner->LoadTheme(path.c_str());
        }
        Refresh();
        break;
    case IDOK: {
        // BuildPanel reads this index, so the next panel opens on the same category.
        settings.QuickSettingIndex = carousel.GetValue();
        int orientation = rotation.GetValue();
        CBaseDialog::OnOK();
        // The display turns only after the panel was told to close, with the value read before
        // that. An engine of another type gives null here and is not turned.
        if (auto* engine = dynamic_cast<CWinCEReaderEngine*>(owner)) engine->RotateDisplay(orientation);
        break;
    }
    case IDCANCEL:
        // restorePoint also holds the QuickSettingIndex from the opening, so the carousel's
        // position is written after the restore and not before it.
        owner->ApplyReadingSettings(restorePoint);
        owner->GetSettings().QuickSettingIndex = carousel.GetValue();
        CBaseDialog::OnCancel();
        break;
    }
}

bool CQuickSettingDlg::OnKeyUpHook(UINT vk) {
    if (vk == VK_RETURN) {
        // Enter does the same as "返 回": the changes stay and the chosen rotation is carried out.
        OnQuickCommand(IDOK);
        return true;
    }
    return CBaseDialog::OnKeyUpHook(vk);
}

HBITMAP CQuickSettingDlg::CreateSnapshot() { return RenderClientSnapshot(&panel, &bar, nullptr); }

void CQuickSettingDlg::Relayout() {
    // Before BuildPanel has run there is no panel and windowHeight is still 0, so an early call is
    // dropped.
    if (!m_hWnd || !panel.m_hWnd) return;
    // The shell has just sized the window to the work area: it takes its own height again.
    RECT screen;
    GetScreenRect(&screen);
    int width = screen.right - screen.left;
    int height = windowHeight;
    // Only the width and position follow the screen. With a screen bottom of 240 and a window
    // height of 125 the top lands at 115.
    MoveWindow(0, screen.bottom - height, width, height, FALSE);
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    panel.Move(0, 0, width, height - barHeight);
    panel.SetItemsWidth(width);
    bar.Move(0, height - barHeight, width, barHeight);
    bar.SetBarWidth(width);
    panel.Invalidate(TRUE);
    bar.Invalidate(TRUE);
}

// ---- Launcher ----------------------------------------------------------------------

int ShowQuickSettingDlg(CReaderEngine* engine, CWnd* parent) {
    if (!engine || !engine->HasDocument()) return IDCANCEL;
    CQuickSettingDlg page(parent);
    page.SetOwnerView(engine);
    // The panel always slides in and out, whatever the window transitions are.
    page.enterFX = FXRecord(kTransitionSlideIn, IsLargeScreen());
    page.leaveFX = FXRecord(kTransitionSlideOut, IsLargeScreen());
    return static_cast<int>(page.DoModal());
}
