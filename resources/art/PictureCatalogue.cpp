/*
 * Holds the table of built-in pictures and finds entries by id, or by art, look and screen size.
 * The hand-written rows and the list icons, which are generated by a rule, are joined into one
 * vector on first use; it does not change afterwards, so the pointers and references handed out
 * stay valid while the program runs. The lists of strip squares stand beside the table, and the
 * strip widths in the rows (19 and 4 squares) have to agree with their lengths. Ids must stay
 * unique across rows and icons, because a search by id stops at the first match.
 */
#include "art/PictureCatalogue.h"

#include "engine/ReaderFunction.h"

namespace art {

namespace {

// Short names keep each table row on one line. The small screen set is Sm because S already stands
// for the shared look.
constexpr Look M = Look::Modern, C = Look::Classic, S = Look::Shared;
constexpr ScreenSet L = ScreenSet::Large, Sm = ScreenSet::Small, Both = ScreenSet::Both;
// Values for the transparent field: T where the picture has transparency, O where it is opaque.
constexpr bool T = true, O = false;

// Sizes follow the places the pictures are drawn: rows of 76/38 pixels (switches and
// choice marks at their natural size), tracks of 22/11, title rows of 44/22, button bars
// of 50/25, reading bars of 38/19 and 58/29, toolbar squares of 48/24, list icons of 48/24.
// The list icons follow the table.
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

    {90, Art::PageTint, S, Both, 240, 320, kStretch, O, {}, "page tint"},
};

// The order the styles cut the strips in.
const std::vector<int> kToolbarSquares = {
    kFnBookmarks,  kFnSearch,      kFnExit,        kFnQuickSettings, kFnAddBookmark,      kFnPreviousFile,
    kFnNextFile,   kFnMainMenu,    kFnAutoPlay,    kFnQuickLocate,   kFnOpenBook,         kFnRecentBooks,
    kFnChapters,   kFnLoadTheme,   kFnShowDesktop, kFnNextChapter,   kFnPreviousChapter,  kFnNavigateToNext,
    kFnNavigateToPrevious};
// An entry's index is its square's place in the strip. The rows above give these strips a width of
// 4 * 48 or 4 * 24, so a fifth function also needs wider rows.
const std::vector<int> kPictureToolbarSquares = {kFnZoomIn, kFnZoomOut, kFnRotatePictureLeft, kFnRotatePictureRight};

// The list icons: each in four pictures, modern large at its id, small at id + 100,
// classic at id + 1000 and id + 1100, all square and transparent.
struct ListIcon {
    // The base id. An icon with base 160 also claims 260, 1160 and 1260, so no row of kPictures
    // may use those numbers.
    int id;
    Art art;
    const char* name;
};
// Sixteen icons become 64 catalogue entries. The base ids skip 170, so an id cannot be worked out
// from an icon's position here.
const ListIcon kListIcons[] = {
    {160, Art::FolderIcon, "folder"}, {161, Art::TxtIcon, "TXT"},      {162, Art::UmdIcon, "UMD"},
    {163, Art::ChmIcon, "CHM"},       {164, Art::HtmlIcon, "HTML"},    {165, Art::ZipIcon, "ZIP"},
    {166, Art::PdfIcon, "PDF"},       {167, Art::PdbIcon, "PDB"},      {168, Art::PictureIcon, "picture"},
    {169, Art::BookmarkIcon, "bookmark"}, {171, Art::ThemeIcon, "theme"}, {172, Art::FontIcon, "font"},
    {173, Art::EpubIcon, "EPUB"},     {174, Art::Fb2Icon, "FB2"},      {175, Art::RarIcon, "RAR"},
    {176, Art::ParentFolderIcon, "parent folder"},
};

// Appends the generated icon entries to the hand-written rows. Catalogue calls it once and keeps
// the result.
std::vector<PictureSpec> AllPictures() {
    // kPictures is const, so the icons go into a copy. The rows keep their places at the front,
    // which is also the order a search meets them in.
    std::vector<PictureSpec> all = kPictures;
    // Each icon yields modern large, modern small, classic large and classic small, in that order.
    for (const ListIcon& icon : kListIcons)
        for (int look = 0; look < 2; ++look)
            for (int small = 0; small < 2; ++small) {
                int side = small ? 24 : 48;
                // For the TXT icon with look 1 and small 1 the id is 161 + 1000 + 100 = 1261, a
                // classic 24 by 24 picture for small screens. The centre is left at zeros because
                // kStretch does not use it.
                all.push_back(PictureSpec{icon.id + 1000 * look + 100 * small, icon.art, look ? C : M, small ? Sm : L, side, side,
                                          kStretch, T, {}, icon.name});
            }
    return all;
}

// The local static is built on the first call and only once, even if several threads arrive
// together. That first call has to come after kPictures and kListIcons are initialised, so not
// from the initialiser of a global in another file.
const std::vector<PictureSpec>& Catalogue() {
    static const std::vector<PictureSpec> all = AllPictures();
    return all;
}

// Both has to be tested first: the comparison after it treats whatever is not Large as small, and
// would turn Both away on a large screen.
bool Fits(const PictureSpec& p, bool largeScreen) {
    return p.set == ScreenSet::Both || (p.set == ScreenSet::Large) == largeScreen;
}

}  // namespace

// Follows from the square count, so a new kind of strip needs a case in Squares and nothing here.
bool PictureSpec::IsStrip() const { return Squares() > 0; }

// Takes the count from the square lists, not from width / height, so the normal and pressed strips
// of a toolbar, at either size, report the same number.
int PictureSpec::Squares() const {
    switch (art) {
    case Art::ToolbarIcons:
    case Art::ToolbarPressedIcons:
        return static_cast<int>(kToolbarSquares.size());
    case Art::PictureToolbarIcons:
    case Art::PictureToolbarPressedIcons:
        return static_cast<int>(kPictureToolbarSquares.size());
    // Zero is what tells IsStrip that the picture is not a strip.
    default:
        return 0;
    }
}

const std::vector<PictureSpec>& Pictures() { return Catalogue(); }

// Walks the catalogue from the front. The result points into the shared vector, so the caller must
// not delete it.
const PictureSpec* FindPicture(int id) {
    for (const PictureSpec& p : Catalogue())
        if (p.id == id) return &p;
    // An id that no entry has, such as 170, ends here, so callers have to check for null.
    return nullptr;
}

// One pass looks for the style's own picture and remembers a shared one on the way. The classic
// caption bar shows both outcomes: on a large screen its own entry 1102 fits and is returned,
// while on a small screen 1102 is passed over and the shared 102 is the answer.
const PictureSpec* PictureFor(Art art, Look look, bool largeScreen) {
    const PictureSpec* shared = nullptr;
    for (const PictureSpec& p : Catalogue()) {
        if (p.art != art || !Fits(p, largeScreen)) continue;
        // The style's own picture ends the search at once, even when a shared one was met earlier,
        // as 102 is before 1102.
        if (p.look == look) return &p;
        // Only noted, not returned, because the style's own entry may still follow further down
        // the table.
        if (p.look == Look::Shared) shared = &p;
    }
    // Still null when neither an own nor a shared entry fits the screen.
    return shared;
}

// Returns the same list that Squares counts, so an index below Squares() is valid here for a
// toolbar strip.
const std::vector<int>& ToolbarSquares() { return kToolbarSquares; }
const std::vector<int>& PictureToolbarSquares() { return kPictureToolbarSquares; }

}  // namespace art
