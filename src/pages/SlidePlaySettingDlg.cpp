/*
 * Describes the slide-show page as a table of one slider and one sub-page row. The base page
 * builds the rows, runs their commands and refreshes their texts; the functions here only supply
 * the wording and open the effect editor.
 */
#include "pages/SlidePlaySettingDlg.h"

#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

namespace {

constexpr int kBackCommand = 6;

std::u16string SecondsText(const ReadingSettings& s) { return FormatWide(u"%ld秒", LONG(s.WaitTime)); }

// The effect editor on the engine's own record: what it ends with is stored.
int EditSlideEffect(CReaderEngine* engine, CWnd* parent) {
    // Without an engine there is no record to edit, so the row answers like a cancelled dialog.
    if (!engine) return IDCANCEL;
    return ShowAniFXSettingDlg(engine, &engine->GetSettings().animation.records[kFxSlidePlay], parent);
}

// Reads the same record that EditSlideEffect hands to the editor, so the refresh after the editor
// closes shows the effect now stored.
std::u16string SlideEffectText(const ReadingSettings& s) {
    return GetEffectName(s.animation.records[kFxSlidePlay].type);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSlidePlaySettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CSlidePlaySettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kBackCommand, kBackCommand, &CSlidePlaySettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1008, 1009, &CSlidePlaySettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CSlidePlaySettingDlg::PageLayout() {
    // Static because the base page keeps only a reference to the layout, which must outlive the
    // page.
    static const SettingsPageLayout layout{
        kPageTemplate202,
        u"幻灯播放设置",
        {
            SliderRow(u"定时", 1008, SETTING_NUMBER(WaitTime), kRangeSlideSeconds).WithText(SecondsText),
            SubPageRow(u"特效", 1009).WithText(SlideEffectText).Opening(EditSlideEffect),
        },
        {PageButton{u"返 回", kBackCommand}},
    };
    return layout;
}

CSlidePlaySettingDlg::CSlidePlaySettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowSlidePlaySettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CSlidePlaySettingDlg>(engine, parent);
}
