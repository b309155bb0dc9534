#pragma once
// Quick settings: a panel at the bottom of the reading screen that changes the most used
// settings while the page stays in view. A carousel picks the one category whose row
// shows; every change goes to the engine at once, and "放弃修改" brings back the settings
// as they were when the panel opened.

#include <deque>
#include <string>
#include <vector>

#include "books/FileSystem.h"
#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"

// The carousel's categories (the settings' QuickSettingIndex).
enum QuickSettingCategory {
    kQuickFontName = 1,
    kQuickFontSize = 2,
    kQuickLineGap = 3,
    kQuickRotation = 4,
    kQuickTheme = 5,
    kQuickCategoryCount = 5,
};

// Commands: 100 + a category for its row (the backlight row, never shown, 106), the
// carousel's own.
enum QuickSettingCommand {
    kQuickRowCommandBase = 100,
    kQuickCarouselCommand = 1029,
};

class CQuickSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CQuickSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate211;

    explicit CQuickSettingDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void PlayLeaveEffect() override { PlayLeaveEffectAndRelease(); }
    void Relayout() override;
    bool OnKeyUpHook(UINT vk) override;

    // What the panel offers and shows (for tests and the e2e run).
    const std::vector<FileEntry>& GetThemes() const { return themes; }
    const std::deque<std::u16string>& GetFontNames() const { return fontNames; }
    int GetCategory() { return carousel.GetValue(); }
    CArrowChoiceItem& GetCarousel() { return carousel; }
    const std::u16string& GetValueCaption() const { return valueText; }
    const std::u16string& GetTitleText() const { return titleText; }
    // The row of a category (1..5) or the backlight row (6).
    CRangeItem* GetRow(int category);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnQuickCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    void ListThemes();
    void ListFonts();
    void BuildPanel();
    void Refresh();
    bool IsTextMode();
    std::u16string ThemeFilePath(int index);
    // The text style given to the engine, its whole view to be repainted.
    void ApplyFont(const FontStyle& font);

    std::vector<FileEntry> themes;
    std::deque<std::u16string> fontNames;
    ReadingSettings restorePoint;
    int currentFont = 0;
    CScrollPanel panel;
    CCaptionItem title;
    CArrowChoiceItem carousel;
    CCaptionItem valueCaption;
    CSliderItem backlight;
    CArrowChoiceItem fontChoice;
    CSliderItem fontSize;
    CSliderItem lineGap;
    CArrowChoiceItem rotation;
    CArrowChoiceItem themeChoice;
    CToolbarPanel bar;
    std::u16string titleText;
    std::u16string valueText;
    int windowHeight = 0;  // the panel and its bar
};

// "%ld 像素" of a number of pixels.
std::u16string PixelsText(int pixels);
