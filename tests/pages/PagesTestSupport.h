#pragma once
// What the page tests share: the program's frames and shell on a headless screen, a
// test engine over a fresh program folder that has loaded its settings (so that it
// writes the settings file), commands sent to the page on the screen, and the settings
// file as written.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "books/IniFile.h"
#include "controls/DialogTestSupport.h"
#include "engine/EngineFixture.h"
#include "controls/RangeItems.h"
#include "controls/TextItem.h"
#include "pages/SettingsPage.h"

namespace qmtest {

class PageTest : public DialogTest {
protected:
    PageTest() { engine.Initialize(); }

    // The page on the screen now, while it runs.
    static CSettingsPage* Page() {
        return dynamic_cast<CSettingsPage*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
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

    ScopedCodePage codePage{936};
    ProgramFolder folder;
    TestEngine engine;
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

}  // namespace qmtest
