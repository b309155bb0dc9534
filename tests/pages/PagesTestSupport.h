#pragma once
// What the page tests share: the program's frames and shell on a headless screen, a
// test engine over a fresh program folder that has loaded its settings (so that it
// writes the settings file) and a fresh memory card, books of each kind to open in it,
// the engine's table of pages put back after each test, commands sent to the page on
// the screen, the settings file as written, and screenshots to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "books/IniFile.h"
#include "controls/DialogTestSupport.h"
#include "controls/RangeItems.h"
#include "controls/TextItem.h"
#include "engine/EngineFixture.h"
#include "graphics/PictureBytes.h"
#include "pages/PageServices.h"
#include "pages/SettingsPage.h"
#include "platform/win/WinUser.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace qmtest {

// The kinds of book a page may find open.
enum class OpenKind { kNothing, kText, kPictures, kChm, kContainer };

inline const char* KindName(OpenKind kind) {
    switch (kind) {
        case OpenKind::kNothing: return "nothing";
        case OpenKind::kText: return "text";
        case OpenKind::kPictures: return "pictures";
        case OpenKind::kChm: return "chm";
        case OpenKind::kContainer: return "container";
    }
    return "";
}

class PageTest : public DialogTest {
protected:
    PageTest() { engine.Initialize(); }

    // The page on the screen now, while it runs.
    static CSettingsPage* Page() {
        return dynamic_cast<CSettingsPage*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    }
    // The dialog of that class on the screen now, or null.
    template <class Dialog>
    static Dialog* Current() {
        return dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    }
    static std::string ActiveClass() {
        CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
        return active ? active->GetRuntimeClass()->m_lpszClassName : "";
    }
    // Each command posted to the page on the screen and carried out before the next.
    void Commands(std::initializer_list<int> ids) {
        for (int id : ids) Play("command " + std::to_string(id) + "\nidle 0\n");
    }
    // The settings written and read back as a file.
    CIniFile SavedFile() {
        engine.SaveSettings();
        CIniFile ini;
        EXPECT_TRUE(ini.Load(folder.Device("PagewrightSet.ini").c_str()));
        return ini;
    }
    LONG Saved(const char16_t* section, const char16_t* key) {
        CIniFile ini = SavedFile();
        LONG value = -1;
        EXPECT_TRUE(ini.GetInt(section, key, value)) << "no key";
        return value;
    }
    ReadingSettings& Settings() { return engine.GetSettings(); }

    // Writes a file on the card; its device path.
    std::u16string OnCard(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(card.File(name)).parent_path());
        card.Write(name, bytes);
        std::u16string path = u"\\Storage Card\\" + Utf8ToUtf16(name);
        for (char16_t& c : path)
            if (c == u'/') c = u'\\';
        return path;
    }
    // A book of the kind, opened in the engine; its path ("" for nothing).
    std::u16string Open(OpenKind kind) {
        std::u16string path;
        FakeBookSpec spec;
        switch (kind) {
            case OpenKind::kNothing: return path;
            case OpenKind::kText:
                path = OnCard("book.txt", "");
                spec.entries = {{u"", u"正文。第二句。", {}}};
                break;
            case OpenKind::kChm:
                path = OnCard("help.chm", "");
                spec = FakeBookSpec{{{u"a.htm", u"甲。", {}}, {u"b.htm", u"乙。", {}}}, u"CHM"};
                break;
            case OpenKind::kContainer:
                path = OnCard("book.zip", "");
                spec = FakeBookSpec{{{u"ch1.txt", u"甲。", {}}, {u"ch2.txt", u"乙。", {}}}, u"ZIP"};
                break;
            case OpenKind::kPictures:
                // A picture opens as an entry of its folder.
                path = OnCard("pics/a.bmp", MakeBmp(8, 8, [](int, int) { return 0x3060C0u; }));
                OnCard("pics/b.bmp", MakeBmp(8, 8, [](int, int) { return 0xC06030u; }));
                EXPECT_TRUE(engine.OpenBookAt(path.c_str(), nullptr));
                return path;
        }
        engine.fakes[path] = spec;
        EXPECT_TRUE(engine.OpenAtSavedPosition(path.c_str()));
        return path;
    }
    // The banner of the build's program folder, in the test's program folder.
    void InstallBanner() {
        std::filesystem::copy_file(std::string(QM_BINARY_DIR) + "/src/app/Pagewright.dat",
                                   folder.Host("Pagewright.dat"));
    }
    // The screen as a PNG in the build folder, to be looked at.
    static void Shot(const std::string& name) {
        std::string dir = std::string(QM_BINARY_DIR) + "/page-screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(SaveScreenshot(dir + "/" + name + ".png"));
    }
    // A tap on a button (0 left, 1 middle, 2 right) of the bar along the screen's bottom.
    static std::string TapBarButton(int index) {
        RECT screen;
        GetScreenRect(&screen);
        int bar = GetStdHeight(kStdHeightButtonBar);
        return Tap(screen.right * (2 * index + 1) / 6, screen.bottom - bar / 2);
    }

    ScopedCodePage codePage{936};
    ProgramFolder folder;
    TempDir card;
    ScopedEnv cardEnv{"QUILLMERE_CARD", card.Path()};
    TestEngine engine;
    ScopedEngineServices services;
};

// The value text and check state of a row of the page on the screen.
struct RowState {
    std::u16string value;
    int check = -1;
    bool visible = true;
    bool enabled = true;
};

// The row of that command on the page on the screen, as it shows.
inline RowState StateOf(CSettingsPage* page, int command) {
    RowState state;
    if (CTextItem* text = page->TextRowOf(command)) {
        state.value = text->GetValueText();
        state.check = text->GetCheckState();
        state.visible = text->IsVisible();
        state.enabled = text->IsEnabled();
    } else if (CCaptionSliderItem* slider = page->SliderRowOf(command)) {
        state.value = slider->GetValueText();
        state.check = slider->GetValue();
        state.visible = slider->IsVisible();
        state.enabled = slider->IsEnabled();
    }
    return state;
}

// A page test with the program's pages and pop-ups in the engine's table and a host
// window for the engine, with a text book to open and ways to reach the page (or
// pop-up) that runs when the script comes to a step.
class ReaderPageTest : public PageTest {
protected:
    ReaderPageTest() {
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
    HostWindow host;
};

}  // namespace qmtest
