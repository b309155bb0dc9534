// The pages that need an open book or a caller's record, on both screen sizes, saved to
// be looked at: quick settings over the page, the effect editor, the function list, the
// colour editor, the font list and the theme-name page.

#include <gtest/gtest.h>

#include "pages/FontDemoDlg.h"
#include "pages/FontNameListDlg.h"
#include "pages/KeyboardSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"

namespace {

class SettingsTwoScreenshots : public qmtest::ReaderPageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        width = GetParam() == 0 ? 480 : 240;
        height = GetParam() == 0 ? 640 : 320;
        qmtest::UseScreenAndStyle(width, height);
        engine.GetSettings().viewLayout.SetViewRect(RECT{0, 0, width, height});
    }
    // Shoots the page the next run shows and leaves it with Escape.
    void ShootThenLeave(const std::string& name) {
        Play("wait 10\nshot " + qmtest::ShotPath(name + "-" + std::to_string(width) + "x" + std::to_string(height)) +
             "\nkey ESCAPE\n");
    }
    int width = 0, height = 0;
};

TEST_P(SettingsTwoScreenshots, PagesWithABookOrARecord) {
    OpenTextBook();
    engine.GetSettings().QuickSettingIndex = 2;
    ShootThenLeave("quick-settings");
    EXPECT_EQ(ShowQuickSettingDlg(&engine, nullptr), IDCANCEL);

    FXRecord record(kTransitionCurlIn, width >= 480);
    ShootThenLeave("effect-editor");
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);

    int function = kFnNextPage;
    ShootThenLeave("function-list");
    ShowKeyFunListDlg(&engine, kKeyModeText, &function, nullptr);

    ReadingSettings copy = engine.GetSettings();
    copy.textStyle.background.SetColour(204, 232, 207, 0);
    CFontDemoDlg editor(nullptr);
    editor.settings = &copy;
    SetDialogOwner(&editor, &engine);
    ShootThenLeave("colour-editor");
    editor.DoModal();

    CFontNameListDlg list(nullptr);
    list.settings = &copy;
    SetDialogOwner(&list, &engine);
    ShootThenLeave("font-list");
    list.DoModal();

    std::u16string name;
    Play("text 春夜\n");
    ShootThenLeave("theme-name");
    EXPECT_EQ(ShowSaveThemeDlg(&name, &engine, nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsTwoScreenshots, ::testing::Values(0, 1));

}  // namespace
