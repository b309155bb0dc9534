#pragma once
// Every built-in picture the styles use: its "GIF" resource id, what it shows, which
// style and screen set it belongs to, its size, and how the styles draw it (mode,
// transparency and nine-grid centre as the element table gives them). The generator
// draws from this table; the tests and the contact sheets check and show it.

#include <vector>

namespace art {

enum class Look { Modern, Classic, Shared };
enum class ScreenSet { Large, Small, Both };

enum class Art {
    SwitchOn, SwitchOff, CaptionBar, ProgressBack, ProgressFront, TextToolbar, TextToolbarHighlight,
    OptionButton, ListHighlight, EditBox, MessageBox, PreviewFrame, PopupMenu, PopupMenuHead,
    PopupBlueButton, PopupBlackButton, PopupGreenButton, Welcome, TaskBar, TaskBarHighlight,
    ReaderToolbar, ToolbarSeparator, ToolbarIcons, ToolbarPressedIcons, PictureToolbarIcons,
    PictureToolbarPressedIcons, FolderIcon, ParentFolderIcon, TxtIcon, UmdIcon, ChmIcon, HtmlIcon,
    ZipIcon, PdfIcon, PdbIcon, PictureIcon, Fb2Icon, EpubIcon, RarIcon, ThemeIcon, FontIcon,
    BookmarkIcon, PageTint,
};

// Drawing modes of skin elements.
enum { kStretch = 0, kTile = 1, kNineGridTiled = 2, kNineGridFrame = 3, kNineGridStretched = 4 };

struct PictureSpec {
    int id;
    Art art;
    Look look;
    ScreenSet set;
    int width, height;
    int mode;
    bool transparent;
    int centre[4];  // left, top, right, bottom (nine-grid modes only)
    const char* name;

    bool IsStrip() const;
    int Squares() const;  // squares of an icon strip, 0 for other pictures
};

const std::vector<PictureSpec>& Pictures();
const PictureSpec* FindPicture(int id);
// The picture a style draws for an element at a screen set: its own, else the one both
// styles share; null when the style has none (the classic toolbar separator).
const PictureSpec* PictureFor(Art art, Look look, bool largeScreen);

// The reader function shown by each square of the reading toolbar's icon strips, and of
// the picture toolbar's.
const std::vector<int>& ToolbarSquares();
const std::vector<int>& PictureToolbarSquares();

// The banner's size (one file for every screen; the main menu stretches it to the width).
constexpr int kBannerWidth = 480;
constexpr int kBannerHeight = 96;

}  // namespace art
