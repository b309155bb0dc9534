// A standard page opened with its enter transition and closed with its leave transition,
// and the pop-up menu sliding in and out, at 480 x 640: the whole run of the page (its
// panels made, the screen captured, the snapshot rendered, both transitions played, the
// page torn down) divided by the frames its transitions draw. The clock is virtual, so
// the pacing sleeps cost nothing. Target: the transitions' own, 250 frames a second.

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/PopMenuWnd.h"
#include "controls/RangeItems.h"
#include "controls/ScreenMetrics.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "graphics/TransitionType.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/win/Clock.h"
#include "resources/DialogFrames.h"

namespace {

constexpr double kTargetFps = 250;
constexpr int kRuns = 9;
constexpr UINT kBenchPage = 952;
const DialogFrame kFrames[] = {{kBenchPage, WS_POPUP, 0, 0, 0, 240, 320, u""}};

// A settings page of twelve rows and a button bar, built the standard way.
class CBenchPage : public CBaseDialog {
public:
    CBenchPage() : CBaseDialog(kBenchPage, nullptr) {}

    BOOL OnInitDialog() override {
        if (!BeginStandardPage(scroll, title, u"阅读设置")) return TRUE;
        for (int k = 0; k < 12; ++k) {
            if (k % 3 == 2) {
                auto row = std::make_unique<CCaptionSliderItem>();
                row->SetCaption(u"字体大小");
                row->SetRange(8, 40);
                row->SetValue(24);
                row->SetValueText(u"24");
                rows.push_back(std::move(row));
            } else {
                auto row = std::make_unique<CTextItem>();
                row->SetCaption(u"全屏阅读");
                if (k % 3) row->SetCheckState(kCheckSwitchOn);
                else row->SetValueText(u"关闭");
                rows.push_back(std::move(row));
            }
            AddStandardRow(scroll, *rows.back(), 1000 + k);
        }
        CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
        buttons.bar.SetButton(0, u"返 回", IDOK);
        buttons.bar.SetButton(2, u"操 作", kMoreMenuCommand);
        FinishStandardPage(scroll, &buttons, rows.front().get(), kLockWhenRowsFit);
        return TRUE;
    }
    HBITMAP CreateSnapshot() override { return RenderSnapshot(&scroll, &buttons, nullptr); }

    CScrollPanel scroll;
    CToolbarPanel buttons;
    CCaptionItem title;
    std::vector<std::unique_ptr<CUIItem>> rows;
};

// Plays the script of one run: once the window is up, OK (or Enter for a menu).
void Script(const char* close) {
    HeadlessBackend::Instance().Reset();
    HeadlessBackend::Instance().Play(std::string("idle 0\n") + close);
}

bool Report(const char* what, int enterType, int leaveType, double ms) {
    FXRecord in(enterType, true), out(leaveType, true);
    int frames = bench::TransitionFramesPlayed(enterType, in.frames) + bench::TransitionFramesPlayed(leaveType, out.frames);
    double perFrame = ms / frames;
    double fps = 1000.0 / perFrame;
    bool met = fps >= kTargetFps;
    std::printf("%-30s %3d %3d %6d %10.3f %10.3f %8.0f %8.0f  %s\n", what, enterType, leaveType, frames, ms, perFrame,
                fps, kTargetFps, met ? "met" : "NOT MET");
    return met;
}

}  // namespace

int main() {
    if (!bench::StartWithBuiltInPictures("opening and closing a page")) return 0;
    PlatformClock::UseVirtualTime(true);
    RegisterDialogFrames();
    AfxRegisterDialogFrames(kFrames, 1);
    SetInputSource(&HeadlessBackend::Instance());
    std::printf("%-30s %3s %3s %6s %10s %10s %8s %8s\n", "run at 480x640", "in", "out", "frames", "ms", "ms/frame",
                "fps", "target");
    struct Pair {
        int in, out;
    };
    const Pair pairs[] = {{kTransitionSlideIn, kTransitionSlideOut},
                          {kTransitionScrollLeft, kTransitionScrollRight},
                          {kTransitionZoomFadeIn, kTransitionShrinkFadeOut},
                          {kTransitionCurlIn, kTransitionCurlOut},
                          {kTransitionTurn, kTransitionPaperForward}};
    bool allMet = true;
    for (const Pair& pair : pairs) {
        double ms = bench::MedianMs(kRuns, [&] {
            Script("command 1\n");
            CBenchPage page;
            page.enterFX = FXRecord(pair.in, true);
            page.leaveFX = FXRecord(pair.out, true);
            page.DoModal();
        });
        allMet = Report("standard page, 12 rows", pair.in, pair.out, ms) && allMet;
    }
    const std::vector<PopupMenuItem> rows{{u"白天模式", kMenuRowNormal, 2},
                                          {u"夜间模式", kMenuRowNormal, 1},
                                          {u"放弃返回", kMenuRowCancel, 0}};
    double menuMs = bench::MedianMs(kRuns, [&] {
        Script("key RETURN\n");
        ShowPopupMenu(rows, 0, nullptr, nullptr);
    });
    allMet = Report("pop-up menu, 3 rows", kTransitionSlideIn, kTransitionSlideOut, menuMs) && allMet;
    SetInputSource(nullptr);
    std::printf("%s\n", allMet ? "all targets met" : "some targets NOT MET");
    return 0;
}
