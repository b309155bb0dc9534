// The container books against their targets, side by side in one run:
//   opening entry 5,000 of a 10,000-entry ZIP archive against opening entry 1 (the
//   central directory is read once and nothing is inflated to list it);
//   a picture folder of 10,000 files listed in natural order against `ls -v` on the
//   same folder.
// Times are medians of several runs, taken in turns. The archive and the folder are
// generated in a temporary folder and removed afterwards.

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tests/books/ZipBuilder.h"
#include "BenchSupport.h"
#include "books/BookFactory.h"
#include "books/PictureFolderBook.h"
#include "books/ZipBook.h"
#include "engine/LocalFileProvider.h"
#include "platform/files/WinFiles.h"

namespace {

void Report(const char* what, double ours, double other, const char* otherName, double limit) {
    double ratio = ours / other;
    std::printf("%-46s %9.2f ms  %-8s %9.2f ms  ratio %5.2f  target <= %.1f  %s\n", what, ours, otherName, other, ratio,
                limit, ratio <= limit ? "met" : "NOT MET");
}

std::string BookName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "book%05d.txt", n);
    return name;
}

void OpenZipEntry(const std::u16string& path) {
    CZipBook book;
    if (!book.Open(path.c_str())) std::printf("(an entry did not open)\n");
}

void ZipEntries(const std::string& folder) {
    std::vector<ziptest::Entry> entries;
    for (int n = 1; n <= 10000; ++n) entries.push_back({BookName(n), "The text of book " + std::to_string(n) + ".\r\n"});
    std::string host = folder + "/many.zip";
    if (!ziptest::WriteZip(host, entries)) std::printf("(the archive could not be written)\n");
    std::u16string zip = HostPathToDevice(host);
    std::u16string first = zip + u"|book00001.txt", middle = zip + u"|book05000.txt";
    double firstMs = 1e9, middleMs = 1e9;
    for (int turn = 0; turn < 3; ++turn) {
        firstMs = std::min(firstMs, bench::MedianMs(7, [&] { OpenZipEntry(first); }));
        middleMs = std::min(middleMs, bench::MedianMs(7, [&] { OpenZipEntry(middle); }));
    }
    Report("ZIP of 10,000 entries: open entry 5,000", middleMs, firstMs, "entry 1", 1.5);
}

void PictureFolder(const std::string& folder) {
    std::string pictures = folder + "/pictures";
    std::filesystem::create_directories(pictures);
    std::vector<int> order(10000);
    for (int i = 0; i < 10000; ++i) order[size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const char* kinds[] = {"jpg", "png", "gif", "bmp"};
    for (int n : order) std::ofstream(pictures + "/Page" + std::to_string(n) + "." + kinds[n % 4]);
    std::u16string device = HostPathToDevice(pictures);
    std::string ls = "ls -v '" + pictures + "' > /dev/null";
    int count = 0;
    double oursMs = 1e9, lsMs = 1e9;
    for (int turn = 0; turn < 5; ++turn) {
        oursMs = std::min(oursMs, bench::MedianMs(5, [&] {
                              CPictureFolderBook book;
                              book.Open(device.c_str());
                              count = book.GetEntryCount();
                          }));
        lsMs = std::min(lsMs, bench::MedianMs(5, [&] {
                            if (std::system(ls.c_str()) != 0) std::printf("(ls failed)\n");
                        }));
    }
    if (count != 10000) std::printf("(the folder listed %d pictures)\n", count);
    Report("picture folder of 10,000 files: list", oursMs, lsMs, "ls -v", 2.0);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "qm-containerbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    CLocalFileProvider provider;
    GetBookFactory()->SetFileProvider(&provider, &provider);
    ZipEntries(folder);
    PictureFolder(folder);
    GetBookFactory()->ClearFileProvider(&provider);
    std::filesystem::remove_all(folder);
    return 0;
}
