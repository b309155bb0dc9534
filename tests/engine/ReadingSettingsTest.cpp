/*
 * Pins down the settings records and the small calculations built on them: defaults, key maps,
 * effects, the status line, tap zones, page metrics, styles and toolbars. Nearly all of it works
 * on plain values created in the test, without an engine or a book. The exception is the screen
 * size test, which resizes the one shared screen buffer. Many checks sit right on a limit, so a
 * changed comparison or rounding shows up as a failure.
 */
#include "engine/ReadingSettings.h"

#include <gtest/gtest.h>

#include "graphics/LargeScreen.h"
#include "platform/gdi/ScreenBuffer.h"

namespace {

// Every default of a fresh record, field by field.
TEST(ReadingSettingsTest, DefaultsMatchTheTables) {
    // Every field is widened to long long, so that flags, bytes, coordinates and lengths fit one
    // table.
    ReadingSettings s;
    struct Case {
        const char* field;
        long long actual;
        long long expected;
    } cases[] = {
        {"ScreenMode", s.ScreenMode, 2},
        {"orientation", s.orientation, 2},
        {"BackLight", s.BackLight, 128},
        {"CanSuspend", s.CanSuspend, 0},
        {"ShowLastRead", s.ShowLastRead, 1},
        {"StartupIsFullScreen", s.StartupIsFullScreen, 0},
        {"AutoSaveSeconds", s.AutoSaveSeconds, 0},
        {"ShowFullScreenInfo", s.ShowFullScreenInfo, 1},
        {"ShowM8Caption", s.ShowM8Caption, 0},
        {"EnableMP", s.EnableMP, 1},
        {"PressMExit", s.PressMExit, 1},
        {"PressVolFlip", s.PressVolFlip, 1},
        {"QuickSettingIndex", s.QuickSettingIndex, 1},
        {"view.left", s.viewLayout.view.left, 0},
        {"view.top", s.viewLayout.view.top, 0},
        {"view.right", s.viewLayout.view.right, 480},
        {"view.bottom", s.viewLayout.view.bottom, 720},
        {"PageVGap1", s.viewLayout.PageVGap1, 2},
        {"PageVGap2", s.viewLayout.PageVGap2, 2},
        {"PageHGap1", s.viewLayout.PageHGap1, 2},
        {"PageHGap2", s.viewLayout.PageHGap2, 2},
        {"fullScreen", s.viewLayout.fullScreen, 0},
        {"verticalText", s.viewLayout.verticalText, 0},
        {"textAngle", s.viewLayout.textAngle, 0},
        {"battery", s.statusInfo.battery, 100},
        {"hour", s.statusInfo.hour, 0},
        {"minute", s.statusInfo.minute, 0},
        {"status FontSize", s.statusInfo.FontSize, 12},
        {"UseSound", s.animation.UseSound, 0},
        {"ScrollMode", s.autoScroll.mode, 1},
        {"ScrollWaitTime", s.autoScroll.interval, 1},
        {"ScrollSpeed", s.autoScroll.speed, 1},
        {"running mode", s.runningScroll.mode, 0},
        {"running interval", s.runningScroll.interval, 0},
        {"running speed", s.runningScroll.speed, 0},
        {"scrollCounter", s.scrollCounter, 0},
        {"autoPlayPaused", s.autoPlayPaused, 0},
        {"SearchFromBegin", s.SearchFromBegin, 0},
        {"SaveLastLine", s.SaveLastLine, 1},
        {"AutoNextFile", s.AutoNextFile, 0},
        {"FirstLineIndent", s.FirstLineIndent, 1},
        {"SkipBlankLine", s.SkipBlankLine, 1},
        {"IsWordBreak", s.IsWordBreak, 1},
        {"IsSmartEnter", s.IsSmartEnter, 0},
        {"GTL2RIsNavigation", s.GTL2RIsNavigation, 1},
        {"GTT2BIsAniScroll", s.GTT2BIsAniScroll, 1},
        {"AlignMode", s.AlignMode, 2},
        {"ZoomMode", s.ZoomMode, 1},
        {"WaitTime", s.WaitTime, 3},
        {"font red", s.textStyle.font.colour.red, 64},
        {"font green", s.textStyle.font.colour.green, 64},
        {"font blue", s.textStyle.font.colour.blue, 64},
        {"font fourth byte", s.textStyle.font.colour.reserved, 0},
        {"font size", s.textStyle.font.size, 16},
        {"font face length", static_cast<long long>(s.textStyle.font.face.size()), 0},
        {"font gap", s.textStyle.font.gap, 4},
        {"underline", s.textStyle.font.underline, 0},
        {"italic", s.textStyle.font.italic, 0},
        {"bold", s.textStyle.font.bold, 0},
        {"antiFlicker", s.textStyle.font.antiFlicker, 0},
        {"quality", s.textStyle.font.quality, 1},
        {"background enabled", s.textStyle.background.enabled, 1},
        {"useImage", s.textStyle.background.useImage, 0},
        {"background red", s.textStyle.background.colour.red, 232},
        {"background green", s.textStyle.background.colour.green, 232},
        {"background blue", s.textStyle.background.colour.blue, 232},
        {"image length", static_cast<long long>(s.textStyle.background.image.size()), 0},
        {"night", s.textStyle.night, 0},
        {"picture background red", s.pictureStyle.background.colour.red, 64},
        {"picture background green", s.pictureStyle.background.colour.green, 64},
        {"picture background blue", s.pictureStyle.background.colour.blue, 64},
        {"picture font size", s.pictureStyle.font.size, 16},
    };
    // The field name is printed with a failure, and the loop goes on, so one run shows every
    // default that has changed.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;

    EXPECT_EQ(s.textToolbar, (ToolbarList{121, 122, 115, 117, 116}));
    EXPECT_EQ(s.pictureToolbar, (ToolbarList{121, 122, 141, 142, 116}));
}

TEST(ReadingSettingsTest, KeyMapsDifferOnlyInRightSoftKeyAndDigit3) {
    ReadingSettings s;
    // The two tables differ at indexes 3 and 5, with 133 against 142, and at index 11, with 126
    // against 143.
    const int text[kKeyMapSize] = {131, 130, 121, 133, 121, 133, 134, 0, 0, 121, 123, 126, 0, 0, 0, 0, 0, 0, 0, 131, 130};
    const int picture[kKeyMapSize] = {131, 130, 121, 142, 121, 142, 134, 0, 0, 121, 123, 143, 0, 0, 0, 0, 0, 0, 0, 131, 130};
    for (int i = 0; i < kKeyMapSize; ++i) {
        EXPECT_EQ(s.textKeyMap.functions[i], text[i]) << kKeyMapKeys[i].name;
        EXPECT_EQ(s.pictureKeyMap.functions[i], picture[i]) << kKeyMapKeys[i].name;
    }
    KeyMap map;
    // The text defaults must overwrite every slot the picture defaults have set, leaving nothing
    // of them behind.
    map.SetPictureDefaults();
    map.SetTextDefaults();
    EXPECT_TRUE(map == s.textKeyMap);
    EXPECT_EQ(KeyMap::IndexOfKey(0x27), 3);     // right
    EXPECT_EQ(KeyMap::IndexOfKey(0x33), 11);    // digit 3
    EXPECT_EQ(KeyMap::IndexOfKey(0x76), 20);    // volume down
    // A key without a slot gives -1, so the result has to be checked before it is used as an
    // index.
    EXPECT_EQ(KeyMap::IndexOfKey(0x41), -1);
}

TEST(ReadingSettingsTest, AnimationDefaultsBySizeAndType) {
    const int types[kAnimationCount] = {0, 0, 6, 5, 6, 5, 5, 6, 11, 1};
    AnimationSettings a;
    for (int i = 0; i < kAnimationCount; ++i) {
        EXPECT_EQ(a.records[i].type, types[i]) << kAnimationInfo[i].keyPrefix;
        EXPECT_EQ(a.records[i].speed, 10);
        EXPECT_EQ(a.records[i].frames, 20);
        EXPECT_EQ(a.records[i].sleep, 5);
    }
    a.records[3].sleep = 9;
    a.UseSound = true;
    // Defaults for a large screen lower the frames from 20 to 16, but a sleep already set and the
    // sound switch are kept.
    a.SetDefaults(true);
    EXPECT_EQ(a.records[3].frames, 16);
    EXPECT_EQ(a.records[3].sleep, 9);
    EXPECT_TRUE(a.UseSound);

    // The record index is the command minus 100, so 100 to 109 are valid and the numbers on either
    // side give null.
    EXPECT_EQ(a.GetByCommand(100), &a.records[0]);
    EXPECT_EQ(a.GetByCommand(109), &a.records[9]);
    EXPECT_EQ(a.GetByCommand(99), nullptr);
    EXPECT_EQ(a.GetByCommand(110), nullptr);
}

TEST(ReadingSettingsTest, FxRecordDefaults) {
    FXRecord r(3, true);
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.speed, 10);
    EXPECT_EQ(r.frames, 16);
    EXPECT_EQ(r.sleep, 5);
    // Had the call taken effect, frames would have become 20, the value for a small screen.
    r.SetDefaults(14, false);  // unknown type: unchanged
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.frames, 16);
    // These two types have 10 frames whatever the screen size.
    for (int type : {7, 8}) {
        for (bool large : {false, true}) {
            r.SetDefaults(type, large);
            EXPECT_EQ(r.frames, 10);
        }
    }
    r.sleep = 1;
    r.SetDefaults(2, false);
    EXPECT_EQ(r.frames, 20);
    EXPECT_EQ(r.sleep, 1);
    EXPECT_FALSE(r.SetIfKnown(14, 1, 2));
    // Unlike SetDefaults, which has just kept a sleep of 1, this leaves sleep at 5.
    EXPECT_TRUE(r.SetIfKnown(13, 7, 30));
    EXPECT_EQ(r.speed, 7);
    EXPECT_EQ(r.sleep, 5);
}

TEST(ReadingSettingsTest, EffectNames) {
    EXPECT_EQ(std::u16string(GetEffectName(0)), u"没 有 特 效");
    EXPECT_EQ(std::u16string(GetEffectName(5)), u"向 上 滑 入");
    EXPECT_EQ(std::u16string(GetEffectName(11)), u"旋 转 翻 页");
    EXPECT_EQ(std::u16string(GetEffectName(13)), u"纸 张 前 翻");
    // Outside 0 to 13 the name is an empty string and not null, since callers such as this one
    // build a string straight from the pointer.
    EXPECT_EQ(std::u16string(GetEffectName(14)), u"");
    EXPECT_EQ(std::u16string(GetEffectName(-1)), u"");
}

TEST(ReadingSettingsTest, StatusPercentTruncatesAndFormats) {
    // 0.9999 is 99.99 percent and shows as 99.9, so the second decimal is cut. 0.99999 is 99.999
    // percent and still shows as 100.0. Both fit a value first rounded to two decimals and then
    // shortened by one digit.
    StatusInfo info;
    struct {
        double progress;
        const char* text;
    } cases[] = {{0.12345, " 12.3%"}, {0.9999, " 99.9%"}, {0.99999, " 100.0%"}, {0, " 0.0%"}};
    for (auto& c : cases) {
        info.progress = c.progress;
        std::u16string line;
        FormatStatusLine(info, line);
        std::string narrow(line.begin(), line.end());
        // The line begins with a space, so the search starts at 1 and finds the space that ends
        // the percentage.
        EXPECT_EQ(narrow.substr(0, narrow.find(' ', 1)), c.text) << c.progress;
    }
    info.progress = 0.456;
    info.hour = 9;
    info.minute = 5;
    info.battery = 80;
    std::u16string line;
    FormatStatusLine(info, line);
    EXPECT_EQ(line, u" 45.6% 09:05 [80%] ");
    // A nonsense progress makes a text longer than a status line holds; it is cut.
    StatusInfo wild = info;
    wild.progress = 1e300;
    FormatStatusLine(wild, line);
    EXPECT_EQ(line.size(), 63u);
    EXPECT_EQ(line[0], u' ');

    StatusInfo other = info;
    other.progress = 0.4561;
    // 0.456 and 0.4561 both show as 45.6%, so nothing visible has changed.
    EXPECT_FALSE(info.HasChanged(other));
    other.FontSize = 20;
    EXPECT_TRUE(info.OnlyFontSizeDiffers(other));
    // A different minute is a visible change, so the font size is no longer the only difference.
    other.minute = 6;
    EXPECT_TRUE(info.HasChanged(other));
    EXPECT_FALSE(info.OnlyFontSizeDiffers(other));
    EXPECT_EQ(info.GetInfoHeight(), 14);
}

TEST(ReadingSettingsTest, TapZones) {
    ViewLayout v;
    // The thirds end at 100 and 200 across and at 200 and 400 down. A zone includes its far edge
    // but not its near one: x = 100 is column 1 and 101 is column 2. The view's left edge, x = 0,
    // is therefore outside, while x = 300 is still in column 3. Outside gives 0.
    v.view = {0, 0, 300, 600};
    struct {
        int x, y, h, vz;
    } upright[] = {{0, 100, 0, 1},   {1, 1, 1, 1},     {100, 200, 1, 1}, {101, 201, 2, 2},
                   {200, 400, 2, 2}, {300, 600, 3, 3}, {301, 300, 0, 2}, {150, 601, 2, 0}};
    for (auto& c : upright) {
        int h, vz;
        v.HitTestTapZone(c.x, c.y, &h, &vz);
        EXPECT_EQ(h, c.h) << c.x << "," << c.y;
        EXPECT_EQ(vz, c.vz) << c.x << "," << c.y;
    }
    // The row is valid here, but a 0 in either direction is enough to be outside.
    EXPECT_FALSE(v.IsInTapArea(0, 100));
    EXPECT_TRUE(v.IsInTapArea(1, 1));

    v.SetTextAngle(270);
    int h, vz;
    v.HitTestTapZone(10, 10, &h, &vz);  // top left: row 1, column 1 mirrored to 3
    EXPECT_EQ(h, 1);
    EXPECT_EQ(vz, 3);
    // Upright this would be column 2, row 3. Turned, h is the row, 3, and vz the mirrored column,
    // 4 - 2 = 2.
    v.HitTestTapZone(150, 590, &h, &vz);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(vz, 2);

    v.ClearTextAngle();
    // A drag is judged by the zones of its two ends, not by its length: 1 is to the right, 2 to
    // the left, 3 down and 4 up.
    EXPECT_EQ(v.GetDragDirection(10, 10, 250, 10), 1);
    EXPECT_EQ(v.GetDragDirection(250, 10, 10, 10), 2);
    EXPECT_EQ(v.GetDragDirection(10, 10, 10, 500), 3);
    EXPECT_EQ(v.GetDragDirection(10, 500, 10, 10), 4);
    // Both the column and the row change, so there is no single direction. The next drag starts
    // outside the zones and gives 0 as well.
    EXPECT_EQ(v.GetDragDirection(10, 10, 250, 500), 0);
    EXPECT_EQ(v.GetDragDirection(0, 10, 250, 10), 0);
}

TEST(ReadingSettingsTest, TextAreaAndPageMetrics) {
    ReadingSettings s;
    s.viewLayout.SetViewRect(0, 20, 240, 300);  // {0, 20, 240, 320}
    s.viewLayout.PageHGap1 = 4;
    s.viewLayout.PageHGap2 = 6;
    s.viewLayout.PageVGap1 = 3;
    s.viewLayout.PageVGap2 = 7;
    RECT a;
    // Each side moves in by its own gap: 0 + 4, 20 + 3, 240 - 6 and 320 - 7.
    GetTextAreaRect(s, &a, false);
    EXPECT_EQ(a.left, 4);
    EXPECT_EQ(a.top, 23);
    EXPECT_EQ(a.right, 234);
    EXPECT_EQ(a.bottom, 313);

    s.viewLayout.fullScreen = true;
    GetTextAreaRect(s, &a, false);
    EXPECT_EQ(a.bottom, 299);  // less FontSize + 2
    // The last argument leaves the status band out of the calculation, so the bottom is 313 again.
    GetTextAreaRect(s, &a, true);
    EXPECT_EQ(a.bottom, 313);
    s.viewLayout.SetTextAngle(270);
    GetTextAreaRect(s, &a, false);
    // With vertical text the band is taken from the left, 4 + 14, and the bottom gets its full
    // height back.
    EXPECT_EQ(a.left, 18);
    EXPECT_EQ(a.bottom, 313);
    s.viewLayout.ClearTextAngle();
    s.viewLayout.fullScreen = false;

    // 230 x 290 area, size 16 bold (cell 17), gap 4 (pitch 20)
    s.textStyle.font.bold = true;
    int length, count;
    GetPageMetrics(s, &length, &count);
    // 230 / 17 is 13 whole cells, so a line is 221 long.
    EXPECT_EQ(length, 17 * (230 / 17));
    // The last line needs no gap after it, so one gap is added before dividing: 294 / 20 is 14
    // lines, which take 14 * 20 - 4 = 276 of the 290.
    EXPECT_EQ(count, (4 + 290) / 20);
    s.viewLayout.SetTextAngle(270);
    GetPageMetrics(s, &length, &count);
    // The sides swap: 290 / 17 is 17 cells, a length of 289, and 234 / 20 gives 11 lines.
    EXPECT_EQ(length, 17 * (290 / 17));
    EXPECT_EQ(count, (4 + 230) / 20);
}

TEST(ReadingSettingsTest, ApplyFromCopiesOnlyTheAppliedPart) {
    ReadingSettings engine;
    // Starts as a copy, so that only the fields changed below can differ.
    ReadingSettings page = engine;
    page.textStyle.font.size = 30;
    page.textStyle.background.SetImage(u"\\a.jpg");
    page.textStyle.night = true;
    page.BackLight = 50;
    page.orientation = 3;
    page.AutoNextFile = true;
    page.runningScroll.SetLine(30);
    page.statusInfo.FontSize = 20;
    page.viewLayout.PageHGap2 = 9;
    page.viewLayout.fullScreen = true;
    page.viewLayout.view = {1, 2, 3, 4};
    page.animation.UseSound = true;
    page.IsSmartEnter = true;
    page.textToolbar = {121, 116};
    page.textKeyMap.functions[0] = 0;
    page.GTL2RIsNavigation = false;
    page.WaitTime = 9;
    page.ScreenMode = 3;

    // Takes over the font, background, page gaps, status font size, scrolling and a few options.
    // Night, full screen, the view rectangle, sound, toolbars, key maps and the remaining fields
    // changed above keep the engine's values.
    engine.ApplyFrom(page);
    EXPECT_EQ(engine.textStyle.font.size, 30);
    EXPECT_TRUE(engine.textStyle.background.useImage);
    EXPECT_FALSE(engine.textStyle.night);
    EXPECT_EQ(engine.BackLight, 50);
    EXPECT_EQ(engine.orientation, 3);
    EXPECT_TRUE(engine.AutoNextFile);
    EXPECT_TRUE(engine.runningScroll.IsLine());
    EXPECT_EQ(engine.statusInfo.FontSize, 20);
    EXPECT_EQ(engine.viewLayout.PageHGap2, 9);
    // Follows from ScreenMode changing from 2 to 3; the page's own direction was never set.
    EXPECT_TRUE(engine.viewLayout.verticalText);
    EXPECT_EQ(engine.viewLayout.textAngle, 270);
    EXPECT_FALSE(engine.viewLayout.fullScreen);
    EXPECT_EQ(engine.viewLayout.view.right, 480);
    EXPECT_FALSE(engine.animation.UseSound);
    EXPECT_FALSE(engine.IsSmartEnter);
    EXPECT_EQ(engine.textToolbar.size(), 5u);
    EXPECT_EQ(engine.textKeyMap.functions[0], 131);
    EXPECT_TRUE(engine.GTL2RIsNavigation);
    EXPECT_EQ(engine.WaitTime, 3);

    page.ScreenMode = 1;  // neither upright nor vertical: the direction stays
    engine.ApplyFrom(page);
    EXPECT_TRUE(engine.viewLayout.verticalText);
    page.ScreenMode = 2;
    engine.ApplyFrom(page);
    EXPECT_FALSE(engine.viewLayout.verticalText);
    EXPECT_EQ(engine.viewLayout.textAngle, 0);
    // Unchanged ScreenMode leaves a direction set by other means.
    engine.viewLayout.SetTextAngle(270);
    // ScreenMode is 2 on both sides by now, and only a change of mode sets the direction.
    engine.ApplyFrom(page);
    EXPECT_TRUE(engine.viewLayout.verticalText);
}

TEST(ReadingSettingsTest, FontStyleOperations) {
    FontStyle f;
    // Sizes are held between 8 and 60; a value outside is moved to the nearer limit and not
    // refused.
    f.SetSize(60);  // the largest size the font pages offer
    EXPECT_EQ(f.size, 60);
    f.SetSize(61);
    EXPECT_EQ(f.size, 60);
    f.SetSize(2);
    EXPECT_EQ(f.size, 8);
    f.SetSize(20);
    EXPECT_EQ(f.size, 20);

    // A colour is darkened by 40 when all three channels are above 215, and lightened by 40 when
    // all are below 40. One channel on the limit, 215 or 40, is enough to leave it unchanged. No
    // channel can overflow this way, and the fourth byte is kept.
    struct {
        RGBColour in, out;
    } contrast[] = {{{216, 230, 255, 7}, {176, 190, 215, 7}},
                    {{215, 230, 255, 0}, {215, 230, 255, 0}},
                    {{0, 39, 10, 3}, {40, 79, 50, 3}},
                    {{0, 40, 10, 0}, {0, 40, 10, 0}}};
    for (auto& c : contrast) {
        f.colour = c.in;
        EXPECT_TRUE(f.GetContrastColour() == c.out);
    }

    FontStyle g = f;
    g.colour = {1, 2, 3, 0};
    g.antiFlicker = true;
    // Two questions are kept apart. SameFont looks past colour, flicker setting and gap, while
    // DiffersForLayout reacts to the gap but not to italics.
    EXPECT_TRUE(f.SameFont(g));
    EXPECT_FALSE(f.DiffersForLayout(g));
    g.gap = 9;
    EXPECT_TRUE(f.SameFont(g));
    EXPECT_TRUE(f.DiffersForLayout(g));
    g = f;
    g.italic = true;
    EXPECT_FALSE(f.SameFont(g));
    EXPECT_FALSE(f.DiffersForLayout(g));

    f.size = 18;
    f.gap = 5;
    f.bold = true;
    // The size is in the low byte, 0x12 = 18, the gap in the next, 0x05, and bold adds 0x10000.
    EXPECT_EQ(f.GetFontCode(), 0x10512);
    FontStyle h;
    h.SetFontCode(0x10512);
    EXPECT_EQ(h.size, 18);
    EXPECT_EQ(h.gap, 5);
    EXPECT_TRUE(h.bold);
    // Bold widens the cell by one pixel, 18 + 1. The pitch is size plus gap, 18 + 5, and bold does
    // not change it.
    EXPECT_EQ(h.GetCellWidth(), 19);
    EXPECT_EQ(h.GetLinePitch(), 23);
}

TEST(ReadingSettingsTest, BackgroundAndColourSchemes) {
    BackgroundStyle b;
    b.SetImage(u"\\x.png");
    EXPECT_TRUE(b.useImage);
    // A plain colour switches the picture off but keeps its path; the picture defaults below clear
    // the path too.
    b.SetColour(1, 2, 3, 4);
    EXPECT_FALSE(b.useImage);
    EXPECT_EQ(b.image, u"\\x.png");
    b.SetPictureDefaults();
    EXPECT_EQ(b.colour.red, 64);
    EXPECT_TRUE(b.image.empty());

    LayoutStyle style;
    style.background.useImage = true;
    SetColourScheme(style, 1);
    EXPECT_TRUE(style.font.colour == (RGBColour{166, 166, 166, 0}));
    EXPECT_TRUE(style.background.colour == (RGBColour{68, 68, 68, 0}));
    EXPECT_FALSE(style.background.useImage);
    SetColourScheme(style, 11);
    EXPECT_TRUE(style.font.colour == (RGBColour{64, 64, 64, 0}));
    EXPECT_TRUE(style.background.colour == (RGBColour{239, 234, 234, 0}));
    // Switched on again as a marker: a scheme that applies turns it off, so finding it still on
    // shows that 12 and 0 changed nothing.
    style.background.useImage = true;
    SetColourScheme(style, 12);
    SetColourScheme(style, 0);
    EXPECT_TRUE(style.background.useImage);
}

TEST(ReadingSettingsTest, ToolbarHelpers) {
    ToolbarList list = {121, 122, 121, 116};
    // With a function listed twice, the last position is the one returned.
    EXPECT_EQ(ToolbarIndexOf(list, 121), 2);
    EXPECT_EQ(ToolbarIndexOf(list, 130), -1);
    EXPECT_EQ(GetToolbarItem(list, 3), 116);
    // A position outside the list gives 0 rather than reading past the end.
    EXPECT_EQ(GetToolbarItem(list, 4), 0);
    EXPECT_EQ(GetToolbarItem(list, -1), 0);
    // The numbers from 114 to 127 without the five already on the default toolbar.
    EXPECT_EQ(GetUnusedFunctions(CreateDefaultTextToolbar()),
              (ToolbarList{114, 118, 119, 120, 123, 124, 125, 126, 127}));
}

TEST(ReadingSettingsTest, AutoScrollModes) {
    AutoScrollMode m;
    EXPECT_TRUE(m.IsOff());
    m.SetPixel(3, 2);
    EXPECT_TRUE(m.IsPixel() && m.IsRunning() && m.IsPixelStep() && m.IsPixelOrFling());
    // Each setter replaces the whole state: the speed of 2 from the pixel mode is gone, as the
    // endless interval is after SetFling.
    m.SetLine(30);
    EXPECT_TRUE(m.IsLine() && !m.IsPixelStep());
    EXPECT_EQ(m.speed, 0);
    m.SetPage(200);
    EXPECT_TRUE(m.IsPage());
    EXPECT_EQ(m.interval, 200);
    m.SetEndless(1, 4);
    EXPECT_TRUE(m.IsEndless() && m.IsPixelStep());
    m.SetFling();
    // A fling is grouped with the pixel mode but does not count as running.
    EXPECT_TRUE(m.IsFling() && !m.IsRunning() && m.IsPixelOrFling());
    EXPECT_EQ(m.interval, 0);
    m.Clear();
    EXPECT_TRUE(m.IsOff() && !m.IsRunning());
}

TEST(ReadingSettingsTest, DoubleRectangles) {
    DRect outer{0, 0, 10, 10};
    EXPECT_TRUE(DRectContains(outer, {0, 0, 10, 10}, false));
    // With the last argument true, touching edges no longer count as inside.
    EXPECT_FALSE(DRectContains(outer, {0, 0, 10, 10}, true));
    EXPECT_TRUE(DRectContains(outer, {1, 1, 9, 9}, true));
    EXPECT_FALSE(DRectContains(outer, {1, 1, 11, 9}, false));

    DRect d{1.5, -2.5, 11.25, 7.0};
    RECT r;
    // Changes d as well. The left and top are rounded, halves away from zero, to 2 and -3, and d
    // is moved there with its size of 9.75 by 9.5 kept. The right and bottom are then rounded from
    // the moved values, 11.75 and 6.5.
    RoundDRect(d, &r);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, -3);
    EXPECT_DOUBLE_EQ(d.right, 2 + 9.75);
    EXPECT_DOUBLE_EQ(d.bottom, -3 + 9.5);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 7);  // 6.5 rounds away from zero
}

TEST(LargeScreenTest, FollowsTheLongerSide) {
    // One buffer for the whole process, so each case sets the size it needs before asking.
    ScreenBuffer& screen = ScreenBuffer::Instance();
    screen.Resize(480, 640);
    EXPECT_TRUE(IsLargeScreen());
    screen.Resize(640, 480);
    EXPECT_TRUE(IsLargeScreen());
    screen.Resize(240, 320);
    EXPECT_FALSE(IsLargeScreen());
    // The longer side has to reach 640; one pixel less is not enough, and which side is longer
    // does not matter.
    screen.Resize(639, 400);
    EXPECT_FALSE(IsLargeScreen());
}

}  // namespace
