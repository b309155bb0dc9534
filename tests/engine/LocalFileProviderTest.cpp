/*
 * Checks local file streams and their provider against real files. The fixture's folder names each
 * file in two ways: Host gives the path for C library calls, Device the one that the streams open.
 * Handles left open are found by comparing OpenDescriptors before and after a step. To make a read
 * fail halfway, ShrinkingProvider overrides CreateStream, through which LoadWholeFile gets its
 * stream.
 */
#include "engine/LocalFileProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "books/FileSystem.h"
#include "engine/ProgramFolder.h"

namespace {

// Counts the entries of /proc/self/fd, which Linux keeps for the running process. The iterator's
// own descriptor is in each count, so it cancels out when two counts are compared.
size_t OpenDescriptors() {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator();
         ++it) {
        ++n;
    }
    return n;
}

class LocalFiles : public ::testing::Test {
protected:
    std::u16string Make(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return folder.Device(name);
    }
    qmtest::ProgramFolder folder;
};

TEST_F(LocalFiles, StreamSeeksPastTwoGigabytes) {
    // A sparse file: three gigabytes on paper, a few bytes on the disk.
    std::string host = folder.Host("huge.txt");
    FILE* f = std::fopen(host.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const long long far = 0xA0000000ll;  // 2.5 GB: negative as a signed 32-bit offset
    ASSERT_EQ(fseeko(f, far, SEEK_SET), 0);
    std::fputs("far", f);
    // Only extends the file. The text may still be in the stdio buffer, and fclose then writes it
    // at its offset inside the new size.
    ASSERT_EQ(ftruncate(fileno(f), 0xC0000000ll), 0);
    std::fclose(f);

    CLocalFileStream s;
    ASSERT_EQ(s.Open(folder.Device("huge.txt").c_str()), 1);
    // 0xA0000000 is 2684354560, which fits an unsigned 32-bit DWORD.
    s.Seek(DWORD(far));
    char buffer[3] = {};
    EXPECT_EQ(s.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "far");
}

TEST_F(LocalFiles, StreamReadsSeeksAndKeepsItsNameWhenClosed) {
    std::u16string path = Make("book.txt", "0123456789");
    CLocalFileStream s;
    EXPECT_EQ(s.GetPath(), nullptr);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.IsMemoryStream(), 0);
    ASSERT_EQ(s.Open(path.c_str()), 1);
    EXPECT_EQ(s.GetSize(), 10u);
    EXPECT_EQ(std::u16string(s.GetPath()), path);

    char buffer[16] = {};
    EXPECT_EQ(s.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(s.Tell(), 4u);
    s.Seek(10);  // the size: nothing moves
    EXPECT_EQ(s.Tell(), 4u);
    s.Seek(9);
    EXPECT_EQ(s.Tell(), 9u);
    // Only one byte is left at position 9 of 10, so a request for 16 gives 1.
    EXPECT_EQ(s.Read(buffer, 16), 1u);
    EXPECT_EQ(buffer[0], '9');
    EXPECT_EQ(s.Read(buffer, 16), 0u);
    // Reading can bring the position to the size, although Seek refuses to go there.
    EXPECT_EQ(s.Tell(), 10u);

    EXPECT_EQ(s.Close(), 1);
    EXPECT_FALSE(s.IsOpen());
    // Closing keeps name and size; only reading stops, giving 0 bytes.
    EXPECT_EQ(std::u16string(s.GetPath()), path);
    EXPECT_EQ(s.GetSize(), 10u);
    EXPECT_EQ(s.Read(buffer, 4), 0u);
}

TEST_F(LocalFiles, MissingFileDoesNotOpen) {
    CLocalFileStream s;
    EXPECT_EQ(s.Open(folder.Device("none.txt").c_str()), 0);
    EXPECT_FALSE(s.IsOpen());
    // A failed open leaves no name behind, unlike a stream that was opened and closed.
    EXPECT_EQ(s.GetPath(), nullptr);
}

TEST_F(LocalFiles, ReopeningReleasesTheFirstFile) {
    std::u16string a = Make("a.txt", "aaaa");
    std::u16string b = Make("b.txt", "bb");
    size_t before = OpenDescriptors();
    {
        CLocalFileStream s;
        s.Open(a.c_str());
        // Opened again without a Close in between: only one more descriptor than before may be in
        // use, and the destructor must release that one.
        s.Open(b.c_str());
        EXPECT_EQ(s.GetSize(), 2u);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(LocalFiles, ProviderHandsOutOneFileSystemAndOneStore) {
    CLocalFileProvider provider;
    EXPECT_NE(provider.GetFileSystem(), nullptr);
    EXPECT_EQ(provider.GetFileSystem(), provider.GetFileSystem());
    EXPECT_NE(provider.GetSettingsStore(), nullptr);
    EXPECT_EQ(provider.GetSettingsStore(), provider.GetSettingsStore());
    CByteStream* s = provider.CreateStream();
    EXPECT_FALSE(s->IsOpen());
    EXPECT_EQ(s->IsMemoryStream(), 0);
    // A created stream belongs to the caller, while the file system and the store are the same
    // objects on each call and are not deleted here.
    delete s;
}

TEST_F(LocalFiles, WholeFileComesBackAsAClosedMemoryStream) {
    // More than 65535 bytes, so a size cut to 16 bits would show. The pattern i * 7 runs through
    // all 256 byte values, zeros included.
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    std::u16string path = Make("pic.gif", bytes);
    CLocalFileProvider provider;
    size_t before = OpenDescriptors();
    CMemoryStream* m = provider.LoadWholeFile(path.c_str());
    ASSERT_NE(m, nullptr);
    // The file is already closed although the memory stream still lives.
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_FALSE(m->IsOpen());
    EXPECT_EQ(m->GetSize(), bytes.size());
    EXPECT_EQ(std::u16string(m->GetPath()), path);
    // The contents are there before, but the stream must be opened for reading; the name given
    // does not matter.
    ASSERT_TRUE(m->Open(u"any"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->GetBuffer()), m->GetSize()), bytes);
    delete m;
}

TEST_F(LocalFiles, MissingOrEmptyFile) {
    CLocalFileProvider provider;
    size_t before = OpenDescriptors();
    EXPECT_EQ(provider.LoadWholeFile(folder.Device("none").c_str()), nullptr);
    EXPECT_EQ(OpenDescriptors(), before);

    CMemoryStream* empty = provider.LoadWholeFile(Make("empty", "").c_str());
    // An empty file gives a stream of size 0, which sets it apart from a missing one, for which
    // the result is null.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_FALSE(empty->Open(u"x"));  // an empty stream never opens
    delete empty;
}

// A file that loses its end between opening and reading.
class ShrinkingStream : public CLocalFileStream {
public:
    explicit ShrinkingStream(std::string hostPath) : hostPath_(std::move(hostPath)) {}
    int Open(const WCHAR* path) override {
        int opened = CLocalFileStream::Open(path);
        // Cuts the file only after the base class has opened it at full length. truncate needs the
        // host path, since path is the device's.
        if (opened) truncate(hostPath_.c_str(), 3);
        return opened;
    }

private:
    std::string hostPath_;
};

class ShrinkingProvider : public CLocalFileProvider {
public:
    explicit ShrinkingProvider(std::string hostPath) : hostPath_(std::move(hostPath)) {}
    CByteStream* CreateStream() override { return new ShrinkingStream(hostPath_); }

private:
    std::string hostPath_;
};

TEST_F(LocalFiles, ShortReadGivesNoStream) {
    std::u16string path = Make("short.txt", "0123456789");
    ShrinkingProvider provider(folder.Host("short.txt"));
    // The file has 10 bytes when opened and 3 when read. The result is null and not a stream with
    // part of the contents.
    EXPECT_EQ(provider.LoadWholeFile(path.c_str()), nullptr);
}

TEST_F(LocalFiles, WrapBufferTakesTheBuffer) {
    CLocalFileProvider provider;
    BYTE* data = new BYTE[3]{1, 2, 3};
    CMemoryStream* m = provider.WrapBuffer(data, 3, u"name");
    EXPECT_FALSE(m->IsOpen());
    // The same pointer comes back, so the bytes were not copied. The stream now owns the array,
    // which is why the test deletes only m.
    EXPECT_EQ(m->GetBuffer(), data);
    ASSERT_TRUE(m->Open(nullptr));
    BYTE out[3];
    EXPECT_EQ(m->Read(out, 3), 3u);
    EXPECT_EQ(out[2], 3);
    delete m;
}

}  // namespace
