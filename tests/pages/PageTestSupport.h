#pragma once
// What the page tests share: the program's pages and pop-ups installed in the engine's
// table, a test engine over a fresh program folder with a text book open in it, and
// ways to reach the page that runs now from a script.

#include <gtest/gtest.h>

#include <string>

#include "controls/DialogTestSupport.h"
#include "controls/TextItem.h"
#include "engine/EngineFixture.h"
#include "pages/PageServices.h"
#include "platform/win/WinUser.h"

namespace qmtest {

class PageTest : public DialogTest {
protected:
    PageTest() {
        InstallPageServices();
        engine.SetHostWindow(host.hwnd);
    }

    // A short GBK book in the program folder, opened by the engine.
    void OpenTextBook() {
        std::u16string text;
        for (int i = 0; i < 40; ++i) text += u"第" + LongToWide(i + 1) + u"段　山中岁月，书页翻动。The quick brown fox.\r\n";
        folder.Write("book.txt", IconvEncode("GBK", text));
        BookEntry at;
        ASSERT_TRUE(engine.OpenBookAt(folder.Device("book.txt").c_str(), &at));
    }

    // The page (or pop-up) that is active now, as its class; null when another runs.
    template <class Page>
    static Page* Current() {
        HWND active = ::GetActiveWindow();
        if (!active) return nullptr;
        return dynamic_cast<Page*>(CWnd::FromHandlePermanent(::GetAncestor(active, GA_ROOT)));
    }
    // Posts a command to the page that is active when the script reaches this step.
    void Post(int command) {
        Then([command] {
            HWND active = ::GetActiveWindow();
            if (active) ::PostMessageW(::GetAncestor(active, GA_ROOT), WM_COMMAND, static_cast<WPARAM>(command), 0);
        });
        Play("idle 0\n");
    }
    // Runs an action on the active page of a class, failing when another runs.
    template <class Page, class F>
    void With(F action) {
        Then([action] {
            Page* page = Current<Page>();
            ASSERT_NE(page, nullptr) << "not the page expected";
            action(*page);
        });
    }
    void Shot(const std::string& name) { Play("shot " + ShotPath(name) + "\n"); }

    ScopedEngineServices services;
    ProgramFolder folder;
    TestEngine engine;
    HostWindow host;
};

}  // namespace qmtest
