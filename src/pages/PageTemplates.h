#pragma once
// The dialog frames (templates by id) of the pages: rows of resources/DialogFrames.cpp.

enum PageTemplate : unsigned {
    // The effect editor and the function list.
    kSettingsListTemplate = 202,
    kFontSettingTemplate = 203,
    kAboutPageTemplate = 204,
    // The font list and the colour editor.
    kFontSubPageTemplate = 204,
    kToolbarSettingTemplate = 205,
    kSaveThemeTemplate = 209,
    kReadHistoryTemplate = 210,
    // The empty full-screen frame the splash page, the main menu and the hubs share
    // (IDD_WELCOME).
    kSharedPageTemplate = 211,
};
