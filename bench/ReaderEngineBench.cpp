// The reader engine against its targets, side by side in one run, on a 50 MB GBK web
// novel generated for the run (random Chinese paragraphs, full-width punctuation, blank
// lines and about 8,000 headings "第…章 title"):
//   paging down through the whole book at 480 x 640 with 16-pixel text (median and 99th
//   percentile per page), and paging up, both back through the pages left and laid out
//   backward after a jump;
//   going to the middle of a 200 MB book against a 1 MB book;
//   generating the chapters of the 50 MB book against grep -E -c on a UTF-8 copy;
//   finding a phrase that occurs only near the end against grep -F -b on the GBK bytes.
// The books are written to a temporary folder and removed afterwards.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/IconvText.h"
#include "../tests/support/NovelText.h"
#include "BenchSupport.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/TextDocument.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Percentile;
using bench::Verdict;

// Runs a command with its output sent to a file, and returns that output.
std::string Run(const std::vector<std::string>& args, const std::string& outputFile) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::freopen(outputFile.c_str(), "w", stdout);
        (void)out;
        setenv("LC_ALL", args[0].c_str(), 1);
        std::vector<char*> argv;
        for (size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    FILE* f = std::fopen(outputFile.c_str(), "rb");
    std::string text;
    char buffer[4096];
    for (size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    if (f) std::fclose(f);
    return text;
}

struct Reader {
    CWinCEReaderEngine engine{new CLocalFileProvider()};
    CTextDocument* document = nullptr;

    explicit Reader(const std::string& host) {
        if (!bench::OpenForReading(engine, host, host.c_str())) std::exit(1);
        document = static_cast<CTextDocument*>(engine.GetDocument());
    }
};

}  // namespace

int main() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qm-engine-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("QUILLMERE_HOME", dir.c_str(), 1);
    const std::string novel = (dir / "novel.txt").string(), utf8 = (dir / "novel-utf8.txt").string(),
                      big = (dir / "big.txt").string(), small = (dir / "small.txt").string();

    // ---- The books ----
    auto made = Clock::now();
    const std::u16string text = bench::SearchedNovel(), phrase = bench::kHiddenPhrase;
    std::string gbk = qmtest::IconvEncode("GBK", text);
    bench::WriteFile(novel, gbk);
    bench::WriteFile(utf8, qmtest::IconvEncode("UTF-8", text));
    bench::WriteFile(big, gbk, 4);
    bench::WriteFile(small, gbk.substr(0, 1 << 20));
    std::printf("books: %.1f MB GBK novel, %.1f MB and %.1f MB books (made in %.1f s)\n\n", gbk.size() / 1e6,
                4 * gbk.size() / 1e6, (1 << 20) / 1e6, bench::MsSince(made) / 1000);

    // ---- Paging ----
    {
        Reader reader(novel);
        std::vector<double> down, up, backward;
        while (!reader.document->IsAtEnd()) {
            auto start = Clock::now();
            reader.document->PageDown();
            down.push_back(bench::MsSince(start));
        }
        for (size_t i = 0; i < down.size(); ++i) {
            auto start = Clock::now();
            reader.document->PageUp();
            up.push_back(bench::MsSince(start));
        }
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i) {
            reader.document->GoToPosition(int(random() % gbk.size()));
            auto start = Clock::now();
            reader.document->PageUp();
            backward.push_back(bench::MsSince(start));
        }
        double dm = Percentile(down, 0.5), d99 = Percentile(down, 0.99);
        double um = Percentile(up, 0.5), u99 = Percentile(up, 0.99);
        double bm = Percentile(backward, 0.5), b99 = Percentile(backward, 0.99);
        std::printf("page down, %zu pages at 480x640, 16 px: median %.3f ms (target < 0.5: %s), p99 %.3f ms "
                    "(target < 2: %s)\n",
                    down.size(), dm, Verdict(dm < 0.5), d99, Verdict(d99 < 2));
        std::printf("page up back through them:  median %.3f ms, p99 %.3f ms = %.2fx / %.2fx page down "
                    "(target <= 2x: %s)\n",
                    um, u99, um / dm, u99 / d99, Verdict(um <= 2 * dm && u99 <= 2 * d99));
        std::printf("page up laid out backward after a jump: median %.3f ms, p99 %.3f ms = %.2fx / %.2fx page "
                    "down (target <= 2x: %s)\n\n",
                    bm, b99, bm / dm, b99 / d99, Verdict(bm <= 2 * dm && b99 <= 2 * d99));
    }

    // ---- Going to the middle ----
    {
        Reader large(big), little(small);
        auto timeMiddle = [](Reader& r) {
            std::vector<double> times;
            for (int i = 0; i < 15; ++i) {
                r.document->GoToPosition(0);
                auto start = Clock::now();
                r.document->GoToProgress(0.5);
                times.push_back(bench::MsSince(start));
            }
            return Percentile(times, 0.5);
        };
        double l = timeMiddle(large), s = timeMiddle(little);
        std::printf("GoToProgress(0.5): 200 MB book %.3f ms, 1 MB book %.3f ms, ratio %.2f (target <= 1.2 and "
                    "< 2 ms: %s)\n\n",
                    l, s, l / s, Verdict(l / s <= 1.2 && l < 2));
    }

    // ---- Chapters ----
    {
        Reader reader(novel);
        size_t found = 0;
        double scan = bench::BestMs(3, [&] {
            std::vector<BookEntry> chapters;
            reader.document->ScanChapters(u'第', u'章', chapters);
            found = chapters.size();
        });
        std::string pattern = "第 *[0123456789一二三四五六七八九十零壹贰叁肆伍陆柒捌玖拾〇百佰千仟]+ *章";
        std::string out = (dir / "grep.out").string();
        std::string counted;
        double grep = bench::BestMs(3, [&] { counted = Run({"C.UTF-8", "grep", "-E", "-c", pattern, utf8}, out); });
        size_t grepCount = std::strtoul(counted.c_str(), nullptr, 10);
        std::printf("chapter scan of the 50 MB book: %.1f ms, %zu headings; grep -E -c on the UTF-8 copy: %.1f "
                    "ms, %zu lines; %.2fx (target <= 3x and the same count: %s)\n\n",
                    scan, found, grep, grepCount, scan / grep, Verdict(scan <= 3 * grep && found == grepCount));
    }

    // ---- Search ----
    {
        Reader reader(novel);
        DWORD position = 0, length = 0;
        bool hit = false;
        double find = bench::BestMs(5, [&] {
            hit = reader.document->FindFrom(0, phrase.data(), int(phrase.size()), position, length);
        });
        std::string out = (dir / "grep.out").string();
        std::string bytes = qmtest::IconvEncode("GBK", phrase);
        std::string printed;
        double grep = bench::BestMs(5, [&] { printed = Run({"C", "grep", "-F", "-b", "-o", bytes, novel}, out); });
        size_t grepAt = std::strtoul(printed.c_str(), nullptr, 10);
        std::printf("finding a phrase near the end: %.1f ms at %u; grep -F -b: %.1f ms at %zu; %.2fx (target <= "
                    "2x: %s)\n",
                    find, hit ? position : 0u, grep, grepAt, find / grep, Verdict(find <= 2 * grep && hit && position == grepAt));
    }

    std::filesystem::remove_all(dir);
    return 0;
}
