#pragma once
// The record of everything the user can set, with the running values that live beside
// it: screen and power options, page layout, status line, transitions, auto-scroll,
// typesetting, toolbars, key maps and the text and picture styles. The engine owns one;
// settings pages edit copies and hand them back.

#include <string>
#include <vector>

#include "engine/ReaderFunction.h"
#include "graphics/FXRecord.h"
#include "graphics/RGBColour.h"
#include "graphics/TransitionType.h"
#include "platform/win/WinTypes.h"

// ---- Transitions -------------------------------------------------------------------

// The fixed name of a transition type; an empty text for any other value.
const WCHAR* GetEffectName(int type);

// The ten transition records, in their stored order.
enum AnimationIndex {
    kFxFullScreen,
    kFxNonFullScreen,
    kFxTxtPrevPage,
    kFxTxtNextPage,
    kFxPicPrevPage,
    kFxPicNextPage,
    kFxWinEnter,
    kFxWinLeave,
    kFxFileChanged,
    kFxSlidePlay,
    kAnimationCount
};

// The stored key prefix ("TxtNextPage" for "TxtNextPageFX_Type"...) and default type of
// each record.
struct AnimationInfo {
    const WCHAR* keyPrefix;
    int defaultType;
};
extern const AnimationInfo kAnimationInfo[kAnimationCount];

// The animation page addresses record i with command 100 + i.
constexpr int kFirstAnimationCommand = 100;

struct AnimationSettings {
    FXRecord records[kAnimationCount];
    bool UseSound = false;  // play the page sound when a page turns

    AnimationSettings();
    // Default type, speed and frames of every record; sleep and UseSound untouched.
    void SetDefaults(bool largeScreen);
    // The record a command 100..109 addresses, else null.
    FXRecord* GetByCommand(int command);
};

// ---- Auto-scroll -------------------------------------------------------------------

enum AutoScrollKind { kScrollOff, kScrollPixel, kScrollLine, kScrollPage, kScrollEndless, kScrollFling };

struct AutoScrollMode {
    int mode = kScrollOff;
    int interval = 0;  // ScrollWaitTime
    int speed = 0;     // ScrollSpeed

    void SetPixel(int interval, int speed);
    void SetLine(int interval);
    void SetPage(int interval);
    void SetEndless(int interval, int speed);
    void SetFling();
    void Clear();

    bool IsRunning() const { return mode != kScrollOff && mode != kScrollFling; }
    // Pixel and endless scrolling step by pixels on a fast timer.
    bool IsPixelStep() const { return mode == kScrollPixel || mode == kScrollEndless; }
    bool IsPixelOrFling() const { return mode == kScrollPixel || mode == kScrollFling; }
    bool IsOff() const { return mode == kScrollOff; }
    bool IsPixel() const { return mode == kScrollPixel; }
    bool IsLine() const { return mode == kScrollLine; }
    bool IsPage() const { return mode == kScrollPage; }
    bool IsEndless() const { return mode == kScrollEndless; }
    bool IsFling() const { return mode == kScrollFling; }
};

// ---- Styles ------------------------------------------------------------------------

enum FontQuality { kQualityDefault = 0, kQualityAntialiased = 1, kQualityClearType = 2 };

struct FontStyle {
    RGBColour colour{64, 64, 64, 0};  // a fourth byte read from a file is carried along
    int size = 16;         // pixel height
    std::u16string face;   // empty: the device context's current face
    int gap = 4;           // extra pixels between lines
    bool underline = false;
    bool italic = false;
    bool bold = false;
    bool antiFlicker = false;
    int quality = kQualityAntialiased;  // any value but 0 and 2 draws antialiased

    void SetDefaults();
    int GetCellWidth() const { return bold ? size + 1 : size; }
    int GetLinePitch() const { return size + gap; }
    void SetSize(int n);  // clamped to the range of Font_Size
    // Lowered by 40 on a very light colour, raised by 40 on a very dark one.
    RGBColour GetContrastColour() const;
    // Equal in what the text font is built from.
    bool SameFont(const FontStyle& other) const;
    // Different in what pages are typeset with.
    bool DiffersForLayout(const FontStyle& other) const;
    // Size, gap and bold packed in one number, and back.
    int GetFontCode() const;
    void SetFontCode(int code);
};

struct BackgroundStyle {
    bool enabled = true;  // the page background is painted
    bool useImage = false;
    RGBColour colour{232, 232, 232, 0};
    std::u16string image;  // path of the background picture

    void SetDefaults();         // the text page background
    void SetPictureDefaults();  // the darker background behind pictures
    void SetColour(BYTE red, BYTE green, BYTE blue, BYTE reserved);
    void SetImage(const std::u16string& path);
};

struct LayoutStyle {
    FontStyle font;
    BackgroundStyle background;
    bool night = false;  // colours are dimmed when drawn
};

// One of the eleven fixed colour schemes (1..11); other indexes change nothing.
void SetColourScheme(LayoutStyle& style, int index);

// ---- Key maps and toolbars ---------------------------------------------------------

constexpr int kKeyMapSize = 21;

// One key of a key map: its virtual key, its stored name and its default functions.
struct KeyMapKey {
    int virtualKey;
    const WCHAR* name;
    int textDefault;
    int pictureDefault;
};
extern const KeyMapKey kKeyMapKeys[kKeyMapSize];

struct KeyMap {
    int functions[kKeyMapSize];  // a reader function per key, 0 = nothing

    KeyMap() { SetTextDefaults(); }
    void SetTextDefaults();
    void SetPictureDefaults();
    // The index of a virtual key in the map, -1 when the map has no entry for it.
    static int IndexOfKey(int virtualKey);
};
bool operator==(const KeyMap& a, const KeyMap& b);

typedef std::vector<int> ToolbarList;

ToolbarList CreateDefaultTextToolbar();
void SetDefaultPictureToolbar(ToolbarList& list);
// Index of the last occurrence of a function, -1 when absent.
int ToolbarIndexOf(const ToolbarList& list, int function);
// The function at an index, 0 outside the list.
int GetToolbarItem(const ToolbarList& list, int index);
// The functions 114..127 not on the list, ascending.
ToolbarList GetUnusedFunctions(const ToolbarList& list);

// ---- Page layout and status line ---------------------------------------------------

int RectWidth(const RECT& r);
int RectHeight(const RECT& r);

struct ViewLayout {
    RECT view{0, 0, 480, 720};  // the area between the bars
    int PageVGap1 = 2;          // top margin
    int PageVGap2 = 2;          // bottom margin
    int PageHGap1 = 2;          // left margin
    int PageHGap2 = 2;          // right margin
    bool fullScreen = false;
    bool verticalText = false;
    int textAngle = 0;  // 270 exactly when verticalText

    void SetViewRect(int x, int y, int width, int height);
    void SetViewRect(const RECT& r);
    void SetTextAngle(int angle);
    void ClearTextAngle();
    // Text direction or margins differ (the view rectangle does not count).
    bool DiffersFrom(const ViewLayout& other) const;

    // The 3x3 tap grid on the view: zones 1..3, 0 outside.
    int TapZoneColumn(int x) const;
    int TapZoneRow(int y) const;
    // The grid turns with vertical text.
    void HitTestTapZone(int x, int y, int* h, int* v) const;
    bool IsInTapArea(int x, int y) const;
    // 1 right, 2 left, 3 down, 4 up between two points' zones, 0 otherwise.
    int GetDragDirection(int x1, int y1, int x2, int y2) const;
};

struct StatusInfo {
    double progress = 0;  // fraction of the book read
    WORD battery = 100;   // percent
    WORD hour = 0;
    WORD minute = 0;
    int FontSize = 12;  // status-line font height in pixels

    // Percent with one decimal, truncated.
    double GetPercent() const;
    // Something shown on the status line changed.
    bool HasChanged(const StatusInfo& other) const;
    bool OnlyFontSizeDiffers(const StatusInfo& other) const {
        return FontSize != other.FontSize && !HasChanged(other);
    }
    int GetInfoHeight() const { return FontSize + 2; }
};

// " 45.6% 09:05 [80%] "
void FormatStatusLine(const StatusInfo& info, std::u16string& out);

// ---- The record --------------------------------------------------------------------

enum ScreenModeValue { kScreenModeGravity = 1, kScreenModeUpright = 2, kScreenModeVertical = 3 };

class ReadingSettings {
public:
    ReadingSettings();

    ViewLayout& GetViewLayout() { return viewLayout; }
    const ViewLayout& GetViewLayout() const { return viewLayout; }
    LayoutStyle& GetTextStyle() { return textStyle; }
    const LayoutStyle& GetTextStyle() const { return textStyle; }

    // What the engine takes over from an edited copy; the rest stays.
    void ApplyFrom(const ReadingSettings& src);

    int ScreenMode = kScreenModeUpright;
    int orientation = 2;  // current screen orientation 1..4
    int BackLight = 128;
    bool CanSuspend = false;
    bool ShowLastRead = true;
    bool StartupIsFullScreen = false;
    int AutoSaveSeconds = 0;  // minutes, despite the name; 0 = off
    bool ShowFullScreenInfo = true;
    bool ShowM8Caption = false;
    bool EnableMP = true;
    bool PressMExit = true;
    bool PressVolFlip = true;
    int QuickSettingIndex = 1;

    ViewLayout viewLayout;
    StatusInfo statusInfo;
    AnimationSettings animation;

    AutoScrollMode autoScroll{kScrollPixel, 1, 1};  // configured
    AutoScrollMode runningScroll;                     // in progress
    int scrollCounter = 0;
    bool autoPlayPaused = false;
    bool SearchFromBegin = false;
    int SaveLastLine = 1;
    bool AutoNextFile = false;

    bool FirstLineIndent = true;
    bool SkipBlankLine = true;
    bool IsWordBreak = true;
    bool IsSmartEnter = false;

    ToolbarList textToolbar;
    KeyMap textKeyMap;
    bool GTL2RIsNavigation = true;
    bool GTT2BIsAniScroll = true;
    LayoutStyle textStyle;

    int AlignMode = 2;
    int ZoomMode = 1;
    int WaitTime = 3;  // slide-show seconds
    ToolbarList pictureToolbar;
    KeyMap pictureKeyMap;
    LayoutStyle pictureStyle;
};

// The text area inside the view, less the margins and, in full screen, the status line.
void GetTextAreaRect(const ReadingSettings& settings, RECT* out, bool ignoreInfo);
// Line length in pixels (whole cells) and the number of lines a page holds.
void GetPageMetrics(const ReadingSettings& settings, int* lineLength, int* lineCount);

// ---- Double rectangles of the picture viewport -------------------------------------

struct DRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

bool DRectContains(const DRect& outer, const DRect& inner, bool strict);
// Rounds the corner and moves the far sides with it, keeping the size.
void RoundDRect(DRect& d, RECT* r);
