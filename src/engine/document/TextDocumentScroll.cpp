// The text document's scroll modes: how the page moves by a page, a line, some pixels,
// round the endless ring, or under the pen. The pixel and fling modes keep the page's
// lines where they are drawn and let the pixel offset move them; lines leave at one end
// and are laid out at the other as they come into the text area.

#include <algorithm>
#include <cmath>

#include "engine/ReaderEngine.h"
#include "engine/document/TextDocument.h"
#include "engine/typeset/Typesetting.h"

namespace {

// The page seen across its lines: across positions grow from the first line towards
// the later ones (down the screen upright, leftwards in turned text), so that both text
// directions share one arithmetic.
struct AcrossAxis {
    bool vertical = false;
    RECT area{};
    int start = 0;   // the text area's edge the first line is nearest
    int end = 0;     // its far edge, where new lines come in
    int origin = 0;  // where the first line's band begins
    int pitch = 1;   // line height
    int band = 0;    // the font size: the part of a line that shows

    // The screen rectangle of the text area between two across positions.
    RECT Band(int from, int to) const {
        if (vertical) return RECT{-to, area.top, -from, area.bottom};
        return RECT{area.left, from, area.right, to};
    }
    // The band between two across positions widened to whole lines from the origin,
    // so that no line is repainted in part.
    RECT WholeLines(int from, int to) const {
        int first = origin + int(std::floor(double(from - origin) / pitch)) * pitch;
        int last = origin + int(std::ceil(double(to - origin) / pitch)) * pitch;
        return Band(first, last);
    }
    RECT Row(int row, int widen) const {
        return Band(origin + row * pitch - widen, origin + (row + 1) * pitch + widen);
    }
};

AcrossAxis MakeAxis(const TypesetPage& page, const ReadingSettings& settings) {
    AcrossAxis axis;
    axis.vertical = settings.viewLayout.verticalText;
    GetTextAreaRect(settings, &axis.area, false);
    axis.pitch = std::max(1, settings.textStyle.font.GetLinePitch());
    axis.band = settings.textStyle.font.size;
    PagePoint origin = PageOrigin(page);
    if (axis.vertical) {
        axis.start = -axis.area.right;
        axis.end = -axis.area.left;
        axis.origin = -origin.x;
    } else {
        axis.start = axis.area.top;
        axis.end = axis.area.bottom;
        axis.origin = origin.y;
    }
    return axis;
}

int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// Adds part (within the area) to the dirty rectangle.
void JoinRect(RECT& dirty, const RECT& part) {
    if (!IsRectEmpty(&part)) UnionRect(&dirty, &dirty, &part);
}

}  // namespace

BOOL CTextDocument::AutoScrollStep(int pixels, RECT& dirty) {
    GetTextAreaRect(Settings(), &dirty, false);
    if (!IsOpen() || IsAutoPlayStopped()) return 0;
    switch (Settings().runningScroll.mode) {
        case kScrollPage:
            return ScrollPageStep();
        case kScrollLine:
            return ScrollLineStep();
        case kScrollPixel:
            return ScrollPixelStep(dirty);
        case kScrollEndless:
            return ScrollEndlessStep(dirty);
        case kScrollFling:
            return ScrollByPixels(pixels, dirty);
        default:
            return 0;
    }
}

int CTextDocument::PixelStepSpeed() {
    const ReadingSettings& settings = Settings();
    return std::clamp(settings.runningScroll.speed, 1, std::max(1, settings.textStyle.font.size));
}

BOOL CTextDocument::ScrollPageStep() {
    if (IsAtEnd()) return 0;
    PageDown();
    return 1;
}

BOOL CTextDocument::ScrollLineStep() {
    if (IsAtEnd()) return 0;
    pageStarts_.clear();
    AppendLine(holder_, page_, true);
    if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
    return 1;
}

BOOL CTextDocument::ScrollPixelStep(RECT& dirty) {
    if (IsAtEnd()) return 0;
    ReadingSettings& settings = Settings();
    pageStarts_.clear();
    settings.scrollCounter += PixelStepSpeed();
    AcrossAxis axis = MakeAxis(page_, settings);
    RECT left{0, 0, 0, 0};
    if (!page_.lines.empty() && axis.start - axis.origin >= axis.band) {
        // The first line has left the text area: the next one takes its place and
        // stays where it is drawn. What its glyphs drew beyond their band goes too.
        left = axis.Band(axis.start, axis.origin + axis.pitch);
        page_.lines.pop_front();
        settings.scrollCounter -= axis.pitch;
        axis = MakeAxis(page_, settings);
        if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
    }
    int blockEnd = axis.origin + axis.pitch * page_.maxLines;
    if (blockEnd <= axis.end && page_.LineCount() <= page_.maxLines + 1) AppendLine(holder_, page_, false);
    dirty = axis.Band(axis.end - axis.pitch, axis.end);
    JoinRect(dirty, left);
    return 1;
}

BOOL CTextDocument::ScrollEndlessStep(RECT& dirty) {
    if (IsAtEnd()) return 0;
    ReadingSettings& settings = Settings();
    pageStarts_.clear();
    AcrossAxis axis = MakeAxis(page_, settings);
    const int ring = axis.pitch * std::max(1, page_.maxLines);
    const int speed = PixelStepSpeed();
    int before = settings.scrollCounter;
    if (before < 0 || before >= ring) before = 0;
    int after = before + speed;
    if (after >= ring) after = 0;
    settings.scrollCounter = after;
    const int oldRow = before / axis.pitch, newRow = after / axis.pitch;
    if (newRow != oldRow) {
        // The row written over is done: its oldest line goes, the next one comes.
        if (!page_.lines.empty()) page_.lines.pop_front();
        if (page_.LineCount() <= page_.maxLines) AppendLine(holder_, page_, false);
    }
    // The newest line is written over the oldest one, starting from the top of its row.
    if (before == 0 && page_.LineCount() <= page_.maxLines) AppendLine(holder_, page_, false);
    dirty = axis.Row(newRow, speed + 1);
    if (newRow != oldRow) {
        RECT previous = axis.Row(oldRow, speed + 1);
        UnionRect(&dirty, &dirty, &previous);
    }
    IntersectRect(&dirty, &dirty, &axis.area);
    return 1;
}

BOOL CTextDocument::ScrollByPixels(int pixels, RECT& dirty) {
    ReadingSettings& settings = Settings();
    pageStarts_.clear();
    bool forward = pixels >= 0;
    if ((!forward && IsAtStart()) || (forward && IsAtEnd() && page_.LineCount() < page_.maxLines)) {
        settings.scrollCounter = 0;
        return 0;
    }
    settings.scrollCounter += pixels;
    AcrossAxis axis = MakeAxis(page_, settings);
    const int count = page_.LineCount();
    const int blockEnd = axis.origin + axis.pitch * count;
    // The lines that leave may have drawn beyond their bands: that goes too.
    RECT left{0, 0, 0, 0};
    if (forward) {
        int leaving = 0;
        while (leaving < count && axis.origin + axis.pitch * leaving + axis.band <= axis.start) ++leaving;
        int needed = blockEnd <= axis.end ? (axis.end - blockEnd) / axis.pitch + 1 : 0;
        if (leaving > 0) left = axis.Band(axis.start, axis.origin + axis.pitch * leaving);
        FlingForward(leaving, needed);
    } else {
        int needed = CeilDiv(axis.origin - axis.start, axis.pitch);
        int leaving = blockEnd > axis.end ? (blockEnd - axis.end) / axis.pitch : 0;
        if (leaving > 0) left = axis.Band(axis.end - axis.pitch, axis.end);
        if (!FlingBackward(needed, leaving)) return 0;
    }
    int moved = forward ? pixels : -pixels;
    axis = MakeAxis(page_, settings);
    dirty = forward ? axis.WholeLines(axis.end - moved, axis.end) : axis.WholeLines(axis.start, axis.start + moved);
    JoinRect(dirty, left);
    if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
    return 1;
}

void CTextDocument::FlingForward(int leaving, int needed) {
    ReadingSettings& settings = Settings();
    const int pitch = std::max(1, settings.textStyle.font.GetLinePitch());
    for (int i = 0; i < leaving && !page_.lines.empty(); ++i) {
        page_.lines.pop_front();
        settings.scrollCounter -= pitch;
    }
    for (int i = 0; i < needed; ++i) {
        if (!AppendLine(holder_, page_, false)) break;
    }
}

bool CTextDocument::FlingBackward(int needed, int leaving) {
    ReadingSettings& settings = Settings();
    CBufferedTextStream* stream = Stream();
    const int pitch = std::max(1, settings.textStyle.font.GetLinePitch());
    TypesetPage before = NewPageLikeCurrent();
    bool beforeStart = true;
    if (needed > 0) {
        const DWORD bottom = stream->Tell();
        const int32_t lastLineEnd = holder_.lastLineEnd;
        const bool paragraphStart = holder_.paragraphStart;
        // A page at a time, nearest first, until the lines that come into view are
        // there: a fast fling may move further than a page in one step.
        while (before.LineCount() < needed && beforeStart) {
            const TypesetPage& above = before.lines.empty() ? page_ : before;
            DWORD top = above.lines.empty() ? bottom : DWORD(above.lines.front().start);
            TypesetPage chunk = NewPageLikeCurrent();
            if (!stream->Seek(top)) break;
            beforeStart = FillPageBackward(holder_, chunk, needed - before.LineCount());
            if (chunk.lines.empty()) break;
            while (chunk.LineCount() > needed - before.LineCount()) chunk.lines.pop_front();
            before.lines.splice(before.lines.begin(), chunk.lines);
        }
        stream->Seek(bottom);
        RestartReadingAt(lastLineEnd, paragraphStart);
        if (!beforeStart && before.lines.empty()) {
            settings.scrollCounter = 0;
            return false;
        }
    }
    // At the start of the text no more lines go at the bottom than came in at the top.
    if (!beforeStart) leaving = std::min(leaving, before.LineCount());
    settings.scrollCounter += pitch * before.LineCount();
    page_.lines.splice(page_.lines.begin(), before.lines);
    // A step longer than the area leaves some of the new lines below it too.
    RemoveLinesFromBottom(leaving);
    return true;
}
