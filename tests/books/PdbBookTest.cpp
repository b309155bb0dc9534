/*
 * Builds PalmDOC databases byte by byte in memory and checks how the decoder and CPdbBook read
 * them. PdbFile lays out the header, the record list and the records, and the fixture's Open
 * writes the bytes to the test card and opens a book on them. The tests go from the bare decoder
 * to stored records, then to compressed records read through the text stream, and end with files
 * whose sizes, counts or offsets contradict each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ContainerFixture.h"
#include "books/PdbBook.h"
#include "books/TextStream.h"

namespace {

// High byte first, as numbers in a Palm database are big-endian. The string must already reach at
// + 2 bytes, since nothing is grown here.
void PutU16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}
void PutU32(std::string& s, size_t at, uint32_t v) {
    PutU16(s, at, uint16_t(v >> 16));
    PutU16(s, at + 2, uint16_t(v));
}

// A PalmDOC file: the database header, the record list, record 0 and the text records.
// offsets replaces the record offsets the builder computes.
std::string PdbFile(uint16_t compression, const std::vector<std::string>& records, uint16_t textRecords,
                    std::vector<uint32_t> offsets = {}) {
    uint16_t count = uint16_t(records.size() + 1);
    // 78 bytes of header and 8 for each entry of the record list, with the records right behind.
    // Two text records make count 3, so record 0 starts at 78 + 24 = 102 and the texts at 118 and,
    // after four bytes, 122.
    std::string file(78 + 8 * count, '\0');
    std::memcpy(&file[60], "TEXtREAd", 8);
    PutU16(file, 76, count);
    // The rest of record 0 stays zero, the text length at 4 included, so the length a book reports
    // has to come from the records themselves.
    std::string record0(16, '\0');
    PutU16(record0, 0, compression);
    PutU16(record0, 8, textRecords);
    std::vector<std::string> all = {record0};
    all.insert(all.end(), records.begin(), records.end());
    for (size_t i = 0; i < all.size(); ++i) {
        // offsets may be shorter than the list: a single value moves record 0 only. file.size() is
        // read before the record is appended, which makes it the record's start.
        uint32_t offset = i < offsets.size() ? offsets[i] : uint32_t(file.size());
        PutU32(file, 78 + 8 * i, offset);
        file += all[i];
    }
    return file;
}

class PdbBooks : public containertest::CardTest {
protected:
    // The book is returned even when it did not open, so that a caller can check the state a
    // failure leaves.
    std::unique_ptr<CPdbBook> Open(const std::string& bytes, int expectOpen = 1) {
        auto book = std::make_unique<CPdbBook>(provider.CreateStream());
        EXPECT_EQ(book->Open(WriteOnCard("book.pdb", bytes).c_str()), expectOpen);
        return book;
    }
};

std::string Decode(const std::string& input, DWORD capacity) {
    std::string out(capacity, '\0');
    out.resize(DecodePalmDoc(reinterpret_cast<const BYTE*>(input.data()), DWORD(input.size()),
                             reinterpret_cast<BYTE*>(out.data()), capacity));
    return out;
}

}  // namespace

TEST(PalmDoc, DecodesWithinItsCapacity) {
    // Traced for the first input: 41 is itself, C1 is a space and C1 - 80 = 41, and 80 09 copies
    // (9 & 7) + 3 = 4 bytes from 9 >> 3 = 1 byte back, 7 bytes in all. 80 1A asks for a distance
    // of 3 when only two bytes are out.
    struct Case {
        std::string input;
        DWORD capacity;
        std::string output;
    } cases[] = {
        {"\x41\xC1\x80\x09", 100, "A AAAAA"},
        {"\x41\xC1\x80\x09", 4, "A AA"},
        {"\x03xyz!", 100, "xyz!"},
        {"\x05xy", 100, "xy"},                 // literal run cut by the end of the record
        {"ab\x80\x1A", 100, "ab"},             // a copy from before the start ends it
        {"abc\x80\x18\x80", 100, "abcabc"},    // a last byte 80-BF has no partner
        {std::string("\0\x09\x7F", 3), 100, std::string("\0\x09\x7F", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.input, c.capacity), c.output);
        if (c.capacity == 100) {
            // For input that breaks off, the size only has to be enough for the output. For whole
            // input it is exact, as the check after the loop shows.
            EXPECT_GE(PalmDocDecodedSize(reinterpret_cast<const BYTE*>(c.input.data()), DWORD(c.input.size())),
                      c.output.size());
        }
    }
    EXPECT_EQ(PalmDocDecodedSize(reinterpret_cast<const BYTE*>("\x41\xC1\x80\x09"), 4), 7u);
}

TEST_F(PdbBooks, StoredRecordsReadAsOneText) {
    std::vector<std::string> records = {std::string(4096, 'a'), std::string(4096, 'b'), std::string(4096, 'c')};
    auto book = Open(PdbFile(CPdbBook::kStored, records, 3));
    EXPECT_EQ(std::u16string(book->GetTypeName()), u"PDB");
    EXPECT_EQ(book->GetLength(), 12288u);
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingCodePage);
    EXPECT_EQ(book->UsesSavedChapters(), 1);
    char buffer[10] = {};
    // Five bytes before the boundary at 4096, so that one read has to take bytes from two records.
    book->Seek(4091);
    EXPECT_EQ(book->Read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), "aaaaabbbbb");
    EXPECT_EQ(book->Tell(), 4101u);
    book->Seek(12285);
    EXPECT_EQ(book->Read(buffer, 10), 3u);
    EXPECT_EQ(book->Read(buffer, 10), 0u);
}

TEST_F(PdbBooks, CompressedRecordsThroughTheTextStream) {
    // The last text record is followed by another record (a picture, say), which ends it.
    std::vector<std::string> records = {"Hello\xC1\x80\x09", "\x02\xD6\xD0" "end", "not text"};
    auto* book = new CPdbBook(provider.CreateStream());
    ASSERT_EQ(book->Open(WriteOnCard("c.pdb", PdbFile(CPdbBook::kPalmDoc, records, 2)).c_str()), 1);
    // The first record gives 5 + 2 + 4 = 11 bytes and the second 2 + 3 = 5. There 02 announces two
    // literal bytes, because D6 and D0 would otherwise each decode to a space and a letter.
    EXPECT_EQ(book->GetLength(), 16u);
    CBufferedTextStream stream;
    // A window of 8 against 16 bytes of text makes the stream go back to the book in the middle of
    // the read.
    ASSERT_EQ(stream.Open(book, 8), 1);
    stream.Seek(0);
    std::u16string text;
    for (WCHAR c; stream.ReadChar(c);) text += c;
    EXPECT_EQ(text, u"Hello AAAAA中end");
}

TEST_F(PdbBooks, DamagedFilesDoNotOpen) {
    std::vector<std::string> two = {"abcd", "efgh"};
    // A sound file of these two records is 126 bytes long with offsets 102, 118 and 122, so 9000
    // lies past the end and 122 before 118 would give a record a negative length.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short header", std::string(50, '\0')},
        {"compression 17480", PdbFile(17480, two, 2)},
        {"no text records", PdbFile(CPdbBook::kStored, two, 0)},
        {"more text records than records", PdbFile(CPdbBook::kStored, two, 5)},
        {"offsets going back", PdbFile(CPdbBook::kStored, two, 2, {102, 122, 118})},
        {"offset past the end", PdbFile(CPdbBook::kStored, two, 2, {102, 118, 9000})},
        {"record 0 past the end", PdbFile(CPdbBook::kStored, two, 2, {9000})},
    };
    for (const Case& c : cases) {
        auto book = Open(c.bytes, 0);
        EXPECT_EQ(book->IsOpen(), 0) << c.what;
        EXPECT_EQ(book->GetLength(), 0u) << c.what;
    }
    auto book = Open(PdbFile(CPdbBook::kStoredToo, two, 2));
    EXPECT_EQ(ReadAll(*book), "abcdefgh");
}
