// The book sources against their targets, side by side in one run:
//   GBK decoding in 32 KB windows against iconv(3) on the same 50 MB of text (each
//   window converted whole by the codec, by the system's code-page conversion alone,
//   the codec character by character, and the text stream reading the file);
//   opening a 200 MB TXT book and reading its first 32 KB against a 1 MB book;
//   reading a 50 MB book backward against forward, character by character;
//   opening a UMD book and reading at its middle, beside inflating one of its blocks,
//   and whether the read inflates only the blocks its window covers;
//   peak memory while reading a 200 MB book from end to end, in a process of its own.
// Times are the best of several runs, taken in turns. The books are generated in a
// temporary folder and removed afterwards.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iconv.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "../tests/support/IconvText.h"
#include "../tests/support/UmdBuilder.h"
#include "books/BookFactory.h"
#include "books/TextStream.h"
#include "books/UmdBook.h"
#include "engine/LocalFileProvider.h"
#include "platform/files/WinFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/WideString.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest of several runs: on a shared machine the other runs measure the others.
double Best(int runs, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(work));
    return best;
}

// About a megabyte of novel-like Chinese text: paragraphs of common characters with
// punctuation, some Latin words and numbers.
std::u16string NovelText(size_t units) {
    const std::u16string pool =
        u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本经头面公同三已老从动两长";
    std::mt19937 random(1);
    std::u16string text;
    while (text.size() < units) {
        text += u"　　";
        for (int sentence = 1 + random() % 6; sentence > 0; --sentence) {
            for (int n = 4 + random() % 20; n > 0; --n) text += pool[random() % pool.size()];
            if (random() % 8 == 0) text += u" Quillmere " + LongToWide(LONG(random() % 2000));
            text += random() % 3 ? u"，" : u"。";
        }
        text += u"\r\n";
    }
    text.resize(units);
    return text;
}

// Whole copies of chunk (which ends with a whole character) up to at least bytes.
std::string WriteFile(const std::string& path, const std::string& chunk, size_t bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t written = 0; written < bytes; written += chunk.size()) std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    return path;
}

struct OpenBook {
    CBufferedTextStream stream;
    explicit OpenBook(const std::string& host) {
        CTextLayoutBook* book = GetBookFactory()->CreateTextBook(u"TXT", nullptr);
        std::u16string device = HostPathToDevice(host);
        if (!book || !book->Open(device.c_str()) || !stream.Open(book, CBufferedTextStream::kDocumentWindow)) {
            std::fprintf(stderr, "cannot open %s\n", host.c_str());
            std::exit(1);
        }
        stream.Seek(0);
    }
};

uint64_t ReadForward(CBufferedTextStream& s) {
    uint64_t sum = 0;
    for (WCHAR c = 0; s.ReadChar(c);) sum += c;
    return sum;
}

uint64_t ReadBackward(CBufferedTextStream& s) {
    uint64_t sum = 0;
    for (WCHAR c = 0; s.ReadCharBackward(c);) sum += c;
    return sum;
}

// The text decoded, in 32 KB windows of bytes in memory: decode takes a window and
// returns how many bytes it used (the rest, the start of a cut character, begins the
// next window). Only the decoding is timed, not reading the file.
template <class Decode>
void ForEachWindow(const std::string& bytes, Decode decode) {
    const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
    const BYTE* end = p + bytes.size();
    while (p < end) {
        size_t length = std::min<size_t>(0x8000, size_t(end - p));
        size_t used = decode(p, length);
        if (used == 0) break;
        p += used;
    }
}

// Adds up the units, or only the last of each window when timing.
struct Checksum {
    bool all;
    uint64_t sum = 0;
    void Add(const char16_t* units, size_t count) {
        if (all) {
            for (size_t i = 0; i < count; ++i) sum += units[i];
        } else if (count) {
            sum += units[count - 1];
        }
    }
};

uint64_t IconvWindows(const std::string& bytes, bool all) {
    iconv_t cd = iconv_open("UTF-16LE", "GBK");
    std::vector<char16_t> out(0x8000 + 16);
    Checksum check{all};
    ForEachWindow(bytes, [&](const BYTE* window, size_t length) {
        char* in = reinterpret_cast<char*>(const_cast<BYTE*>(window));
        size_t inLeft = length, outLeft = out.size() * 2;
        char* o = reinterpret_cast<char*>(out.data());
        iconv(cd, &in, &inLeft, &o, &outLeft);  // a cut last character stays for the next window
        check.Add(out.data(), (out.size() * 2 - outLeft) / 2);
        return length - inLeft;
    });
    iconv_close(cd);
    return check.sum;
}

// The GBK codec converting each window whole.
uint64_t CodecBufferWindows(const std::string& bytes, bool all) {
    CGbkCodec codec;
    Checksum check{all};
    ForEachWindow(bytes, [&](const BYTE* window, size_t length) {
        // A lead byte that ends the window waits for its trail in the next one.
        size_t leads = 0;
        while (leads < length && window[length - 1 - leads] >= 0x81 && window[length - 1 - leads] <= 0xFE) ++leads;
        size_t whole = length - leads % 2;
        int count = 0;
        WCHAR* wide = codec.DecodeBuffer(window, int(whole), count);
        check.Add(wide, size_t(count));
        delete[] wide;
        return whole;
    });
    return check.sum;
}

// The system's code-page conversion, into one buffer used for every window.
uint64_t ConversionWindows(const std::string& bytes, bool all) {
    std::vector<WCHAR> out(0x8000 + 1);
    Checksum check{all};
    ForEachWindow(bytes, [&](const BYTE* window, size_t length) {
        size_t leads = 0;
        while (leads < length && window[length - 1 - leads] >= 0x81 && window[length - 1 - leads] <= 0xFE) ++leads;
        size_t whole = length - leads % 2;
        int count = MultiByteToWideChar(936, 0, reinterpret_cast<const char*>(window), int(whole), out.data(), 0x8000);
        check.Add(out.data(), size_t(count));
        return whole;
    });
    return check.sum;
}

// The GBK codec character by character, stepping as the stream does.
uint64_t CodecCharWindows(const std::string& bytes, bool all) {
    CGbkCodec codec;
    Checksum check{all};
    ForEachWindow(bytes, [&](const BYTE* window, size_t length) {
        const BYTE* end = window + length;
        const BYTE* p = window;
        char16_t units[256];
        size_t n = 0;
        while (p + 1 < end || (p < end && *p < 0x80)) {
            codec.DecodeChar(p, units[n]);
            p = codec.NextChar(p);
            if (++n == 256) {
                check.Add(units, n);
                n = 0;
            }
        }
        check.Add(units, n);
        return size_t(p - window);
    });
    return check.sum;
}

// Counts the bytes read through a stream, to see how many blocks a UMD read inflates.
class CountingStream : public CByteStream {
public:
    explicit CountingStream(CByteStream* inner) : inner_(inner) {}
    ~CountingStream() override { delete inner_; }
    int IsMemoryStream() const override { return 0; }
    int Open(const WCHAR* path) override { return inner_->Open(path); }
    DWORD Read(void* buffer, DWORD count) override {
        ++reads;
        return inner_->Read(buffer, count);
    }
    int Seek(DWORD position) override { return inner_->Seek(position); }
    int Close() override { return inner_->Close(); }
    int IsOpen() const override { return inner_->IsOpen(); }
    DWORD GetSize() const override { return inner_->GetSize(); }
    const WCHAR* GetPath() const override { return inner_->GetPath(); }
    DWORD Tell() const override { return inner_->Tell(); }
    int reads = 0;

private:
    CByteStream* inner_;
};

// The high-water mark of this process's resident memory, in kilobytes.
long PeakKilobytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long peak = 0;
    while (f && std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
    }
    if (f) std::fclose(f);
    return peak;
}

// Runs this program afresh with the arguments and returns what it prints.
long RunFresh(const std::string& arguments) {
    std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + arguments;
    FILE* child = popen(command.c_str(), "r");
    long value = -1;
    if (child && std::fscanf(child, "%ld", &value) != 1) value = -1;
    if (child) pclose(child);
    return value;
}

void Line(const char* what, const std::string& ours, const std::string& theirs, double ratio, const char* target,
          bool met) {
    // A line without a target is a figure shown for comparison only.
    const char* verdict = !*target ? "" : met ? "met" : "NOT MET";
    std::printf("%-44s %-22s %-22s %8.2f  %-14s %s\n", what, ours.c_str(), theirs.c_str(), ratio, target, verdict);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // In a process of its own: the peak memory of reading a book from end to end, or of
    // starting alone.
    if (argc == 3 && std::string(argv[1]) == "--read-whole") {
        CLocalFileProvider provider;
        GetBookFactory()->SetFileProvider(&provider, &provider);
        {
            OpenBook b(argv[2]);
            ReadForward(b.stream);
            ReadBackward(b.stream);
        }
        GetBookFactory()->ClearFileProvider(&provider);
        std::printf("%ld\n", PeakKilobytes());
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--idle") {
        std::printf("%ld\n", PeakKilobytes());
        return 0;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "qm-bookbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    CLocalFileProvider provider;
    GetBookFactory()->SetFileProvider(&provider, &provider);

    std::string megabyte = qmtest::IconvEncode("GBK", NovelText(560000));  // about a megabyte
    std::string book1 = WriteFile(folder + "/one.txt", megabyte, 1 << 20);
    std::string book50 = WriteFile(folder + "/fifty.txt", megabyte, 50u << 20);
    std::string book200 = WriteFile(folder + "/two-hundred.txt", megabyte, 200u << 20);
    const double mb50 = double(std::filesystem::file_size(book50)) / (1 << 20);

    std::printf("%-44s %-22s %-22s %8s  %-14s\n", "measure", "ours", "other", "ratio", "target");

    // 1. GBK decoding in 32 KB windows against iconv, on the same bytes in memory.
    std::string fifty;
    {
        FILE* f = std::fopen(book50.c_str(), "rb");
        fifty.resize(std::filesystem::file_size(book50));
        fifty.resize(std::fread(fifty.data(), 1, fifty.size(), f));
        std::fclose(f);
    }
    uint64_t expected = IconvWindows(fifty, true);
    if (CodecBufferWindows(fifty, true) != expected || CodecCharWindows(fifty, true) != expected ||
        ConversionWindows(fifty, true) != expected)
        std::printf("(decoded text differs from iconv's)\n");
    double theirs = 1e9, buffer = 1e9, codec = 1e9, conversion = 1e9;
    for (int i = 0; i < 15; ++i) {  // in turns, so that all see the same machine
        theirs = std::min(theirs, Seconds([&] { IconvWindows(fifty, false); }));
        buffer = std::min(buffer, Seconds([&] { CodecBufferWindows(fifty, false); }));
        conversion = std::min(conversion, Seconds([&] { ConversionWindows(fifty, false); }));
        codec = std::min(codec, Seconds([&] { CodecCharWindows(fifty, false); }));
    }
    uint64_t oursSum = 0, iconvSum = 0;
    double ours = Best(3, [&] {
        OpenBook b(book50);
        oursSum = ReadForward(b.stream);
    });
    fifty = std::string();
    Line("GBK codec, 50 MB in 32 KB windows, whole", Format("%.0f MB/s", mb50 / buffer),
         Format("iconv %.0f MB/s", mb50 / theirs), theirs / buffer, ">= 3x faster", theirs / buffer >= 3);
    Line("  the system's conversion, one buffer", Format("%.0f MB/s", mb50 / conversion),
         Format("iconv %.0f MB/s", mb50 / theirs), theirs / conversion, "", false);
    Line("  the same character by character", Format("%.0f MB/s", mb50 / codec), Format("iconv %.0f MB/s", mb50 / theirs),
         theirs / codec, "", theirs / codec >= 3);
    Line("  through the text stream, from the file", Format("%.0f MB/s", mb50 / ours),
         Format("iconv %.0f MB/s", mb50 / theirs), theirs / ours, "", theirs / ours >= 3);

    // 2. Opening a book and reading its first 32 KB of text, 200 MB against 1 MB.
    auto firstWindow = [](const std::string& path) {
        OpenBook b(path);
        WCHAR c;
        while (b.stream.Tell() < 0x8000 && b.stream.ReadChar(c)) {
        }
    };
    firstWindow(book200);
    double small = 1e9, large = 1e9;
    for (int i = 0; i < 201; ++i) {  // in turns, so that both see the same machine
        small = std::min(small, Seconds([&] { firstWindow(book1); }));
        large = std::min(large, Seconds([&] { firstWindow(book200); }));
    }
    Line("open + first 32 KB, 200 MB against 1 MB", Format("%.0f us", large * 1e6), Format("%.0f us", small * 1e6),
         large / small, "<= 1.2, < 2 ms", large / small <= 1.2 && large < 0.002);

    // 3. Backward against forward over the whole 50 MB book.
    OpenBook whole(book50);
    double forward = 1e9, backward = 1e9;
    for (int i = 0; i < 3; ++i) {  // in turns: the book read to its end, then back to its start
        forward = std::min(forward, Seconds([&] { oursSum = ReadForward(whole.stream); }));
        backward = std::min(backward, Seconds([&] { iconvSum = ReadBackward(whole.stream); }));
    }
    if (oursSum != iconvSum) std::printf("(backward text differs from forward)\n");
    Line("50 MB backward against forward", Format("%.0f MB/s", mb50 / backward), Format("forward %.0f MB/s", mb50 / forward),
         forward / backward, ">= 0.5 speed", forward / backward >= 0.5);

    // 4. A UMD book opened and read at its middle, beside inflating one of its blocks
    // (opening walks every block head, so it has no bound against one block); the read
    // inflates only the blocks the stream's window covers.
    umdtest::TextBook umd;
    umd.text = NovelText(2u << 20);  // 4 MB of text, 128 blocks
    std::string umdPath = folder + "/book.umd";
    std::string umdBytes = umd.Bytes();
    WriteFile(umdPath, umdBytes, umdBytes.size());
    std::u16string umdDevice = HostPathToDevice(umdPath);
    int inflated = 0, covered = 0;
    double opening = 0, reading = 0;
    auto middle = [&] {
        auto* counting = new CountingStream(provider.CreateStream());
        auto* book = new CUmdBook(counting);
        CBufferedTextStream stream;
        opening += Seconds([&] {
            book->Open(umdDevice.c_str());
            stream.Open(book, CBufferedTextStream::kDocumentWindow);
        });
        int before = counting->reads;
        reading += Seconds([&] {
            stream.Seek(book->GetLength() / 2);
            WCHAR c;
            for (int i = 0; i < 2000 && stream.ReadChar(c);) ++i;
        });
        inflated = counting->reads - before;  // one read of stored bytes per block inflated
        DWORD first = stream.WindowStart() / 0x8000, last = (stream.WindowStart() + stream.WindowValid() - 1) / 0x8000;
        covered = int(last - first + 1);
    };
    middle();
    opening = reading = 0;
    double middleTime = Best(51, middle);
    std::string piece = umdtest::Utf16LE(umd.text.substr(umd.text.size() / 2, 0x4000));
    std::string stored = umdtest::Compress(piece);
    std::vector<Bytef> out(0x8000);
    double inflateTime = Best(51, [&] {
        uLongf length = 0x8000;
        uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(stored.data()), uLong(stored.size()));
    });
    Line("UMD open + read at its middle (4 MB text)", Format("%.0f us", middleTime * 1e6),
         Format("one block %.0f us", inflateTime * 1e6), middleTime / inflateTime, "", false);
    std::printf("  opening and reading: %.0f us and %.0f us on average\n", opening / 51 * 1e6, reading / 51 * 1e6);
    Line("  blocks inflated for the read", std::to_string(inflated) + " blocks", std::to_string(covered) + " in its window",
         covered ? double(inflated) / covered : 0, "only those", inflated <= covered);

    // 5. Peak memory reading a 200 MB book from end to end, each in a process of its own.
    long baseline = RunFresh("--idle");
    long peak = RunFresh("--read-whole " + book200);
    Line("peak memory, 200 MB book end to end", Format("%.1f MB", peak / 1024.0),
         Format("idle process %.1f MB", baseline / 1024.0), peak / (16 * 1024.0), "< 16 MB", peak > 0 && peak < 16 * 1024);

    GetBookFactory()->ClearFileProvider(&provider);
    std::filesystem::remove_all(folder);
    return 0;
}
