#pragma once
// What the page tests share: a headless run with the program's frames, a test engine
// over a fresh program folder and memory card, books of each kind to open in it, the
// engine's table of pages put back after each test, and the page shown at the moment.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/DialogTestSupport.h"
#include "engine/EngineFixture.h"
#include "graphics/PictureBytes.h"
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
    // The dialog on the screen now, while it runs.
    template <class Page>
    static Page* Current() {
        return dynamic_cast<Page*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    }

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
    // The script's screen as a PNG in the build folder, to be looked at.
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

}  // namespace qmtest
