// The markup books against their targets, side by side in one run:
//   converting a 5 MB HTML page to text against htmlcxx's own DOM parser on the same
//   bytes (at least half its speed);
//   opening a CHM book of 1,000 pages and reading its first page's text (under 20 ms);
//   building that book's contents tree of 1,000 entries (under 10 ms), and parsing its
//   sitemap alone.
// Times are medians of several runs, taken in turns.

#include <cstdio>
#include <random>
#include <string>

#include <htmlcxx/html/ParserDom.h>

#include "BenchSupport.h"
#include "books/ChmBook.h"
#include "books/HtmlTextConverter.h"
#include "platform/files/WinFiles.h"

namespace {

// About bytes of a page like those of saved novels and help files: paragraphs of GBK
// text with emphasis, entities, links, pictures, line breaks and a table now and then.
std::string HtmlPage(size_t bytes) {
    const char* const words[] = {"\xB5\xC4", "\xD2\xBB", "\xCA\xC7", "\xB2\xBB", "\xC1\xCB", "\xC8\xCB",
                                 "\xCE\xD2", "\xD4\xDA", "Quillmere", "2048", "&amp;", "&nbsp;"};
    std::mt19937 random(7);
    std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                       "<title>Bench</title><style>p { margin: 0 }</style></head><body>\n";
    for (int n = 0; page.size() < bytes; ++n) {
        page += "<p class=\"text\">";
        for (int w = 20 + int(random() % 60); w > 0; --w) {
            page += words[random() % std::size(words)];
            if (random() % 25 == 0) page += "<b>" + std::string(words[random() % 8]) + "</b>";
        }
        if (n % 5 == 0) page += "<a href=\"chapter" + std::to_string(n) + ".htm#top\" name=\"n" + std::to_string(n) + "\">next</a>";
        if (n % 17 == 0) page += "<img src=\"pic" + std::to_string(n % 40) + ".png\" width=\"120\" height=\"80\">";
        if (n % 23 == 0) page += "<table><tr><td>a</td><td>b</td></tr></table>";
        page += "<br>\n</p>\n";
    }
    return page + "</body></html>\n";
}

std::string ChmFixture() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../tests/data/books/chm/pages1000.chm";
}

void Report(const char* what, double ms, const char* target, bool met, const std::string& beside = "") {
    std::printf("%-52s %9.2f ms  %-22s %-14s %s\n", what, ms, beside.c_str(), target, met ? "met" : "NOT MET");
}

}  // namespace

int main() {
    std::printf("%-52s %12s  %-22s %-14s\n", "measure", "ours", "other", "target");

    std::string page = HtmlPage(5u << 20);
    CHtmlTextConverter converter;
    htmlcxx::HTML::ParserDom parser;
    size_t nodes = 0;
    double ours = 1e9, theirs = 1e9;
    for (int turn = 0; turn < 5; ++turn) {
        ours = std::min(ours, bench::MedianMs(1, [&] { converter.Convert(page.data(), page.data() + page.size()); }));
        theirs = std::min(theirs, bench::MedianMs(1, [&] { nodes = parser.parseTree(page).size(); }));
        converter.Reset();
    }
    char beside[64];
    std::snprintf(beside, sizeof beside, "htmlcxx DOM %.2f ms", theirs);
    std::printf("(a page of %zu bytes, %zu DOM nodes; ours %.2fx the DOM parser's speed)\n", page.size(), nodes,
                theirs / ours);
    Report("HTML to text, 5 MB page", ours, ">= 0.5x speed", ours <= 2 * theirs, beside);

    std::u16string chm = HostPathToDevice(ChmFixture());
    size_t textBytes = 0;
    double open = bench::MedianMs(21, [&] {
        CChmBook book;
        if (!book.Open(chm.c_str())) std::printf("(cannot open %s)\n", ChmFixture().c_str());
        std::string text(book.GetLength(), '\0');
        textBytes = book.Read(text.data(), DWORD(text.size()));
    });
    Report("CHM of 1,000 pages: open and read the first page", open, "< 20 ms", open < 20);
    if (textBytes == 0) std::printf("(the first page gave no text)\n");

    size_t entries = 0;
    double contents = bench::MedianMs(21, [&] {
        CChmFile file;
        file.OpenChm(chm.c_str(), 1);
        entries = file.GetContents().size();
    });
    Report("CHM contents tree of 1,000 entries (open and build)", contents, "< 10 ms", contents < 10 && entries == 1000);

    CChmFile file;
    file.OpenChm(chm.c_str(), 1);
    std::unique_ptr<ChmObject> hhc = file.FindChmObject(u"/toc.hhc");
    DWORD read = 0;
    std::unique_ptr<BYTE[]> bytes = hhc ? file.ReadChmObject(*hhc, read) : nullptr;
    double parse = bench::MedianMs(21, [&] {
        TocList list;
        ParseHhcContents(bytes.get(), read, list);
        FixLeafFlags(list);
    });
    Report("  its sitemap parsed alone", parse, "< 10 ms", parse < 10);
    return 0;
}
