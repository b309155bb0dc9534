// DrawTextW: lines broken at line ends and (with DT_WORDBREAK) where the rectangle is
// full, aligned, cut with an ellipsis, and measured by DT_CALCRECT with the very same
// layout that drawing uses.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Text.h"

namespace gdi {

namespace {

const std::u16string kEllipsis = u"...";

// Characters that allow a break beside them without a space. Surrogates count as well, so
// characters above 0xFFFF wrap like ideographs.
bool IsWide(char16_t c) {
    return (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4) || (c >= 0xF900 && c < 0xFB00) ||
           (c >= 0xFE30 && c < 0xFE50) || (c >= 0xFF00 && c < 0xFFF0) || (c >= 0xD800 && c < 0xE000);
}

// Characters a line may not start with, and ones it may not end with.
bool NoBreakBefore(char16_t c) {
    static const std::u16string set = u"，。、；：？！）》」』】〉”’,.;:?!)]}…";
    return set.find(c) != std::u16string::npos;
}
bool NoBreakAfter(char16_t c) {
    static const std::u16string set = u"（《「『【〈“‘([{";
    return set.find(c) != std::u16string::npos;
}

// Whether a line may break between text[i - 1] and text[i].
bool BreakBetween(const std::u16string& text, size_t i) {
    // Needs 0 < i < text.size(). The prohibitions come before the space test, so a space followed
    // by closing punctuation offers no break.
    char16_t a = text[i - 1], b = text[i];
    if (b >= 0xDC00 && b < 0xE000) return false;  // inside a surrogate pair
    if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
    if (a == u' ') return true;
    return IsWide(a) || IsWide(b);
}

struct Line {
    std::u16string text;
    std::vector<int> underlined;  // offsets of prefixed characters
    int width = 0;
};

struct Layout {
    std::vector<Line> lines;
    int lineHeight = 0;
};

// Removes the "&" prefixes, remembering which characters they marked.
std::u16string StripPrefixes(const std::u16string& in, std::vector<int>* marks) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // "A&Bc && d" becomes "ABc & d" with a mark at offset 1: a doubled ampersand stands for
        // itself and is not marked, and a lone one at the end vanishes. Marks are offsets into the
        // stripped text.
        if (in[i] == u'&') {
            if (i + 1 >= in.size()) break;
            ++i;
            if (in[i] != u'&') marks->push_back(static_cast<int>(out.size()));
        }
        out += in[i];
    }
    return out;
}

int Width(RealizedFont& font, const std::u16string& s) {
    return MeasureRun(font, reinterpret_cast<const WCHAR*>(s.data()), static_cast<int>(s.size()), nullptr);
}

// The longest start of s that fits width together with the ellipsis, plus the ellipsis.
std::u16string WithEllipsis(RealizedFont& font, const std::u16string& s, int width) {
    // With width 50 and an ellipsis of 12 the room is 38, so running widths 10, 20, 30, 40 keep
    // three characters. Negative room keeps none, and the ellipsis comes back alone.
    int room = width - Width(font, kEllipsis);
    std::vector<int> partial(s.size());
    MeasureRun(font, reinterpret_cast<const WCHAR*>(s.data()), static_cast<int>(s.size()), partial.data());
    size_t keep = 0;
    while (keep < s.size() && partial[keep] <= room) ++keep;
    // Keeps the cut from leaving half a surrogate pair.
    if (keep < s.size() && keep > 0 && s[keep] >= 0xDC00 && s[keep] < 0xE000) --keep;
    while (keep > 0 && s[keep - 1] == u' ') --keep;
    return s.substr(0, keep) + kEllipsis;
}

// Breaks one paragraph into lines of at most width (at least one character each).
void Wrap(RealizedFont& font, const std::u16string& para, int width, std::vector<std::u16string>* out) {
    if (para.empty()) {
        out->push_back(para);
        return;
    }
    // ext[i] is the width from the paragraph's start through character i, so one measurement
    // serves all lines: a line from start to end is ext[end] - ext[start - 1] wide.
    std::vector<int> ext(para.size());
    MeasureRun(font, reinterpret_cast<const WCHAR*>(para.data()), static_cast<int>(para.size()), ext.data());
    size_t start = 0;
    while (start < para.size()) {
        int base = start ? ext[start - 1] : 0;
        size_t end = start, lastBreak = 0;
        while (end < para.size()) {
            // Noted before the width test, so a break directly in front of the overflowing
            // character still counts. Zero can mean "none" because a real break is always greater
            // than start.
            if (end > start && BreakBetween(para, end)) lastBreak = end;
            // Spaces may hang past the edge; they are dropped at the break.
            if (para[end] != u' ' && ext[end] - base > width && end > start) break;
            ++end;
        }
        // With text left over, the line goes back to its last break; a word too long for the line
        // has none and is cut where it overflowed.
        if (end < para.size() && lastBreak > start) end = lastBreak;
        if (end < para.size() && end > start && para[end] >= 0xDC00 && para[end] < 0xE000) --end;
        // Stepping back from a surrogate pair can leave the line empty; taking one unit keeps the
        // loop moving.
        if (end == start) end = start + 1;
        size_t trimmed = end;
        while (trimmed > start && para[trimmed - 1] == u' ') --trimmed;
        out->push_back(para.substr(start, trimmed - start));
        start = end;
        while (start < para.size() && para[start] == u' ') ++start;
    }
}

// Works in stages: strip prefixes, split into pieces, drop pieces that do not fit, then shorten
// and measure each. pieces and starts run in parallel, so whatever is removed from one must be
// removed from the other, or the marks land on the wrong line.
Layout MakeLayout(RealizedFont& font, const std::u16string& raw, const RECT& rect, UINT format) {
    Layout layout;
    layout.lineHeight = font.Metrics().height;
    std::vector<int> marks;
    std::u16string text = (format & DT_NOPREFIX) ? raw : StripPrefixes(raw, &marks);
    int width = rect.right - rect.left;

    std::vector<std::u16string> pieces;
    std::vector<size_t> starts;  // offset of each piece in text, for the prefix marks
    auto add = [&](const std::u16string& piece, size_t offset) {
        pieces.push_back(piece);
        starts.push_back(offset);
    };
    if (format & DT_SINGLELINE) {
        std::u16string one;
        for (char16_t c : text)
            if (c != u'\r' && c != u'\n') one += c;
        add(one, 0);
    } else {
        size_t begin = 0;
        // Runs one step past the end so that the last paragraph is added without a line end after
        // it; empty text thus gives one empty line.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
            std::u16string para = text.substr(begin, i - begin);
            if (format & DT_WORDBREAK) {
                std::vector<std::u16string> lines;
                Wrap(font, para, width, &lines);
                size_t offset = begin;
                for (const std::u16string& l : lines) {
                    offset = text.find(l, offset);
                    add(l, offset == std::u16string::npos ? begin : offset);
                }
            } else {
                add(para, begin);
            }
            // CR LF is one line end: in "a\r\nb" i moves from 1 to 2 and the next paragraph begins
            // at 3.
            if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            begin = i + 1;
        }
        if (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) {
            pieces.pop_back();  // a final line end opens no further line
            starts.pop_back();
        }
    }

    bool ellipsis = (format & DT_END_ELLIPSIS) != 0;
    if (ellipsis && !(format & DT_CALCRECT) && !(format & DT_SINGLELINE)) {
        // Lines below the rectangle are dropped; the last one shown ends in the ellipsis.
        int height = rect.bottom - rect.top;
        // Only whole lines count, and at least one is kept: a height of 50 with lines of 16 fits
        // 3.
        size_t fit = static_cast<size_t>(std::max(1, layout.lineHeight > 0 ? height / layout.lineHeight : 1));
        if (pieces.size() > fit) {
            pieces.resize(fit);
            starts.resize(fit);
            // Added even where the line itself would fit, because text after it was dropped.
            pieces.back() = WithEllipsis(font, pieces.back(), width);
        }
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        Line line;
        line.text = pieces[i];
        if (ellipsis && Width(font, line.text) > width) line.text = WithEllipsis(font, line.text, width);
        // Marks are offsets into the whole text; those outside this line, or beyond its shortened
        // end, are skipped.
        for (int m : marks) {
            int offset = m - static_cast<int>(starts[i]);
            if (offset >= 0 && offset < static_cast<int>(line.text.size())) line.underlined.push_back(offset);
        }
        // Measured after any shortening, since alignment and DT_CALCRECT work from the final text.
        line.width = Width(font, line.text);
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace

}  // namespace gdi

using namespace gdi;

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Target t;
    if (!text || !rect || !GetTarget(hdc, &t)) return 0;
    RealizedFont* font = SelectedFont(t.dc);
    if (!font) return 0;
    if (count < 0) {
        count = 0;
        while (text[count]) ++count;
    }
    std::u16string raw(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(count));
    Layout layout = MakeLayout(*font, raw, *rect, format);
    int lines = static_cast<int>(layout.lines.size());
    int height = lines * layout.lineHeight;
    // Measuring draws nothing and leaves left and top alone; right becomes the widest line's edge,
    // even when that is narrower than the rectangle passed in.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : layout.lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    bool single = (format & DT_SINGLELINE) != 0;
    // Vertical alignment applies to single lines only. A line of 16 in a rectangle of 40 starts 12
    // below the top; a line taller than the rectangle starts above it.
    if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - layout.lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - layout.lineHeight;
    RECT clip = t.ToSurface(*rect);
    const RECT* clipPtr = (format & DT_NOCLIP) ? nullptr : &clip;
    for (int i = 0; i < lines; ++i) {
        const Line& line = layout.lines[i];
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - line.width;
        int ly = y + i * layout.lineHeight;
        const WCHAR* s = reinterpret_cast<const WCHAR*>(line.text.data());
        int n = static_cast<int>(line.text.size());
        DrawRun(t, *font, x + t.dx, ly + t.dy, s, n, nullptr, clipPtr, t.dc->bkMode == OPAQUE);
        // The underline starts after the measured width of the text before the marked character
        // and is as wide as that character.
        for (int offset : line.underlined) {
            int before = MeasureRun(*font, s, offset, nullptr);
            int width = MeasureRun(*font, s + offset, 1, nullptr);
            DrawRunLine(t, *font, x + t.dx, ly + t.dy, before, width, font->Metrics().underlineOffset, clipPtr,
                        t.dc->textColour);
        }
    }
    // For an aligned line the result is the distance from the rectangle's top to the text's
    // bottom: 12 + 16 = 28 in a rectangle of 40.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top + height;
    return height;
}
