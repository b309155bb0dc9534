#include "engine/typeset/Typesetting.h"

#include <algorithm>

#include "engine/ReadingSettings.h"
#include "engine/document/TextDocument.h"

namespace {

// A width is kept in 8 bits: wider characters count as the widest width it holds, so
// that what is laid out and what is drawn agree.
constexpr int kMaxCharWidth = 255;

const ReadingSettings& DefaultSettings() {
    static const ReadingSettings defaults;
    return defaults;
}

const ReadingSettings& SettingsOf(const TypesetLine& line) {
    return line.settings ? *line.settings : DefaultSettings();
}

const ReadingSettings& SettingsOf(const TypesetPage& page) {
    return page.settings ? *page.settings : DefaultSettings();
}

int MeasureChar(const TypesetLine& line, WCHAR c) {
    if (!line.document) return 0;
    return std::clamp(line.document->MeasureText(&c, 1), 0, kMaxCharWidth);
}

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsWordJoiner(WCHAR c) { return c == u'\'' || c == u'_'; }
bool IsWordChar(WCHAR c) { return IsAsciiLetter(c) || IsWordJoiner(c); }
bool IsCjkIdeograph(WCHAR c) { return c >= 0x4E00 && c <= 0x9FA5; }

// The stream of a holder that can be read, else null.
CBufferedTextStream* StreamOf(CTextStreamHolder& holder) {
    return holder.stream && holder.stream->IsOpen() ? holder.stream : nullptr;
}

int32_t Tell(CBufferedTextStream* stream) { return int32_t(stream->Tell()); }

// Halves rounded toward minus infinity, as the layout formulas are written.
int HalfDown(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Lines the page holds fewer than it may: a paragraph laid out backward fills them
// from the bottom of its scratch list.
int RoomLeft(const TypesetPage& page) { return std::max(0, page.maxLines - page.LineCount()); }

}  // namespace

void BeginMeasure(TypesetPage& page) {
    if (page.document) page.document->BeginMeasure();
}

void EndMeasure(TypesetPage& page) {
    if (page.document) page.document->EndMeasure();
}

bool AppendChar(TypesetLine& line, WCHAR c, int lineWidth, int32_t position) {
    if (c < 32 && !IsLineBreakChar(c)) c = u' ';
    bool blank = IsBlankChar(c);
    if (line.count >= TypesetLine::kMaxChars) return blank;
    int w = MeasureChar(line, c);
    line.widths[line.count] = uint8_t(w);
    if (line.count == 0 || line.total + w <= lineWidth) {
        if (line.count == 0) line.start = position;
        line.chars[line.count] = c;
        line.positions[line.count] = position;
        line.total += w;
        ++line.count;
        return true;
    }
    // The line is full: what is left over spreads between its characters, and a line
    // of one character has no gaps to spread it over.
    line.gap = lineWidth > line.total && line.count > 1 ? float(lineWidth - line.total) / float(line.count - 1) : 0.0f;
    return blank;
}

void AddIndent(TypesetLine& line, int lineWidth, int32_t position) {
    AppendChar(line, u' ', lineWidth, position);
    AppendChar(line, u' ', lineWidth, position);
    int cell = std::clamp(SettingsOf(line).textStyle.font.size, 0, kMaxCharWidth);
    for (int i = 0; i < line.count; ++i) line.widths[i] = uint8_t(cell);
    line.total = line.count * cell;
}

bool IsWordPair(WCHAR a, WCHAR b) {
    if (IsAsciiLetter(a)) return IsAsciiLetter(b) || IsWordJoiner(b);
    return IsWordJoiner(a) && IsAsciiLetter(b);
}

bool BackOffWord(TypesetLine& line, int32_t& position, int& removed) {
    int i = line.count - 1;
    while (i > 0 && IsWordChar(line.chars[i])) --i;
    if (i <= 0) return false;
    WCHAR boundary = line.chars[i];
    if (!IsBlankChar(boundary) && !IsCjkIdeograph(boundary)) return false;
    if (i + 1 >= line.count) return false;
    removed = line.count - (i + 1);
    position = line.positions[i + 1];
    line.count = i + 1;
    return true;
}

bool EndsSentence(const TypesetLine& line, WCHAR next) {
    if (line.count == 0) return false;
    WCHAR last = line.chars[line.count - 1];
    if (last == u'!' || last == u'?' || last == 0xFF01 || last == 0xFF1F)
        return next != u'"' && next != 0x201C && next != u'\'';
    if (last == u'.' || last == 0x3002) return true;
    return IsLineBreakChar(next) || next == kParagraphSeparator || IsBlankChar(next);
}

bool TypesetNextLine(CTextStreamHolder& holder, int lineWidth, TypesetLine& line) {
    CBufferedTextStream* stream = StreamOf(holder);
    if (!stream) return false;
    const ReadingSettings& settings = SettingsOf(line);
    const bool indent = settings.FirstLineIndent;
    const bool smartEnter = settings.IsSmartEnter;
    const bool wordBreak = settings.IsWordBreak;

    int32_t p = Tell(stream);
    line.start = p;
    if (p != holder.lastLineEnd) holder.paragraphStart = false;
    if (holder.paragraphStart && indent) AddIndent(line, lineWidth, p);

    bool result = false;
    bool pendingBreak = false;
    int32_t q = Tell(stream);
    WCHAR c = 0;
    if (stream->ReadChar(c)) {
        for (;;) {
            if (pendingBreak) {
                if (EndsSentence(line, c)) {
                    stream->Seek(DWORD(q));
                    result = true;
                    break;
                }
                pendingBreak = false;
            }
            if (indent && holder.paragraphStart && IsBlankChar(c)) {
                // Leading blanks of a paragraph vanish behind the indent.
            } else if (IsLineBreakChar(c) || c == kParagraphSeparator) {
                if (c != kParagraphSeparator) {
                    // CR LF, LF CR, LF LF and CR CR are one break each.
                    DWORD r = stream->Tell();
                    WCHAR d = 0;
                    if (!stream->ReadChar(d)) break;
                    if (!IsLineBreakChar(d)) stream->Seek(r);
                }
                holder.paragraphStart = true;
                if (!smartEnter) {
                    result = true;
                    break;
                }
                pendingBreak = true;
            } else {
                holder.paragraphStart = false;
                if (!AppendChar(line, c, lineWidth, q)) {
                    int32_t backOff = q;
                    int removed = 0;
                    if (wordBreak && line.count > 0 && IsWordPair(line.chars[line.count - 1], c))
                        BackOffWord(line, backOff, removed);
                    stream->Seek(DWORD(backOff));
                    result = true;
                    break;
                }
            }
            q = Tell(stream);
            if (!stream->ReadChar(c)) break;
        }
    }
    holder.lastLineEnd = Tell(stream);
    return result;
}

bool FillLine(CTextStreamHolder& holder, int lineWidth, TypesetLine& line) {
    CBufferedTextStream* stream = StreamOf(holder);
    if (!stream) return false;
    int32_t p = Tell(stream);
    bool atParagraph = holder.paragraphStart && p == holder.lastLineEnd;
    bool ok;
    for (;;) {
        ok = TypesetNextLine(holder, lineWidth, line);
        if (!ok || !SettingsOf(line).SkipBlankLine || !line.IsBlank()) break;
        line.Clear();
    }
    line.start = p;
    line.paragraphStart = atParagraph;
    return ok;
}

bool FillPageForward(CTextStreamHolder& holder, TypesetPage& page) {
    BeginMeasure(page);
    bool ok = true;
    while (!page.IsFull()) {
        if (!FillLine(holder, page.lineWidth, page.AddLine())) {
            ok = false;
            break;
        }
    }
    EndMeasure(page);
    return ok;
}

bool AppendLine(CTextStreamHolder& holder, TypesetPage& page, bool dropFirst) {
    CBufferedTextStream* stream = StreamOf(holder);
    if (!stream || stream->AtEnd()) return false;
    BeginMeasure(page);
    bool ok = FillLine(holder, page.lineWidth, page.AddLine());
    EndMeasure(page);
    if (dropFirst && !page.lines.empty()) page.lines.pop_front();
    return ok;
}

namespace {

// Character by character backwards (the encodings that step back exactly). The break
// met first, before any character, ends the paragraph being read; the next one ends
// it at its beginning.
bool ReadParagraphByCharacter(CBufferedTextStream* stream, CLineBuffer& buffer) {
    int breaks = 0;
    bool ok = true;
    WCHAR c = 0;
    for (;;) {
        if (!stream->ReadCharBackward(c)) {
            ok = false;
            break;
        }
        if (IsLineBreakChar(c)) {
            // A break after characters of the paragraph is where the paragraph began:
            // going on would join the paragraph before it to this one.
            if (++breaks == 2 || buffer.Count() > 0) break;
            continue;
        }
        if (c == kParagraphSeparator) break;
        if (!buffer.Append(c, Tell(stream))) {
            stream->ReadChar(c);
            break;
        }
    }
    buffer.Reverse();
    return ok;
}

// The multibyte code page: back to two consecutive breaks (or a paragraph separator,
// or as many characters as the buffer holds), in reading order with the positions of
// forward reading. Single breaks inside stay characters of the paragraph. (The
// characters met stepping back are those reading forward from the paragraph's start
// meets, as the codec steps back exactly as it steps forward, so one pass suffices.)
bool ReadParagraphByCodePage(CBufferedTextStream* stream, CLineBuffer& buffer) {
    int stepped = 0;
    bool ok = true;
    // Breaks just stepped over: they end the paragraph when a second one follows, and
    // belong to it when a character does.
    WCHAR pending = 0;
    int32_t pendingAt = 0;
    bool hasPending = false;
    WCHAR c = 0;
    for (;;) {
        if (!stream->ReadCharBackward(c)) {
            ok = false;
            break;
        }
        ++stepped;
        int32_t at = Tell(stream);
        if (IsLineBreakChar(c)) {
            if (hasPending) break;
            pending = c, pendingAt = at, hasPending = true;
        } else if (c == kParagraphSeparator) {
            break;
        } else {
            if (hasPending) buffer.Append(pending, pendingAt);
            hasPending = false;
            buffer.Append(c, at);
            // Every character stepped over is one of the paragraph's.
            if (stepped >= buffer.Capacity()) break;
        }
    }
    buffer.Reverse();
    return ok;
}

}  // namespace

bool ReadParagraphBackward(CTextStreamHolder& holder, CLineBuffer& buffer) {
    CBufferedTextStream* stream = StreamOf(holder);
    if (!stream) return false;
    const CTextCodec* codec = stream->GetSource()->GetCodec();
    if (codec && codec->EncodingId() == kEncodingCodePage) return ReadParagraphByCodePage(stream, buffer);
    return ReadParagraphByCharacter(stream, buffer);
}

void PrependParagraph(TypesetPage& page, const CLineBuffer& buffer, int32_t position) {
    if (page.IsFull()) return;
    const ReadingSettings& settings = SettingsOf(page);
    const bool indent = settings.FirstLineIndent;
    const bool wordBreak = settings.IsWordBreak;

    int begin = 0;
    if (indent) {
        while (begin < buffer.Count() && IsBlankChar(buffer.CharAt(begin))) ++begin;
    }
    TypesetPage scratch;
    scratch.document = page.document;
    scratch.settings = page.settings;
    if (begin >= buffer.Count() || buffer.IsBlank()) {
        TypesetLine& line = scratch.AddLine();
        AppendChar(line, u' ', page.lineWidth, position);
        line.start = position;
    } else {
        TypesetLine* line = &scratch.AddLine();
        line->start = position;
        if (indent) AddIndent(*line, page.lineWidth, buffer.PositionAt(begin));
        int i = begin;
        while (i < buffer.Count()) {
            if (AppendChar(*line, buffer.CharAt(i), page.lineWidth, buffer.PositionAt(i))) {
                ++i;
                continue;
            }
            int32_t backOff = 0;
            int removed = 0;
            if (wordBreak && i > begin && IsWordPair(buffer.CharAt(i - 1), buffer.CharAt(i)) &&
                BackOffWord(*line, backOff, removed)) {
                i -= removed;
            }
            line = &scratch.AddLine();
            line->start = buffer.PositionAt(i);
        }
    }
    // The paragraph's last lines go in front of the page; its beginning may not fit.
    int keep = std::min(RoomLeft(page), scratch.LineCount());
    auto from = scratch.lines.end();
    std::advance(from, -keep);
    page.lines.splice(page.lines.begin(), scratch.lines, from, scratch.lines.end());
}

bool FillPageBackward(CTextStreamHolder& holder, TypesetPage& page, int lineLimit) {
    CBufferedTextStream* stream = StreamOf(holder);
    if (!stream) return false;
    const DWORD back = stream->Tell();
    const bool skipBlank = SettingsOf(page).SkipBlankLine;
    BeginMeasure(page);
    CLineBuffer buffer;
    bool ok = true;
    while (!page.IsFull() && ok) {
        ok = ReadParagraphBackward(holder, buffer);
        bool blank = buffer.IsBlank();
        if ((ok || !blank) && !(skipBlank && blank)) PrependParagraph(page, buffer, Tell(stream));
        if (lineLimit > 0 && page.LineCount() >= lineLimit) break;
        buffer.Clear();
    }
    stream->Seek(back);
    EndMeasure(page);
    return ok;
}

void TakePageMetrics(TypesetPage& page) {
    int lineWidth = 0, maxLines = 0;
    GetPageMetrics(SettingsOf(page), &lineWidth, &maxLines);
    page.lineWidth = lineWidth;
    page.maxLines = maxLines;
}

void ClearPage(TypesetPage& page) {
    page.lines.clear();
    page.highlight = LinkRecord();
}

void ResetPage(TypesetPage& page) {
    ClearPage(page);
    TakePageMetrics(page);
}

PagePoint PageOrigin(const TypesetPage& page) {
    const ReadingSettings& settings = SettingsOf(page);
    RECT area;
    GetTextAreaRect(settings, &area, false);
    const FontStyle& font = settings.textStyle.font;
    int pitch = font.GetLinePitch();
    int offset = settings.runningScroll.IsPixelOrFling() ? settings.scrollCounter : 0;
    PagePoint point;
    if (settings.viewLayout.verticalText) {
        point.x = area.right - HalfDown(font.gap + area.right - pitch * page.maxLines - area.left) + offset;
        point.y = area.top + HalfDown(area.bottom - page.lineWidth - area.top);
    } else {
        point.x = area.left + HalfDown(area.right - page.lineWidth - area.left);
        point.y = area.top + HalfDown(font.gap + area.bottom - pitch * page.maxLines - area.top) - offset;
    }
    return point;
}

PagePoint PageEnd(const TypesetPage& page, bool countLinesInUse) {
    PagePoint point = PageOrigin(page);
    int n = countLinesInUse ? page.LineCount() : page.maxLines;
    int extent = SettingsOf(page).textStyle.font.GetLinePitch() * n;
    if (SettingsOf(page).viewLayout.verticalText)
        point.x -= extent;
    else
        point.y += extent;
    return point;
}
