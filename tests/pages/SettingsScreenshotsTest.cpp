// Every settings hub and page on the two screen sizes, saved to be looked at, and each
// drawn with its rows in (not a blank page).

#include <gtest/gtest.h>

#include <set>

#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"

namespace {

// Opens each page once per screen size, saves a picture of it and counts the colours on the screen
// while it is still up. A page name is paired with its launcher, so covering another page takes
// one more entry in the table.
struct ShotCase {
    const char* name;
    int (*show)(CReaderEngine*, CWnd*);
};

const ShotCase kPages[] = {
    {"AppSetting", ShowAppSettingDlg},
    {"TxtSetting", ShowTxtSettingDlg},
    {"PicSetting", ShowPicSettingDlg},
    {"AppGlobSetting", ShowAppGlobSettingDlg},
    {"AppStyleSetting", ShowAppStyleSettingDlg},
    {"AppWorkAreaSetting", ShowAppWorkAreaSettingDlg},
    {"AutoSave", ShowAutoSaveDlg},
    {"AutoScrollSetting", ShowAutoScrollSettingDlg},
    {"ReadSetting", ShowReadSettingDlg},
    {"TypesetSetting", ShowTypesetSettingDlg},
    {"TxtGestureSetting", ShowTxtGestureSettingDlg},
    {"PicNormalSetting", ShowPicNormalSettingDlg},
    {"SlidePlaySetting", ShowSlidePlaySettingDlg},
    {"AppM8GlobSetting", ShowAppM8GlobSettingDlg},
};

// How many colours the screen shows: a blank or one-colour page shows few.
int CountScreenColours() {
    std::set<uint32_t> colours;
    // Every third pixel both ways is enough and keeps it quick: 160 by 214 samples on a 480x640
    // screen. The mask drops the top byte, so that it cannot make equal colours look different.
    for (int y = 0; y < GetSystemMetrics(SM_CYSCREEN); y += 3) {
        for (int x = 0; x < GetSystemMetrics(SM_CXSCREEN); x += 3) colours.insert(ScreenBuffer::Instance().Row(y)[x] & 0xFFFFFF);
    }
    return int(colours.size());
}

std::string PageShotPath(const std::string& name) {
    std::string dir = std::string(QM_BINARY_DIR) + "/pages-screenshots";
    // The result is ignored because the folder is already there after the first picture.
    CreateDirectoryW(HostPathToDevice(dir).c_str(), nullptr);
    return dir + "/" + name + ".png";
}

class SettingsScreenshots : public qmtest::PageTest, public ::testing::WithParamInterface<int> {};

TEST_P(SettingsScreenshots, EveryPageShowsItsRows) {
    int width = GetParam() == 0 ? 480 : 240;
    int height = GetParam() == 0 ? 640 : 320;
    qmtest::UseScreenAndStyle(width, height);
    for (const ShotCase& page : kPages) {
        // Gives names such as AppSetting-480x640.png, so the two sizes do not overwrite each
        // other.
        std::string path = PageShotPath(std::string(page.name) + "-" + std::to_string(width) + "x" +
                                        std::to_string(height));
        int colours = 0;
        Play("wait 10\nshot " + path + "\n");
        Then([&] { colours = CountScreenColours(); });
        // Comes after the count, because closing the page would change what is on the screen; it
        // also lets the launcher return.
        Play("key ESCAPE\n");
        page.show(&engine, nullptr);
        EXPECT_GT(colours, 2) << page.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsScreenshots, ::testing::Values(0, 1));

}  // namespace
