#pragma once
// The one table of the ranges that numbers of the reading settings keep. A range takes
// in every value the program can set itself (a settings page's control, a reader
// function, a default), so that whatever the program writes comes back when read. The
// settings store holds values read from a file to these ranges, the record's setters
// clamp to them, and the settings pages take their controls' ranges from here.

#include "engine/ReaderFunction.h"
#include "engine/ReadingSettings.h"
#include "engine/UIStyleChoice.h"
#include "graphics/TransitionType.h"

// How a number read from a file is held to its range.
enum RangeKind {
    kClampToRange,  // a value outside is moved to the nearer end
    kOneOfRange,    // a value outside is not taken (a choice nothing offers)
    kOffOrOn,       // a switch stored as a number: 0 is min, any other value max
};

struct IntRange {
    int min;
    int max;
    RangeKind kind;

    constexpr bool Contains(long long v) const { return v >= min && v <= max; }
    constexpr int Clamp(long long v) const { return v < min ? min : v > max ? max : static_cast<int>(v); }
};

// The settings with a range of their own, in the order of the table below.
enum SettingRangeId {
    kRangeUIStyleType,        // RenderStyleType
    kRangeScreenMode,         // ScreenMode: 2 upright, 3 vertical text, 1 shown but never set
    kRangeOrientation,        // the screen orientation index, not stored
    kRangeBackLight,          // BackLight
    kRangeAutoSaveMinutes,    // AutoSaveSeconds, which counts minutes
    kRangeQuickSettingIndex,  // QuickSettingIndex: the quick-settings categories
    kRangeTransitionType,     // FX_Type
    kRangeFrameMilliseconds,  // FX_Speed: the shortest frame
    kRangeFrameCount,         // FX_Frames
    kRangePageGap,            // PageVGap1, PageVGap2, PageHGap1, PageHGap2
    kRangeInfoFontSize,       // the status line's FontSize
    kRangeScrollMode,         // ScrollMode as configured: pixel, line, page, endless
    kRangeScrollWaitTime,     // ScrollWaitTime in any mode; ScrollWaitTimeRange narrows it
    kRangeScrollWaitPixelStep,
    kRangeScrollWaitLine,
    kRangeScrollWaitPage,
    kRangeScrollSpeed,        // ScrollSpeed as it may be stored
    kRangeScrollSpeedSlider,  // ScrollSpeed as the auto-scroll page's slider offers it
    kRangeSaveLastLine,       // SaveLastLine, a switch stored as a number
    kRangeFontSize,           // Font_Size
    kRangeFontGap,            // Font_Gap
    kRangeFontQuality,        // Font_ClearType
    kRangeToolbarCount,       // Count of a toolbar section
    kRangeReaderFunction,     // a toolbar item or (besides 0) a key's function
    kRangeSlideSeconds,       // WaitTime
    kRangeAlignMode,          // AlignMode
    kRangeZoomMode,           // ZoomMode
    kSettingRangeCount
};

struct SettingRange {
    SettingRangeId id;
    IntRange range;
};

// The largest font size the pages offer. Typesetting caches advance widths in 8 bits;
// this leaves room for glyphs wider than the font is high.
constexpr int kMaxFontSize = 60;
static_assert(2 * (kMaxFontSize + 1) <= 255, "typeset widths are cached in 8 bits");

inline constexpr SettingRange kSettingRanges[] = {
    {kRangeUIStyleType, {kUIStyleSkinFile, kUIStyleModern, kOneOfRange}},
    {kRangeScreenMode, {kScreenModeGravity, kScreenModeVertical, kOneOfRange}},
    {kRangeOrientation, {1, 4, kClampToRange}},
    {kRangeBackLight, {1, 255, kClampToRange}},
    {kRangeAutoSaveMinutes, {0, 9, kClampToRange}},
    {kRangeQuickSettingIndex, {1, 5, kClampToRange}},
    {kRangeTransitionType, {kTransitionNone, kTransitionTypeCount - 1, kOneOfRange}},
    {kRangeFrameMilliseconds, {5, 40, kClampToRange}},
    {kRangeFrameCount, {10, 50, kClampToRange}},
    {kRangePageGap, {1, 80, kClampToRange}},
    {kRangeInfoFontSize, {8, 40, kClampToRange}},
    {kRangeScrollMode, {kScrollPixel, kScrollEndless, kOneOfRange}},
    {kRangeScrollWaitTime, {1, 600, kClampToRange}},
    {kRangeScrollWaitPixelStep, {1, 20, kClampToRange}},
    {kRangeScrollWaitLine, {1, 60, kClampToRange}},
    {kRangeScrollWaitPage, {1, 600, kClampToRange}},
    // Line and page scrolling keep speed 0; the speed keys take it up to the font size.
    {kRangeScrollSpeed, {0, kMaxFontSize, kClampToRange}},
    {kRangeScrollSpeedSlider, {1, 5, kClampToRange}},
    {kRangeSaveLastLine, {0, 1, kOffOrOn}},
    {kRangeFontSize, {8, kMaxFontSize, kClampToRange}},
    {kRangeFontGap, {1, 30, kClampToRange}},
    {kRangeFontQuality, {kQualityDefault, kQualityClearType, kOneOfRange}},
    {kRangeToolbarCount, {0, 7, kClampToRange}},
    {kRangeReaderFunction, {kFirstReaderFunction, kLastReaderFunction, kOneOfRange}},
    {kRangeSlideSeconds, {1, 30, kClampToRange}},
    {kRangeAlignMode, {1, 3, kOneOfRange}},
    {kRangeZoomMode, {1, 4, kOneOfRange}},
};

constexpr bool RangesFollowTheirIds() {
    for (int i = 0; i < kSettingRangeCount; ++i) {
        if (kSettingRanges[i].id != i) return false;
    }
    return sizeof(kSettingRanges) / sizeof(kSettingRanges[0]) == kSettingRangeCount;
}
static_assert(RangesFollowTheirIds(), "one row per range, in the order of SettingRangeId");

constexpr const IntRange& GetSettingRange(SettingRangeId id) { return kSettingRanges[id].range; }

// The interval the auto-scroll page allows in a configured mode: the pixel-step modes
// tick every 5 x interval + 20 ms, line and page every 50 x interval ms.
constexpr const IntRange& ScrollWaitTimeRange(int mode) {
    switch (mode) {
        case kScrollPixel:
        case kScrollEndless:
            return GetSettingRange(kRangeScrollWaitPixelStep);
        case kScrollLine:
            return GetSettingRange(kRangeScrollWaitLine);
        case kScrollPage:
            return GetSettingRange(kRangeScrollWaitPage);
        default:
            return GetSettingRange(kRangeScrollWaitTime);
    }
}

// A key may also hold no function.
constexpr bool IsKeyFunction(long long f) { return f == kFnNone || GetSettingRange(kRangeReaderFunction).Contains(f); }
