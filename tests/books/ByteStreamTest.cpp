/*
 * Checks the life of a memory stream, which takes over a heap buffer, reads nothing until it is
 * opened and gives the buffer up on Close or deletion. Reads are cut at the end of the data, and a
 * seek to the end or beyond is accepted without moving.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "books/ByteStream.h"

namespace {
CMemoryStream* MakeStream(const char* bytes, DWORD size, const char16_t* name = u"mem") {
    // An empty stream gets a one-byte buffer too, so Open fails because of the size 0 and not for
    // want of a buffer.
    BYTE* buffer = new BYTE[size ? size : 1];
    std::memcpy(buffer, bytes, size);
    return new CMemoryStream(buffer, size, name);
}
}  // namespace

TEST(MemoryStream, IsClosedUntilOpened) {
    CMemoryStream* s = MakeStream("abc", 3);
    char out[4] = {};
    EXPECT_EQ(s->IsMemoryStream(), 1);
    EXPECT_EQ(s->IsOpen(), 0);
    EXPECT_EQ(s->Read(out, 3), 0u);
    EXPECT_EQ(s->Seek(1), 0);
    EXPECT_EQ(s->Open(u"any path"), 1);
    EXPECT_EQ(s->Read(out, 3), 3u);
    EXPECT_STREQ(out, "abc");
    delete s;  // frees the buffer
}

TEST(MemoryStream, EmptyStreamNeverOpens) {
    CMemoryStream* s = MakeStream("", 0);
    char out[1];
    EXPECT_EQ(s->Open(u"x"), 0);
    EXPECT_EQ(s->Read(out, 1), 0u);
    delete s;
}

TEST(MemoryStream, ReadsAtTheEndAreShortThenEmpty) {
    std::string bytes(100, 'x');
    CMemoryStream* s = MakeStream(bytes.data(), 100);
    s->Open(nullptr);
    char out[100];
    EXPECT_EQ(s->Seek(90), 1);
    EXPECT_EQ(s->Read(out, 100), 10u);
    EXPECT_EQ(s->Tell(), 100u);
    EXPECT_EQ(s->Read(out, 100), 0u);
    EXPECT_EQ(s->Seek(0), 1);
    EXPECT_EQ(s->Read(out, 0xFFFFFFFFu), 100u);  // a huge count does not wrap around
    delete s;
}

TEST(MemoryStream, SeekStaysInsideTheStream) {
    CMemoryStream* s = MakeStream("0123456789", 10);
    s->Open(nullptr);
    s->Seek(3);
    EXPECT_EQ(s->Seek(10), 1);  // to the end: accepted, nothing moves
    EXPECT_EQ(s->Tell(), 3u);
    EXPECT_EQ(s->Seek(9), 1);
    EXPECT_EQ(s->Tell(), 9u);
    // As a signed number this would be -1; the position stays at 9, as for any offset past the
    // end.
    EXPECT_EQ(s->Seek(0xFFFFFFFFu), 1);
    EXPECT_EQ(s->Tell(), 9u);
    delete s;
}

TEST(MemoryStream, CloseFreesTheBufferAndForgetsTheName) {
    CMemoryStream* s = MakeStream("abc", 3, u"\\a.zip|b.jpg");
    EXPECT_EQ(std::u16string(s->GetPath()), u"\\a.zip|b.jpg");
    s->Open(nullptr);
    EXPECT_EQ(s->Close(), 1);
    EXPECT_EQ(s->GetBuffer(), nullptr);
    EXPECT_EQ(s->GetSize(), 0u);
    EXPECT_EQ(s->Tell(), 0u);
    // After Close the path is an empty string, not null, so callers may still read its first
    // character.
    ASSERT_NE(s->GetPath(), nullptr);
    EXPECT_EQ(s->GetPath()[0], 0);
    EXPECT_EQ(s->IsOpen(), 0);
    EXPECT_EQ(s->Close(), 1);
    delete s;
}
