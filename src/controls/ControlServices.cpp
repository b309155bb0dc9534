/*
 * Puts this layer's menus and please-wait window into the engine's table, through which the engine
 * can call them.
 */
#include "controls/ControlServices.h"

#include "controls/FeedbackWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/EngineServices.h"

void FillControlServices(EngineServices& services) {
    services.ShowDayNightMenu = ShowDayNightMenu;
    services.ShowEndOfBookMenu = ShowEndOfBookMenu;
    // The table's entry takes two arguments, so the last two are fixed at null here.
    services.ShowPopupMenu = [](const std::vector<PopupMenuItem>& rows, int defaultIndex) {
        return ShowPopupMenu(rows, defaultIndex, nullptr, nullptr);
    };
    services.CreateFeedbackWnd = CreateFeedbackWnd;
    services.CloseCurrentFeedbackWnd = CloseCurrentFeedbackWnd;
}
