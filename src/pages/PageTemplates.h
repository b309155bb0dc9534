#pragma once
// The dialog frames (templates by id) of the pages: rows of resources/DialogFrames.cpp.

enum PageTemplate : unsigned {
    kAboutPageTemplate = 204,
    kReadHistoryTemplate = 210,
    // The empty full-screen frame the splash page, the main menu, the hubs, the file
    // browser and the archive entry list share (IDD_WELCOME).
    kSharedPageTemplate = 211,
};
