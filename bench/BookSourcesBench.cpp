// The book sources against their targets, side by side in one run:
//   GBK decoding in 32 KB windows against iconv(3) on the same 50 MB file;
//   opening a 200 MB TXT book and reading its first 32 KB against a 1 MB book;
//   reading a 50 MB book backward against forward, character by character;
//   reading the middle of a UMD book against inflating one of its blocks;
//   peak memory while reading a 200 MB book from end to end.
// The books are generated in a temporary folder and removed afterwards.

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

#include "../tests/books/IconvText.h"
#include "../tests/books/UmdBuilder.h"
#include "books/BookFactory.h"
#include "books/TextStream.h"
#include "books/UmdBook.h"
#include "engine/LocalFileProvider.h"
#include "platform/files/WinFiles.h"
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

// iconv doing what the stream does: the file in 32 KB windows into wide characters,
// a character cut by a window's end carried into the next.
uint64_t IconvWindows(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    iconv_t cd = iconv_open("UTF-16LE", "GBK");
    std::vector<char> in(0x8000), out(0x10000 + 16);
    size_t carried = 0;
    uint64_t sum = 0;
    for (;;) {
        size_t n = std::fread(in.data() + carried, 1, 0x8000 - carried, f);
        if (n == 0) break;
        char* ip = in.data();
        size_t inLeft = carried + n;
        char* op = out.data();
        size_t outLeft = out.size();
        if (iconv(cd, &ip, &inLeft, &op, &outLeft) == size_t(-1) && errno != EINVAL) break;
        for (char16_t* c = reinterpret_cast<char16_t*>(out.data()); c < reinterpret_cast<char16_t*>(op); ++c) sum += *c;
        std::copy(ip, ip + inLeft, in.data());
        carried = inLeft;
    }
    iconv_close(cd);
    std::fclose(f);
    return sum;
}

// Reads the file in 32 KB windows; decode takes a window and returns how many bytes
// it used (the rest, the start of a cut character, begins the next window).
template <class Decode>
void ForEachWindow(const std::string& path, Decode decode) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<BYTE> window(0x8000 + 8);
    size_t carried = 0;
    for (;;) {
        size_t n = std::fread(window.data() + carried, 1, 0x8000 - carried, f);
        if (n == 0) break;
        size_t filled = carried + n;
        size_t used = decode(window.data(), filled);
        carried = filled - used;
        std::copy(window.data() + used, window.data() + filled, window.data());
    }
    std::fclose(f);
}

// The GBK codec alone, character by character, stepping as the stream does.
uint64_t CodecWindows(const std::string& path) {
    CGbkCodec codec;
    uint64_t sum = 0;
    ForEachWindow(path, [&](const BYTE* window, size_t filled) {
        const BYTE* end = window + filled;
        const BYTE* p = window;
        while (p + 1 < end || (p < end && *p < 0x80)) {
            WCHAR c = 0;
            codec.DecodeChar(p, c);
            sum += c;
            p = codec.NextChar(p);
        }
        return size_t(p - window);
    });
    return sum;
}

// The GBK codec converting each window whole.
uint64_t CodecBufferWindows(const std::string& path) {
    CGbkCodec codec;
    uint64_t sum = 0;
    ForEachWindow(path, [&](const BYTE* window, size_t filled) {
        // A lead byte that ends the window waits for its trail in the next one.
        size_t leads = 0;
        while (leads < filled && window[filled - 1 - leads] >= 0x81 && window[filled - 1 - leads] <= 0xFE) ++leads;
        size_t whole = filled - leads % 2;
        int count = 0;
        WCHAR* wide = codec.DecodeBuffer(window, int(whole), count);
        for (int i = 0; i < count; ++i) sum += wide[i];
        delete[] wide;
        return whole;
    });
    return sum;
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
    std::printf("%-44s %-22s %-22s %8.2f  %-14s %s\n", what, ours.c_str(), theirs.c_str(), ratio, target,
                met ? "met" : "NOT MET");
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
        GetBookFactory()->SetFileProvider(&provider);
        {
            OpenBook b(argv[2]);
            ReadForward(b.stream);
            ReadBackward(b.stream);
        }
        GetBookFactory()->SetFileProvider(nullptr);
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
    GetBookFactory()->SetFileProvider(&provider);

    std::string megabyte = qmtest::IconvEncode("GBK", NovelText(560000));  // about a megabyte
    std::string book1 = WriteFile(folder + "/one.txt", megabyte, 1 << 20);
    std::string book50 = WriteFile(folder + "/fifty.txt", megabyte, 50u << 20);
    std::string book200 = WriteFile(folder + "/two-hundred.txt", megabyte, 200u << 20);
    const double mb50 = double(std::filesystem::file_size(book50)) / (1 << 20);

    std::printf("%-44s %-22s %-22s %8s  %-14s\n", "measure", "ours", "other", "ratio", "target");

    // 1. GBK decoding in 32 KB windows against iconv.
    uint64_t oursSum = 0, iconvSum = 0;
    IconvWindows(book1);
    double ours = Best(3, [&] {
        OpenBook b(book50);
        oursSum = ReadForward(b.stream);
    });
    double theirs = Best(3, [&] { iconvSum = IconvWindows(book50); });
    uint64_t codecSum = 0, bufferSum = 0;
    double codec = Best(3, [&] { codecSum = CodecWindows(book50); });
    double buffer = Best(3, [&] { bufferSum = CodecBufferWindows(book50); });
    if (oursSum != iconvSum || codecSum != iconvSum || bufferSum != iconvSum)
        std::printf("(decoded text differs from iconv's)\n");
    Line("GBK codec, 50 MB in 32 KB windows, whole", Format("%.0f MB/s", mb50 / buffer),
         Format("iconv %.0f MB/s", mb50 / theirs), theirs / buffer, ">= 3x faster", theirs / buffer >= 3);
    Line("  the same character by character", Format("%.0f MB/s", mb50 / codec), Format("iconv %.0f MB/s", mb50 / theirs),
         theirs / codec, "", theirs / codec >= 3);
    Line("  the same through the text stream", Format("%.0f MB/s", mb50 / ours), Format("iconv %.0f MB/s", mb50 / theirs),
         theirs / ours, "", theirs / ours >= 3);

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

    // 4. The middle of a UMD book against inflating one block.
    umdtest::TextBook umd;
    umd.text = NovelText(2u << 20);  // 4 MB of text, 128 blocks
    std::string umdPath = folder + "/book.umd";
    std::string umdBytes = umd.Bytes();
    WriteFile(umdPath, umdBytes, umdBytes.size());
    std::u16string umdDevice = HostPathToDevice(umdPath);
    int inflated = 0;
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
    Line("UMD open + read at its middle (4 MB text)",
         Format("%.0f us", middleTime * 1e6) + " " + std::to_string(inflated) + " blocks",
         Format("one block %.0f us", inflateTime * 1e6), middleTime / inflateTime, "<= 2x", middleTime / inflateTime <= 2);
    std::printf("  opening and reading: %.0f us and %.0f us on average\n", opening / 51 * 1e6, reading / 51 * 1e6);

    // 5. Peak memory reading a 200 MB book from end to end, each in a process of its own.
    long baseline = RunFresh("--idle");
    long peak = RunFresh("--read-whole " + book200);
    Line("peak memory, 200 MB book end to end", Format("%.1f MB", peak / 1024.0),
         Format("idle process %.1f MB", baseline / 1024.0), peak / 1024.0, "< 16 MB", peak > 0 && peak < 16 * 1024);

    GetBookFactory()->SetFileProvider(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
