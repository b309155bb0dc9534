#include "art/PictureCatalogue.h"

#include "engine/ReaderFunction.h"

namespace art {

namespace {

constexpr Look M = Look::Modern, C = Look::Classic, S = Look::Shared;
constexpr ScreenSet L = ScreenSet::Large, Sm = ScreenSet::Small, Both = ScreenSet::Both;
constexpr bool T = true, O = false;

// Sizes follow the places the pictures are drawn: rows of 76/38 pixels (switches and
// choice marks at their natural size), tracks of 22/11, title rows of 44/22, button bars
// of 50/25, reading bars of 38/19 and 58/29, toolbar squares of 48/24, list icons of 48/24.
const std::vector<PictureSpec> kPictures = {
    {100, Art::SwitchOn, M, L, 80, 40, kStretch, T, {}, "switch on"},
    {200, Art::SwitchOn, M, Sm, 40, 20, kStretch, T, {}, "switch on"},
    {101, Art::SwitchOff, M, L, 80, 40, kStretch, T, {}, "switch off"},
    {201, Art::SwitchOff, M, Sm, 40, 20, kStretch, T, {}, "switch off"},
    {102, Art::CaptionBar, S, Both, 32, 44, kTile, O, {}, "caption bar"},
    {103, Art::ProgressBack, S, L, 23, 20, kNineGridStretched, T, {9, 9, 14, 11}, "progress back"},
    {203, Art::ProgressBack, S, Sm, 13, 10, kNineGridStretched, T, {4, 4, 9, 6}, "progress back"},
    {104, Art::ProgressFront, S, L, 23, 20, kNineGridStretched, T, {9, 9, 14, 11}, "progress front"},
    {204, Art::ProgressFront, S, Sm, 13, 10, kNineGridStretched, T, {4, 4, 9, 6}, "progress front"},
    {106, Art::TextToolbar, M, Both, 32, 56, kTile, O, {}, "button bar"},
    {107, Art::TextToolbarHighlight, S, Both, 32, 56, kTile, O, {}, "button bar pressed"},
    {108, Art::OptionButton, M, L, 36, 36, kStretch, T, {}, "choice mark"},
    {208, Art::OptionButton, M, Sm, 18, 18, kStretch, T, {}, "choice mark"},
    {109, Art::ListHighlight, M, Both, 16, 80, kStretch, O, {}, "list highlight"},
    {110, Art::EditBox, S, Both, 408, 33, kNineGridFrame, T, {5, 5, 403, 28}, "edit box"},
    {120, Art::MessageBox, S, Both, 157, 147, kNineGridTiled, T, {20, 16, 137, 131}, "message box"},
    {121, Art::PreviewFrame, S, Both, 203, 200, kNineGridFrame, T, {12, 11, 191, 189}, "preview frame"},
    {122, Art::PopupMenu, M, Both, 32, 32, kTile, T, {}, "pop-up menu"},
    {126, Art::PopupMenuHead, M, Both, 718, 24, kNineGridTiled, T, {13, 12, 705, 16}, "pop-up menu head"},
    {125, Art::PopupBlueButton, M, Both, 27, 67, kNineGridStretched, T, {12, 9, 15, 58}, "pop-up blue button"},
    {123, Art::PopupBlackButton, M, Both, 27, 67, kNineGridStretched, T, {12, 9, 15, 58}, "pop-up black button"},
    {124, Art::PopupGreenButton, M, Both, 27, 67, kNineGridStretched, T, {12, 9, 15, 58}, "pop-up green button"},
    {129, Art::Welcome, M, L, 480, 640, kStretch, O, {}, "welcome"},
    {229, Art::Welcome, M, Sm, 240, 320, kStretch, O, {}, "welcome"},
    {140, Art::TaskBar, M, Both, 21, 44, kNineGridStretched, T, {9, 9, 12, 35}, "reading caption bar"},
    {141, Art::TaskBarHighlight, S, Both, 21, 44, kNineGridStretched, T, {9, 9, 12, 35}, "reading caption pressed"},
    {150, Art::ReaderToolbar, M, Both, 16, 58, kStretch, O, {}, "reading toolbar"},
    {151, Art::ToolbarSeparator, M, Both, 2, 58, kStretch, T, {}, "toolbar separator"},
    {152, Art::ToolbarIcons, M, L, 19 * 48, 48, kStretch, T, {}, "toolbar icons"},
    {252, Art::ToolbarIcons, M, Sm, 19 * 24, 24, kStretch, T, {}, "toolbar icons"},
    {153, Art::ToolbarPressedIcons, S, L, 19 * 48, 48, kStretch, T, {}, "toolbar icons pressed"},
    {253, Art::ToolbarPressedIcons, S, Sm, 19 * 24, 24, kStretch, T, {}, "toolbar icons pressed"},
    {154, Art::PictureToolbarIcons, M, L, 4 * 48, 48, kStretch, T, {}, "picture toolbar icons"},
    {254, Art::PictureToolbarIcons, M, Sm, 4 * 24, 24, kStretch, T, {}, "picture toolbar icons"},
    {155, Art::PictureToolbarPressedIcons, S, L, 4 * 48, 48, kStretch, T, {}, "picture toolbar icons pressed"},
    {255, Art::PictureToolbarPressedIcons, S, Sm, 4 * 24, 24, kStretch, T, {}, "picture toolbar icons pressed"},
    {160, Art::FolderIcon, M, L, 48, 48, kStretch, T, {}, "folder"},
    {260, Art::FolderIcon, M, Sm, 24, 24, kStretch, T, {}, "folder"},
    {161, Art::TxtIcon, M, L, 48, 48, kStretch, T, {}, "TXT"},
    {261, Art::TxtIcon, M, Sm, 24, 24, kStretch, T, {}, "TXT"},
    {162, Art::UmdIcon, M, L, 48, 48, kStretch, T, {}, "UMD"},
    {262, Art::UmdIcon, M, Sm, 24, 24, kStretch, T, {}, "UMD"},
    {163, Art::ChmIcon, M, L, 48, 48, kStretch, T, {}, "CHM"},
    {263, Art::ChmIcon, M, Sm, 24, 24, kStretch, T, {}, "CHM"},
    {164, Art::HtmlIcon, M, L, 48, 48, kStretch, T, {}, "HTML"},
    {264, Art::HtmlIcon, M, Sm, 24, 24, kStretch, T, {}, "HTML"},
    {165, Art::ZipIcon, M, L, 48, 48, kStretch, T, {}, "ZIP"},
    {265, Art::ZipIcon, M, Sm, 24, 24, kStretch, T, {}, "ZIP"},
    {166, Art::PdfIcon, M, L, 48, 48, kStretch, T, {}, "PDF"},
    {266, Art::PdfIcon, M, Sm, 24, 24, kStretch, T, {}, "PDF"},
    {167, Art::PdbIcon, M, L, 48, 48, kStretch, T, {}, "PDB"},
    {267, Art::PdbIcon, M, Sm, 24, 24, kStretch, T, {}, "PDB"},
    {168, Art::PictureIcon, M, L, 48, 48, kStretch, T, {}, "picture"},
    {268, Art::PictureIcon, M, Sm, 24, 24, kStretch, T, {}, "picture"},
    {169, Art::BookmarkIcon, M, L, 48, 48, kStretch, T, {}, "bookmark"},
    {269, Art::BookmarkIcon, M, Sm, 24, 24, kStretch, T, {}, "bookmark"},
    {171, Art::ThemeIcon, M, L, 48, 48, kStretch, T, {}, "theme"},
    {271, Art::ThemeIcon, M, Sm, 24, 24, kStretch, T, {}, "theme"},
    {172, Art::FontIcon, M, L, 48, 48, kStretch, T, {}, "font"},
    {272, Art::FontIcon, M, Sm, 24, 24, kStretch, T, {}, "font"},
    {173, Art::EpubIcon, M, L, 48, 48, kStretch, T, {}, "EPUB"},
    {273, Art::EpubIcon, M, Sm, 24, 24, kStretch, T, {}, "EPUB"},
    {174, Art::Fb2Icon, M, L, 48, 48, kStretch, T, {}, "FB2"},
    {274, Art::Fb2Icon, M, Sm, 24, 24, kStretch, T, {}, "FB2"},
    {175, Art::RarIcon, M, L, 48, 48, kStretch, T, {}, "RAR"},
    {275, Art::RarIcon, M, Sm, 24, 24, kStretch, T, {}, "RAR"},
    {176, Art::ParentFolderIcon, M, L, 48, 48, kStretch, T, {}, "parent folder"},
    {276, Art::ParentFolderIcon, M, Sm, 24, 24, kStretch, T, {}, "parent folder"},

    {1100, Art::SwitchOn, C, L, 80, 40, kStretch, T, {}, "switch on"},
    {1200, Art::SwitchOn, C, Sm, 40, 20, kStretch, T, {}, "switch on"},
    {1101, Art::SwitchOff, C, L, 80, 40, kStretch, T, {}, "switch off"},
    {1201, Art::SwitchOff, C, Sm, 40, 20, kStretch, T, {}, "switch off"},
    {1102, Art::CaptionBar, C, L, 32, 44, kStretch, O, {}, "caption bar"},
    {1106, Art::TextToolbar, C, Both, 32, 56, kTile, O, {}, "button bar"},
    {1108, Art::OptionButton, C, L, 36, 36, kStretch, T, {}, "choice mark"},
    {1208, Art::OptionButton, C, Sm, 18, 18, kStretch, T, {}, "choice mark"},
    {1109, Art::ListHighlight, C, Both, 16, 80, kStretch, O, {}, "list highlight"},
    {1122, Art::PopupMenu, C, Both, 32, 32, kTile, T, {}, "pop-up menu"},
    {1126, Art::PopupMenuHead, C, Both, 718, 24, kNineGridTiled, T, {13, 12, 705, 16}, "pop-up menu head"},
    {1125, Art::PopupBlueButton, C, Both, 29, 67, kNineGridStretched, T, {12, 12, 17, 55}, "pop-up blue button"},
    {1123, Art::PopupBlackButton, C, Both, 29, 67, kNineGridStretched, T, {12, 12, 17, 55}, "pop-up black button"},
    {1124, Art::PopupGreenButton, C, Both, 29, 67, kNineGridStretched, T, {12, 12, 17, 55}, "pop-up green button"},
    {1129, Art::Welcome, C, L, 480, 640, kStretch, O, {}, "welcome"},
    {1229, Art::Welcome, C, Sm, 240, 320, kStretch, O, {}, "welcome"},
    {1140, Art::TaskBar, C, Both, 720, 40, kNineGridStretched, O, {0, 0, 719, 39}, "reading caption bar"},
    {1150, Art::ReaderToolbar, C, Both, 32, 58, kTile, O, {}, "reading toolbar"},
    {1152, Art::ToolbarIcons, C, L, 19 * 48, 48, kStretch, T, {}, "toolbar icons"},
    {1252, Art::ToolbarIcons, C, Sm, 19 * 24, 24, kStretch, T, {}, "toolbar icons"},
    {1154, Art::PictureToolbarIcons, C, L, 4 * 48, 48, kStretch, T, {}, "picture toolbar icons"},
    {1254, Art::PictureToolbarIcons, C, Sm, 4 * 24, 24, kStretch, T, {}, "picture toolbar icons"},
    {1160, Art::FolderIcon, C, L, 48, 48, kStretch, T, {}, "folder"},
    {1260, Art::FolderIcon, C, Sm, 24, 24, kStretch, T, {}, "folder"},
    {1161, Art::TxtIcon, C, L, 48, 48, kStretch, T, {}, "TXT"},
    {1261, Art::TxtIcon, C, Sm, 24, 24, kStretch, T, {}, "TXT"},
    {1162, Art::UmdIcon, C, L, 48, 48, kStretch, T, {}, "UMD"},
    {1262, Art::UmdIcon, C, Sm, 24, 24, kStretch, T, {}, "UMD"},
    {1163, Art::ChmIcon, C, L, 48, 48, kStretch, T, {}, "CHM"},
    {1263, Art::ChmIcon, C, Sm, 24, 24, kStretch, T, {}, "CHM"},
    {1164, Art::HtmlIcon, C, L, 48, 48, kStretch, T, {}, "HTML"},
    {1264, Art::HtmlIcon, C, Sm, 24, 24, kStretch, T, {}, "HTML"},
    {1165, Art::ZipIcon, C, L, 48, 48, kStretch, T, {}, "ZIP"},
    {1265, Art::ZipIcon, C, Sm, 24, 24, kStretch, T, {}, "ZIP"},
    {1166, Art::PdfIcon, C, L, 48, 48, kStretch, T, {}, "PDF"},
    {1266, Art::PdfIcon, C, Sm, 24, 24, kStretch, T, {}, "PDF"},
    {1167, Art::PdbIcon, C, L, 48, 48, kStretch, T, {}, "PDB"},
    {1267, Art::PdbIcon, C, Sm, 24, 24, kStretch, T, {}, "PDB"},
    {1168, Art::PictureIcon, C, L, 48, 48, kStretch, T, {}, "picture"},
    {1268, Art::PictureIcon, C, Sm, 24, 24, kStretch, T, {}, "picture"},
    {1169, Art::BookmarkIcon, C, L, 48, 48, kStretch, T, {}, "bookmark"},
    {1269, Art::BookmarkIcon, C, Sm, 24, 24, kStretch, T, {}, "bookmark"},
    {1171, Art::ThemeIcon, C, L, 48, 48, kStretch, T, {}, "theme"},
    {1271, Art::ThemeIcon, C, Sm, 24, 24, kStretch, T, {}, "theme"},
    {1172, Art::FontIcon, C, L, 48, 48, kStretch, T, {}, "font"},
    {1272, Art::FontIcon, C, Sm, 24, 24, kStretch, T, {}, "font"},
    {1173, Art::EpubIcon, C, L, 48, 48, kStretch, T, {}, "EPUB"},
    {1273, Art::EpubIcon, C, Sm, 24, 24, kStretch, T, {}, "EPUB"},
    {1174, Art::Fb2Icon, C, L, 48, 48, kStretch, T, {}, "FB2"},
    {1274, Art::Fb2Icon, C, Sm, 24, 24, kStretch, T, {}, "FB2"},
    {1175, Art::RarIcon, C, L, 48, 48, kStretch, T, {}, "RAR"},
    {1275, Art::RarIcon, C, Sm, 24, 24, kStretch, T, {}, "RAR"},
    {1176, Art::ParentFolderIcon, C, L, 48, 48, kStretch, T, {}, "parent folder"},
    {1276, Art::ParentFolderIcon, C, Sm, 24, 24, kStretch, T, {}, "parent folder"},

    {90, Art::PageTint, S, Both, 240, 320, kStretch, O, {}, "page tint"},
};

// The order the styles cut the strips in.
const std::vector<int> kToolbarSquares = {
    kFnBookmarks,  kFnSearch,      kFnExit,        kFnQuickSettings, kFnAddBookmark,      kFnPreviousFile,
    kFnNextFile,   kFnMainMenu,    kFnAutoPlay,    kFnQuickLocate,   kFnOpenBook,         kFnRecentBooks,
    kFnChapters,   kFnLoadTheme,   kFnShowDesktop, kFnNextChapter,   kFnPreviousChapter,  kFnNavigateToNext,
    kFnNavigateToPrevious};
const std::vector<int> kPictureToolbarSquares = {kFnZoomIn, kFnZoomOut, kFnRotatePictureLeft, kFnRotatePictureRight};

bool Fits(const PictureSpec& p, bool largeScreen) {
    return p.set == ScreenSet::Both || (p.set == ScreenSet::Large) == largeScreen;
}

}  // namespace

bool PictureSpec::IsStrip() const { return Squares() > 0; }

int PictureSpec::Squares() const {
    switch (art) {
    case Art::ToolbarIcons:
    case Art::ToolbarPressedIcons:
        return static_cast<int>(kToolbarSquares.size());
    case Art::PictureToolbarIcons:
    case Art::PictureToolbarPressedIcons:
        return static_cast<int>(kPictureToolbarSquares.size());
    default:
        return 0;
    }
}

const std::vector<PictureSpec>& Pictures() { return kPictures; }

const PictureSpec* FindPicture(int id) {
    for (const PictureSpec& p : kPictures)
        if (p.id == id) return &p;
    return nullptr;
}

const PictureSpec* PictureFor(Art art, Look look, bool largeScreen) {
    const PictureSpec* shared = nullptr;
    for (const PictureSpec& p : kPictures) {
        if (p.art != art || !Fits(p, largeScreen)) continue;
        if (p.look == look) return &p;
        if (p.look == Look::Shared) shared = &p;
    }
    return shared;
}

const std::vector<int>& ToolbarSquares() { return kToolbarSquares; }
const std::vector<int>& PictureToolbarSquares() { return kPictureToolbarSquares; }

}  // namespace art
