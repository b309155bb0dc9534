/*
 * Supplies the default values, lookup tables and small calculations behind the settings record:
 * transition names, key and toolbar defaults, colour schemes, font codes, tap zones, the status
 * text and page geometry. A new ReadingSettings starts from its members' own defaults, and its
 * constructor then changes the picture side. Edited copies come back through ApplyFrom, which
 * takes over a chosen part and adjusts the text angle when the screen mode changed.
 * GetTextAreaRect and GetPageMetrics derive the page from view, margins, font and status line.
 * Several tables are indexed by enum values or 1-based numbers, so their row order matters.
 */
#include "engine/ReadingSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/SettingsRanges.h"
#include "platform/win/WinUser.h"

namespace {

// Indexed directly by transition type, so the order must follow that enum. A type added there
// without a name here would leave a null pointer at its place.
const WCHAR* const kEffectNames[kTransitionTypeCount] = {
    u"没 有 特 效", u"向 左 滚 动", u"向 右 滚 动", u"向 上 滚 动", u"向 下 滚 动",
    u"向 上 滑 入", u"向 下 滑 出", u"卷 页 进 入", u"卷 页 离 开", u"放 大 淡 入",
    u"缩 小 淡 出", u"旋 转 翻 页", u"纸 张 后 翻", u"纸 张 前 翻",
};

struct ColourScheme {
    RGBColour text;
    RGBColour background;
};
// Row 0 is scheme 1. The first scheme puts light text on a dark page; the others share one dark
// text colour and differ in the background.
const ColourScheme kColourSchemes[] = {
    {{166, 166, 166, 0}, {68, 68, 68, 0}},    {{64, 64, 64, 0}, {192, 192, 192, 0}},
    {{64, 64, 64, 0}, {207, 232, 204, 0}},    {{64, 64, 64, 0}, {255, 255, 255, 0}},
    {{64, 64, 64, 0}, {254, 234, 233, 0}},    {{64, 64, 64, 0}, {230, 251, 250, 0}},
    {{64, 64, 64, 0}, {226, 242, 255, 0}},    {{64, 64, 64, 0}, {224, 230, 253, 0}},
    {{64, 64, 64, 0}, {241, 226, 220, 0}},    {{64, 64, 64, 0}, {254, 235, 233, 0}},
    {{64, 64, 64, 0}, {239, 234, 234, 0}},
};
// Taken from the table, so a row added above also widens the index range SetColourScheme accepts.
constexpr int kColourSchemeCount = sizeof(kColourSchemes) / sizeof(kColourSchemes[0]);

const int kTextToolbarDefaults[] = {kFnMainMenu, kFnAutoPlay, kFnSearch, kFnQuickSettings, kFnExit};
const int kPictureToolbarDefaults[] = {kFnMainMenu, kFnAutoPlay, kFnRotatePictureLeft, kFnRotatePictureRight, kFnExit};

// The functions a list of unused ones is drawn from.
constexpr int kFirstUnusedCandidate = kFnBookmarks;
constexpr int kLastUnusedCandidate = kFnShowDesktop;

// Zone 1..3 of a span cut in thirds; 0 on or before its start and beyond its end.
int TapZoneOf(int value, int start, int end) {
    // The start itself is outside while the end still belongs to zone 3. For 0..480 a third is
    // 160: 1..160 is zone 1, 161..320 zone 2, 321..480 zone 3. Pixels lost in the division go to
    // zone 3, so 0..100 splits after 33 and 66.
    if (value <= start) return 0;
    int third = (end - start) / 3;
    if (value <= start + third) return 1;
    if (value <= start + 2 * third) return 2;
    if (value <= end) return 3;
    return 0;
}

// Swaps zones 1 and 3; the middle zone and 0 for outside stay as they are.
int Mirrored(int zone) { return zone == 1 ? 3 : zone == 3 ? 1 : zone; }

LONG RoundHalfAway(double value) { return static_cast<LONG>(std::round(value)); }

}  // namespace

// Rows must stay in the order of AnimationIndex, since records are matched to them by index. The
// prefix is part of the stored key, so changing one leaves values saved under the old key unread.
const AnimationInfo kAnimationInfo[kAnimationCount] = {
    {u"FullScreen", kTransitionNone},       {u"NonFullScreen", kTransitionNone},
    {u"TxtPrevPage", kTransitionSlideOut},  {u"TxtNextPage", kTransitionSlideIn},
    {u"PicPrevPage", kTransitionSlideOut},  {u"PicNextPage", kTransitionSlideIn},
    {u"WinEnter", kTransitionSlideIn},      {u"WinLeave", kTransitionSlideOut},
    {u"FileChanged", kTransitionTurn},      {u"SlidePlay", kTransitionScrollLeft},
};

// The soft keys arrive as F1 and F2, the volume keys as F6 and F7.
const KeyMapKey kKeyMapKeys[kKeyMapSize] = {
    {VK_UP, u"Key_Up", kFnPreviousPage, kFnPreviousPage},
    {VK_DOWN, u"Key_Down", kFnNextPage, kFnNextPage},
    {VK_LEFT, u"Key_Left", kFnMainMenu, kFnMainMenu},
    {VK_RIGHT, u"Key_Right", kFnRotateScreen, kFnRotatePictureRight},
    {VK_F1, u"Key_LeftSoft", kFnMainMenu, kFnMainMenu},
    {VK_F2, u"Key_RightSoft", kFnRotateScreen, kFnRotatePictureRight},
    {VK_RETURN, u"Key_Enter", kFnToggleFullScreen, kFnToggleFullScreen},
    {VK_BACK, u"Key_Back", kFnNone, kFnNone},
    {'0', u"Key_0", kFnNone, kFnNone},
    {'1', u"Key_1", kFnMainMenu, kFnMainMenu},
    {'2', u"Key_2", kFnOpenBook, kFnOpenBook},
    {'3', u"Key_3", kFnLoadTheme, kFnNextFitMode},
    {'4', u"Key_4", kFnNone, kFnNone},
    {'5', u"Key_5", kFnNone, kFnNone},
    {'6', u"Key_6", kFnNone, kFnNone},
    {'7', u"Key_7", kFnNone, kFnNone},
    {'8', u"Key_8", kFnNone, kFnNone},
    {'9', u"Key_9", kFnNone, kFnNone},
    {VK_SPACE, u"Key_Space", kFnNone, kFnNone},
    {VK_F6, u"Key_VolUp", kFnPreviousPage, kFnPreviousPage},
    {VK_F7, u"Key_VolDown", kFnNextPage, kFnNextPage},
};

const WCHAR* GetEffectName(int type) { return IsTransitionType(type) ? kEffectNames[type] : u""; }

// ---- AnimationSettings -------------------------------------------------------------

AnimationSettings::AnimationSettings() { SetDefaults(false); }

void AnimationSettings::SetDefaults(bool largeScreen) {
    for (int i = 0; i < kAnimationCount; ++i) {
        records[i].type = kAnimationInfo[i].defaultType;
        records[i].speed = kDefaultFxSpeed;
        records[i].frames = largeScreen ? kLargeScreenFxFrames : kSmallScreenFxFrames;
    }
}

// Command 103 gives index 3, the TxtNextPage record. The pointer leads into this object, so
// writing through it changes the settings directly.
FXRecord* AnimationSettings::GetByCommand(int command) {
    int index = command - kFirstAnimationCommand;
    return index >= 0 && index < kAnimationCount ? &records[index] : nullptr;
}

// ---- AutoScrollMode ----------------------------------------------------------------

void AutoScrollMode::SetPixel(int newInterval, int newSpeed) { *this = {kScrollPixel, newInterval, newSpeed}; }
// Assigning the whole struct also resets the speed, so none is left over from an earlier pixel or
// endless mode.
void AutoScrollMode::SetLine(int newInterval) { *this = {kScrollLine, newInterval, 0}; }
void AutoScrollMode::SetPage(int newInterval) { *this = {kScrollPage, newInterval, 0}; }
void AutoScrollMode::SetEndless(int newInterval, int newSpeed) { *this = {kScrollEndless, newInterval, newSpeed}; }
void AutoScrollMode::SetFling() { *this = {kScrollFling, 0, 0}; }
void AutoScrollMode::Clear() { *this = {kScrollOff, 0, 0}; }

// ---- Styles ------------------------------------------------------------------------

void FontStyle::SetDefaults() { *this = FontStyle(); }

void FontStyle::SetSize(int n) { size = GetSettingRange(kRangeFontSize).Clamp(n); }

RGBColour FontStyle::GetContrastColour() const {
    RGBColour c = colour;
    // All three channels must pass the limit, otherwise the colour comes back unchanged. The
    // limits of 215 and 40 keep the shift inside a byte: light channels end in 176..215 and dark
    // ones in 40..79.
    if (c.red > 215 && c.green > 215 && c.blue > 215) {
        c.red -= 40, c.green -= 40, c.blue -= 40;
    } else if (c.red < 40 && c.green < 40 && c.blue < 40) {
        c.red += 40, c.green += 40, c.blue += 40;
    }
    return c;
}

bool FontStyle::SameFont(const FontStyle& o) const {
    // Colour, gap and antiFlicker are left out: two styles that differ in those alone still count
    // as the same font.
    return size == o.size && face == o.face && italic == o.italic && quality == o.quality && bold == o.bold &&
           underline == o.underline;
}

bool FontStyle::DiffersForLayout(const FontStyle& o) const {
    // Size and bold set the cell width, size and gap the line pitch. Italic, underline, quality
    // and colour do not count as a layout change.
    return size != o.size || gap != o.gap || face != o.face || bold != o.bold;
}

// Size sits in bits 0..7, gap in bits 8..15 and bold in bit 16. Size 16 with gap 4 and bold gives
// 0x10410, or 66576.
int FontStyle::GetFontCode() const { return ((gap & 0xFF) << 8) | (size & 0xFF) | (bold ? 0x10000 : 0); }

// Size and gap come back as 0..255 and are not clamped to their setting ranges, unlike in SetSize.
// The other font fields keep their values.
void FontStyle::SetFontCode(int code) {
    size = code & 0xFF;
    gap = (code >> 8) & 0xFF;
    bold = (code & 0x10000) != 0;
}

void BackgroundStyle::SetDefaults() { *this = BackgroundStyle(); }

void BackgroundStyle::SetPictureDefaults() {
    // Resetting first also clears an image and its flag, so that the colour set next is the one
    // difference from the text background.
    SetDefaults();
    colour = {64, 64, 64, 0};
}

void BackgroundStyle::SetColour(BYTE red, BYTE green, BYTE blue, BYTE reserved) {
    colour = {red, green, blue, reserved};
    // The image path stays in the record; only its use is switched off.
    useImage = false;
}

void BackgroundStyle::SetImage(const std::u16string& path) {
    image = path;
    useImage = true;
}

void SetColourScheme(LayoutStyle& style, int index) {
    if (index < 1 || index > kColourSchemeCount) return;
    // Schemes count from 1 and rows from 0: index 3 picks row 2, the background 207, 232, 204.
    const ColourScheme& scheme = kColourSchemes[index - 1];
    style.font.colour = scheme.text;
    style.background.colour = scheme.background;
    style.background.useImage = false;
}

// ---- Key maps and toolbars ---------------------------------------------------------

void KeyMap::SetTextDefaults() {
    for (int i = 0; i < kKeyMapSize; ++i) functions[i] = kKeyMapKeys[i].textDefault;
}

void KeyMap::SetPictureDefaults() {
    for (int i = 0; i < kKeyMapSize; ++i) functions[i] = kKeyMapKeys[i].pictureDefault;
}

// The result indexes both kKeyMapKeys and a map's functions, which run in parallel.
int KeyMap::IndexOfKey(int virtualKey) {
    for (int i = 0; i < kKeyMapSize; ++i) {
        if (kKeyMapKeys[i].virtualKey == virtualKey) return i;
    }
    return -1;
}

bool operator==(const KeyMap& a, const KeyMap& b) {
    for (int i = 0; i < kKeyMapSize; ++i) {
        if (a.functions[i] != b.functions[i]) return false;
    }
    return true;
}

ToolbarList CreateDefaultTextToolbar() {
    return ToolbarList(std::begin(kTextToolbarDefaults), std::end(kTextToolbarDefaults));
}

void SetDefaultPictureToolbar(ToolbarList& list) {
    list.assign(std::begin(kPictureToolbarDefaults), std::end(kPictureToolbarDefaults));
}

int ToolbarIndexOf(const ToolbarList& list, int function) {
    // Searching from the end makes the last one win when a function is on the list twice.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[i] == function) return i;
    }
    return -1;
}

int GetToolbarItem(const ToolbarList& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0;
}

ToolbarList GetUnusedFunctions(const ToolbarList& list) {
    ToolbarList unused;
    // Both ends of the range are included. Listed functions outside it have no effect on the
    // result, and a function listed twice is left out just the same.
    for (int f = kFirstUnusedCandidate; f <= kLastUnusedCandidate; ++f) {
        if (ToolbarIndexOf(list, f) < 0) unused.push_back(f);
    }
    return unused;
}

// ---- ViewLayout, StatusInfo --------------------------------------------------------

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

void ViewLayout::SetViewRect(int x, int y, int width, int height) { view = {x, y, x + width, y + height}; }
void ViewLayout::SetViewRect(const RECT& r) { view = r; }

void ViewLayout::SetTextAngle(int angle) {
    // Any angle but 0 means vertical text; setting both fields here keeps them in step.
    verticalText = angle != 0;
    textAngle = angle;
}

void ViewLayout::ClearTextAngle() {
    verticalText = false;
    textAngle = 0;
}

bool ViewLayout::DiffersFrom(const ViewLayout& o) const {
    return verticalText != o.verticalText || textAngle != o.textAngle || PageVGap1 != o.PageVGap1 ||
           PageVGap2 != o.PageVGap2 || PageHGap1 != o.PageHGap1 || PageHGap2 != o.PageHGap2;
}

int ViewLayout::TapZoneColumn(int x) const { return TapZoneOf(x, view.left, view.right); }
int ViewLayout::TapZoneRow(int y) const { return TapZoneOf(y, view.top, view.bottom); }

void ViewLayout::HitTestTapZone(int x, int y, int* h, int* v) const {
    // Vertical text is read from the right edge inwards, so rows and columns trade places and the
    // columns are mirrored. In a view of 480 by 720 the point (400, 100) lies in column 3 and row
    // 1, which gives h = 1 and v = 1.
    if (verticalText) {
        *h = TapZoneRow(y);
        *v = Mirrored(TapZoneColumn(x));
    } else {
        *h = TapZoneColumn(x);
        *v = TapZoneRow(y);
    }
}

bool ViewLayout::IsInTapArea(int x, int y) const {
    int h, v;
    HitTestTapZone(x, y, &h, &v);
    return h != 0 && v != 0;
}

int ViewLayout::GetDragDirection(int x1, int y1, int x2, int y2) const {
    int h1, v1, h2, v2;
    HitTestTapZone(x1, y1, &h1, &v1);
    HitTestTapZone(x2, y2, &h2, &v2);
    // Both ends must lie inside the grid. A drag within one zone or across a diagonal also ends as
    // 0, at the last line. From (100, 100) to (400, 100) in a 480 by 720 view is 1 for upright
    // text, but 4 for vertical text, where the columns become v = 3 and v = 1.
    if (!h1 || !v1 || !h2 || !v2) return 0;
    if (h1 == h2 && v1 != v2) return v2 > v1 ? 3 : 4;
    if (v1 == v2 && h1 != h2) return h2 > h1 ? 1 : 2;
    return 0;
}

// The added 0.01 keeps a product that falls a hair short of a whole number from losing a tenth:
// 455.9999999 still gives 45.6. Otherwise the value is cut, so 0.9999 shows as 99.9 and not as
// 100.
double StatusInfo::GetPercent() const { return std::trunc(progress * 1000 + 0.01) * 0.1; }

bool StatusInfo::HasChanged(const StatusInfo& o) const {
    // Compares the displayed percent, not the raw progress, so moving by less than the next tenth
    // is no change. FontSize is left to OnlyFontSizeDiffers.
    return GetPercent() != o.GetPercent() || minute != o.minute || hour != o.hour || battery != o.battery;
}

void FormatStatusLine(const StatusInfo& info, std::u16string& out) {
    char text[64];
    // snprintf returns the length the full text would need, not what it stored, and a negative
    // number on failure. Hence the limit to the buffer below, and the empty text on failure.
    int n = std::snprintf(text, sizeof text, " %.1f%% %02d:%02d [%ld%%] ", info.GetPercent(), info.hour,
                          info.minute, static_cast<long>(info.battery));
    // A progress far outside 0..1 makes a longer text than the buffer holds: it is cut.
    size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof text - 1);
    out.assign(text, text + length);  // the text is ASCII
}

// ---- ReadingSettings ---------------------------------------------------------------

ReadingSettings::ReadingSettings() : textToolbar(CreateDefaultTextToolbar()), pictureToolbar(textToolbar) {
    // The picture toolbar began as a copy of the text one and is replaced here. The text key map
    // needs no call, because KeyMap's own constructor fills in the text defaults.
    SetDefaultPictureToolbar(pictureToolbar);
    pictureKeyMap.SetPictureDefaults();
    pictureStyle.background.SetPictureDefaults();
}

void ReadingSettings::ApplyFrom(const ReadingSettings& src) {
    // Font and background are copied one by one, so the night flag of this record stays.
    // Transitions, typesetting switches, toolbars, key maps and the picture settings are not taken
    // over either.
    textStyle.font = src.textStyle.font;
    textStyle.background = src.textStyle.background;

    // Must be compared before the next line overwrites the old mode.
    bool screenModeChanged = ScreenMode != src.ScreenMode;
    ScreenMode = src.ScreenMode;
    orientation = src.orientation;
    BackLight = src.BackLight;
    CanSuspend = src.CanSuspend;
    ShowLastRead = src.ShowLastRead;
    StartupIsFullScreen = src.StartupIsFullScreen;
    AutoSaveSeconds = src.AutoSaveSeconds;
    ShowFullScreenInfo = src.ShowFullScreenInfo;
    ShowM8Caption = src.ShowM8Caption;
    EnableMP = src.EnableMP;
    PressMExit = src.PressMExit;
    PressVolFlip = src.PressVolFlip;
    QuickSettingIndex = src.QuickSettingIndex;

    autoScroll = src.autoScroll;
    runningScroll = src.runningScroll;
    scrollCounter = src.scrollCounter;
    autoPlayPaused = src.autoPlayPaused;
    SearchFromBegin = src.SearchFromBegin;
    SaveLastLine = src.SaveLastLine;
    AutoNextFile = src.AutoNextFile;

    // Progress, clock and battery are live values and stay those of this record.
    statusInfo.FontSize = src.statusInfo.FontSize;
    viewLayout.PageVGap1 = src.viewLayout.PageVGap1;
    viewLayout.PageVGap2 = src.viewLayout.PageVGap2;
    viewLayout.PageHGap1 = src.viewLayout.PageHGap1;
    viewLayout.PageHGap2 = src.viewLayout.PageHGap2;

    // The angle is touched only on a change of mode. Switching to the gravity mode leaves it as it
    // is, since neither case below applies.
    if (screenModeChanged) {
        if (ScreenMode == kScreenModeUpright) viewLayout.ClearTextAngle();
        if (ScreenMode == kScreenModeVertical) viewLayout.SetTextAngle(270);
    }
}

void GetTextAreaRect(const ReadingSettings& settings, RECT* out, bool ignoreInfo) {
    const ViewLayout& layout = settings.viewLayout;
    out->left = layout.view.left + layout.PageHGap1;
    out->top = layout.view.top + layout.PageVGap1;
    out->right = layout.view.right - layout.PageHGap2;
    out->bottom = layout.view.bottom - layout.PageVGap2;
    // The status line takes FontSize + 2 pixels from the bottom, or from the left for vertical
    // text, whose lines advance towards that side. With the default view, margins and font size
    // the bottom moves from 718 to 704 in full screen.
    if (layout.fullScreen && settings.ShowFullScreenInfo && !ignoreInfo) {
        int info = settings.statusInfo.GetInfoHeight();
        if (layout.verticalText) {
            out->left += info;
        } else {
            out->bottom -= info;
        }
    }
}

// Lines run down the view for vertical text, so height and width trade roles. With defaults
// outside full screen the area is 476 by 716: 29 cells of 16 pixels give a length of 464, and (4 +
// 716) / 20 gives 36 lines.
void GetPageMetrics(const ReadingSettings& settings, int* lineLength, int* lineCount) {
    RECT area;
    GetTextAreaRect(settings, &area, false);
    const FontStyle& font = settings.textStyle.font;
    int cell = font.GetCellWidth();
    // The pitch includes a gap that the last line does not need, which is why one gap is added to
    // the page depth before dividing.
    int pitch = font.GetLinePitch();
    int along = settings.viewLayout.verticalText ? RectHeight(area) : RectWidth(area);
    int across = settings.viewLayout.verticalText ? RectWidth(area) : RectHeight(area);
    // The record never holds a size that makes these zero once read through the store;
    // a record built by hand still must not divide by zero.
    *lineLength = cell > 0 ? cell * (along / cell) : 0;
    *lineCount = pitch > 0 ? (font.gap + across) / pitch : 0;
}

// ---- DRect -------------------------------------------------------------------------

bool DRectContains(const DRect& o, const DRect& i, bool strict) {
    // With strict set, an inner side that touches an outer one already counts as not contained.
    auto between = [strict](double v, double lo, double hi) { return strict ? lo < v && v < hi : lo <= v && v <= hi; };
    return between(i.left, o.left, o.right) && between(i.right, o.left, o.right) && between(i.top, o.top, o.bottom) &&
           between(i.bottom, o.top, o.bottom);
}

void RoundDRect(DRect& d, RECT* r) {
    r->left = RoundHalfAway(d.left);
    r->top = RoundHalfAway(d.top);
    // The width is added to the rounded left side instead of rounding the right side by itself:
    // 0.4..10.6 becomes 0..10, where separate rounding would give 0..11.
    d.right = r->left + (d.right - d.left);
    d.bottom = r->top + (d.bottom - d.top);
    r->right = RoundHalfAway(d.right);
    r->bottom = RoundHalfAway(d.bottom);
}
