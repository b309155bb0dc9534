// The scroll panel at 480 x 640 with a title and 30 rows of every settings kind: the
// cost of one drag step (ScrollDC of the client area plus painting the rows the move
// uncovered) and of a full repaint of the panel. Targets: a drag step under 2 ms, a
// full repaint under 4 ms. Each figure is the median of many steps or repaints.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "controls/CaptionItem.h"
#include "controls/RangeItems.h"
#include "controls/ScreenMetrics.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "graphics/UIStyle.h"
#include "platform/win/Clock.h"

namespace {

constexpr double kDragTargetMs = 2.0;
constexpr double kRepaintTargetMs = 4.0;
constexpr int kRowCount = 30;
constexpr int kStepPixels = 12;  // one pen move: a quick drag on the device

struct Rows {
    CCaptionItem title;
    std::vector<std::unique_ptr<IUIItem>> rows;
};

void Fill(CScrollPanel& panel, Rows& page, int width) {
    int a = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightSettingsRow);
    page.title.SetBounds(0, 0, width, a);
    page.title.SetTitle(u"阅读设置");
    panel.AddItem(&page.title);
    for (int k = 0; k < kRowCount; ++k) {
        std::unique_ptr<IUIItem> item;
        switch (k % 4) {
        case 0: {
            auto row = std::make_unique<CTextItem>();
            row->SetCaption(u"自动翻页");
            row->SetValueText(u"关闭");
            item = std::move(row);
            break;
        }
        case 1: {
            auto row = std::make_unique<CTextItem>();
            row->SetCaption(u"全屏阅读");
            row->SetCheckState(k % 8 == 1 ? kCheckSwitchOn : kCheckSwitchOff);
            row->ShowArrow(false);
            item = std::move(row);
            break;
        }
        case 2: {
            auto row = std::make_unique<CCaptionSliderItem>();
            row->SetCaption(u"大小");
            row->SetRange(8, 40);
            row->SetValue(24);
            row->SetValueText(u"24");
            item = std::move(row);
            break;
        }
        default: {
            auto row = std::make_unique<CArrowChoiceItem>();
            row->SetRange(0, 2);
            row->SetText(u"现代界面风格");
            item = std::move(row);
            break;
        }
        }
        item->SetBounds(0, a + k * b, width, b);
        item->SetCommand(1000 + k);
        panel.AddItem(item.get());
        page.rows.push_back(std::move(item));
    }
}

}  // namespace

int main() {
    if (!bench::StartWithBuiltInPictures("scroll panel")) return 1;
    CWnd page;
    page.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
    CScrollPanel panel;
    int height = 640 - GetStdHeight(kStdHeightButtonBar);
    panel.Create(RECT{0, 0, 480, height}, CScrollPanel::kControlId, &page);
    Rows rows;
    Fill(panel, rows, 480);
    panel.UpdateWindow();

    // Full repaints, every picture already loaded by the first.
    double repaint = bench::MedianMs(41, [&] {
        panel.Invalidate(FALSE);
        panel.UpdateWindow();
    });

    // Drag steps up and down the content, inside its range so that no bounce runs.
    int maxOffset = 0;
    panel.GetScrollRange(&maxOffset, nullptr);
    int steps = 0;
    double drag = bench::MedianDragStepMs(panel, kStepPixels, &steps);

    bool dragMet = drag < kDragTargetMs, repaintMet = repaint < kRepaintTargetMs;
    std::printf("scroll panel drag step at 480x640, %d rows, %d px per step (%d steps, largest offset %d): %.3f ms "
                "(target < %.0f ms): %s\n",
                kRowCount, kStepPixels, steps, maxOffset, drag, kDragTargetMs, dragMet ? "met" : "NOT MET");
    std::printf("scroll panel full repaint at 480x640, %d rows: %.3f ms (target < %.0f ms): %s\n", kRowCount, repaint,
                kRepaintTargetMs, repaintMet ? "met" : "NOT MET");
    panel.DestroyWindow();
    page.DestroyWindow();
    return dragMet && repaintMet ? 0 : 1;
}
