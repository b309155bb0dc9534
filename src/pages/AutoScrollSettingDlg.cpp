/*
 * Sets the auto-scroll mode, its interval and its speed. The mode decides how the other rows look:
 * the interval's limits and its text in seconds are worked out from the current mode, and the
 * speed row appears only for modes that step by pixels. Mode rows use the mode's number as their
 * command, so the back button has a number of its own.
 */
#include "pages/AutoScrollSettingDlg.h"

#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

namespace {

constexpr int kBackCommand = 6;

const IntRange& IntervalRange(const ReadingSettings& s) { return ScrollWaitTimeRange(s.autoScroll.mode); }

std::u16string IntervalText(const ReadingSettings& s) { return ScrollIntervalText(s.autoScroll); }

bool HasSpeed(const ReadingSettings& s) { return s.autoScroll.IsPixelStep(); }

}  // namespace

// Pixel steps count in units of 5 ms on top of 20 ms, so interval 1 reads "0.025秒"; the other
// modes count in units of 50 ms, so 30 reads "1.500秒".
std::u16string ScrollIntervalText(const AutoScrollMode& scroll) {
    double seconds = scroll.IsPixelStep() ? scroll.interval * 0.005 + 0.02 : scroll.interval * 0.05;
    return FormatWide(u"%.03lf秒", seconds);
}

IMPLEMENT_DYNAMIC(CAutoScrollSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAutoScrollSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kScrollPixel, kScrollEndless, &CAutoScrollSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBackCommand, kBackCommand, &CAutoScrollSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1008, 1009, &CAutoScrollSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1016, 1016, &CAutoScrollSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAutoScrollSettingDlg::PageLayout() {
    // A mode row's command is its mode.
    static const SettingsPageLayout layout{
        kPageTemplate202,
        nullptr,
        {
            HeadingRow(u"滚屏模式"),
            ChoiceRow(u"像素滚屏", kScrollPixel, SETTING_NUMBER(autoScroll.mode), kScrollPixel),
            ChoiceRow(u"逐行滚屏", kScrollLine, SETTING_NUMBER(autoScroll.mode), kScrollLine),
            ChoiceRow(u"逐页滚屏", kScrollPage, SETTING_NUMBER(autoScroll.mode), kScrollPage),
            ChoiceRow(u"无限滚屏", kScrollEndless, SETTING_NUMBER(autoScroll.mode), kScrollEndless),
            HeadingRow(u"滚屏参数"),
            SwitchRow(u"抗闪烁处理", 1016, SETTING_FLAG(textStyle.font.antiFlicker)),
            SliderRow(u"定时", 1008, SETTING_NUMBER(autoScroll.interval), kRangeScrollWaitTime)
                .WithRangeOf(IntervalRange)
                .WithText(IntervalText),
            SliderRow(u"速度", 1009, SETTING_NUMBER(autoScroll.speed), kRangeScrollSpeedSlider).ShownWhen(HasSpeed),
        },
        {PageButton{u"返 回", kBackCommand}},
        CBaseDialog::kLockWhenRowsFit,
        1,
    };
    return layout;
}

CAutoScrollSettingDlg::CAutoScrollSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

bool CAutoScrollSettingDlg::OnOwnCommand(int command) {
    // Relies on kScrollPixel being the lowest mode and kScrollEndless the highest.
    if (command < kScrollPixel || command > kScrollEndless) return false;
    ReadingSettings* settings = Settings();
    if (!settings) return true;
    // A mode starts from its own interval and speed.
    AutoScrollMode& scroll = settings->autoScroll;
    // Tapping the mode that is already chosen runs this too and puts its interval and speed back
    // to these starting values.
    switch (command) {
    case kScrollPixel: scroll.SetPixel(1, 1); break;
    case kScrollLine: scroll.SetLine(30); break;
    case kScrollPage: scroll.SetPage(200); break;
    case kScrollEndless: scroll.SetEndless(1, 1); break;
    }
    return true;
}

bool CAutoScrollSettingDlg::OnKeyDownHook(UINT vk) {
    if (CSettingsPage::OnKeyDownHook(vk)) return true;
    if (vk != VK_ESCAPE && vk != VK_BACK) return false;
    // Posted, so the page closes after this key message is done. Returning true keeps the key from
    // further handling, where Escape would become the dialog's cancel command.
    PostMessage(WM_COMMAND, kBackCommand, 0);
    return true;
}

int ShowAutoScrollSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAutoScrollSettingDlg>(engine, parent);
}
