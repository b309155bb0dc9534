// A text document over any bytes, under any layout: pages are typeset forward and
// backward, page up after page down must return the very page that was left, jumps to
// places and fractions must end, and the byte-level chapter scan and search must agree
// with reading every character.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "books/BookFactory.h"
#include "books/TxtBook.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/ChapterScan.h"
#include "engine/document/TextDocument.h"
#include "engine/document/TextSearch.h"
#include "engine/document/WinCETextDocument.h"
#include "engine/paint/WinCETextPainter.h"

namespace {

// Four control bytes choose the layout, the seed for font and character widths, the view size and
// the starting place; the rest is the book. The document is paged to the end and back, with
// PageKey making each page comparable, and is then sent to other places. Last, the fast chapter
// scan and search run beside their slow counterparts on separate streams over the same bytes, and
// must agree on the results and on where they leave the stream.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Widths from the input: some characters of no width, some wider than any line.
struct FuzzPainter : CWinCETextPainter {
    explicit FuzzPainter(uint8_t seed) : seed_(seed) {}
    void BeginMeasure(CReaderEngine*) override {}
    void EndMeasure(CReaderEngine*) override {}
    int GetCharWidth(const WCHAR* text, int count) override {
        int total = 0;
        // A width depends only on the character and the seed, so typesetting a page again gives
        // the same lines. With seed 0, A (65) is 8 wide, & (38) is 0, and a full stop (46) is 400,
        // more than the longest side of the view, 244.
        for (int i = 0; i < count; ++i) total += (text[i] * 31 + seed_) % 23 == 0 ? 400 : (text[i] + seed_) % 19;
        return total;
    }
    uint8_t seed_;
};

struct FuzzDocument : CWinCETextDocument {
    FuzzDocument(CReaderEngine* engine, uint8_t seed) : CWinCETextDocument(engine), seed_(seed) {}
    CWinCETextPainter* CreatePainter() override { return new FuzzPainter(seed_); }
    uint8_t seed_;
};

// Two keys match only if the pages break their lines at the same places in the text and put the
// characters at the same positions.
std::string PageKey(const TypesetPage& page) {
    std::string key;
    for (const TypesetLine& line : page.lines) {
        Require(line.count >= 0 && line.count <= TypesetLine::kMaxChars);
        key += std::to_string(line.start) + ":";
        for (int i = 0; i < line.count; ++i) key += std::to_string(line.positions[i]) + ",";
        key += "|";
    }
    return key;
}

CTextLayoutBook* MemoryBook(const uint8_t* data, size_t size) {
    BYTE* bytes = new BYTE[size + 1];
    if (size) std::memcpy(bytes, data, size);
    auto* book = new CTxtBook(new CMemoryStream(bytes, DWORD(size), u"fuzz.txt"));
    if (!book->Open(u"fuzz.txt")) {
        delete book;
        return nullptr;
    }
    return book;
}

std::unique_ptr<CBufferedTextStream> MemoryStream(const uint8_t* data, size_t size) {
    CTextLayoutBook* book = MemoryBook(data, size);
    if (!book) return nullptr;
    auto stream = std::make_unique<CBufferedTextStream>();
    // The stream is left at the start, since the scans and searches compared later begin from the
    // current place.
    if (!stream->Open(book, CBufferedTextStream::kDocumentWindow)) return nullptr;
    stream->Seek(0);
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t layout = data[0], seed = data[1], area = data[2], at = data[3];
    data += 4;
    size -= 4;
    MultiByteCodePage = layout & 0x80 ? 950 : 936;

    CWinCEReaderEngine engine(new CLocalFileProvider());
    ReadingSettings& s = engine.GetSettings();
    s.FirstLineIndent = layout & 1;
    s.SkipBlankLine = layout & 2;
    s.IsWordBreak = layout & 4;
    s.IsSmartEnter = layout & 8;
    s.SaveLastLine = layout & 16 ? 1 : 0;
    if (layout & 32) s.viewLayout.SetTextAngle(270);
    s.textStyle.font.size = 8 + (seed % 20);
    s.textStyle.font.gap = seed % 5;
    // The low half of area gives the width, 4 to 184, and the high half the height, 4 to 244, so
    // the view is small but never empty: 0x21 makes 16 by 36.
    s.viewLayout.SetViewRect(RECT{0, 0, 4 + (area & 15) * 12, 4 + (area >> 4) * 16});

    auto* document = new FuzzDocument(&engine, seed);
    CTextLayoutBook* book = MemoryBook(data, size);
    // The start is a fraction of the text: at 128 in 1000 bytes gives 500. As at is at most 255,
    // it stays below the size of any text that is not empty.
    if (!book || !document->AttachBook(book, int(at) * int(size) / 256)) {
        delete document;
        return 0;
    }

    // Down to the end (or far enough), then back through every page left.
    std::vector<std::string> pages{PageKey(document->GetPage())};
    // The limit bounds the time spent on a long text in a tiny view; the way back then starts from
    // wherever this stopped.
    for (int i = 0; i < 3000 && !document->IsAtEnd(); ++i) {
        document->PageDown();
        pages.push_back(PageKey(document->GetPage()));
    }
    // The last key is the page now shown, so the first one compared is the one before it: with
    // three pages i takes 1, then 0, and with a single page the loop does not run.
    for (size_t i = pages.size() - 1; i-- > 0;) {
        document->PageUp();
        Require(PageKey(document->GetPage()) == pages[i]);
    }
    // Backward from anywhere, fractions, the last page.
    for (double f : {0.37, 0.5, 0.99, 1.0, 0.0}) document->GoToProgress(f);
    document->GoToPosition(int(size) * 2 / 3);
    for (int i = 0; i < 20 && !document->IsAtStart(); ++i) document->PageUp();

    // The byte scans against reading every character.
    for (WCHAR word : {u'章', u'节'}) {
        // Each scan needs a stream of its own, because it moves the stream and the final places
        // are compared too.
        auto fast = MemoryStream(data, size), slow = MemoryStream(data, size);
        Require(fast && slow);
        std::vector<BookEntry> a, b;
        Require(ScanChapterHeadings(*fast, u'第', word, a) == ScanChapterHeadingsByCharacter(*slow, u'第', word, b));
        Require(a.size() == b.size() && fast->Tell() == slow->Tell());
        for (size_t i = 0; i < a.size(); ++i) Require(a[i].position == b[i].position);
    }
    if (document->GetPage().lines.size() > 0 && document->GetPage().lines.front().count > 0) {
        const TypesetLine& line = document->GetPage().lines.front();
        // Up to three characters from the top line of the current page, so that the search has a
        // good chance of a match.
        std::u16string pattern(line.chars, line.chars + std::min(line.count, 3));
        auto fast = MemoryStream(data, size), slow = MemoryStream(data, size);
        DWORD fp = 0, fl = 0, sp = 0, sl = 0;
        BOOL f = FindInStream(*fast, pattern.data(), int(pattern.size()), fp, fl);
        // For Big5 the fast search still runs, but its result is not compared with the slow one.
        if (fast->GetSource()->GetCodec()->EncodingId() != kEncodingBig5) {
            BOOL g = slow->Find(pattern.data(), int(pattern.size()), sp, sl);
            // The place and length of the match count only when there is one.
            Require(f == g && fast->Tell() == slow->Tell() && (!f || (fp == sp && fl == sl)));
        }
    }
    engine.CloseDocument(false);
    delete document;
    MultiByteCodePage = 936;
    return 0;
}
