// Books of a few megabytes in every encoding, opened through the factory and read
// whole forward and backward, against the C library's conversion of the same file.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "books/BookFactory.h"
#include "books/TextStream.h"
#include "platform/win/WideString.h"
#include "support/IconvText.h"
#include "support/ScopedCodePage.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFactoryProvider.h"
#include "support/TempDir.h"

namespace {

// Random paragraphs of Chinese from the pool, with Latin words, single letters
// between Chinese characters, digits, full-width punctuation and line ends.
std::u16string MakeText(const std::u16string& pool, size_t units, uint32_t seed) {
    // The seed is fixed and the numbers are reduced with % instead of a library distribution,
    // whose results may differ between libraries, so the same text comes out on each run.
    std::mt19937 random(seed);
    const std::u16string punctuation = u"，。！？；：“”（）";
    const char16_t* words[] = {u"Quillmere", u"e-book", u"GBK", u"UTF-8", u"Windows", u"x", u"C", u"3.14", u"@_@"};
    // Chinese characters come first, so that a file without a byte order mark begins with bytes
    // that can show its encoding.
    std::u16string text = pool.substr(0, 2);
    while (text.size() < units) {
        // Cases 0 to 4 take a tenth of the draws each, and the other half are runs of 1 to 30
        // Chinese characters. The last piece is appended whole, so the text can end a little
        // beyond units.
        switch (random() % 10) {
        case 0: text += words[random() % 9]; break;
        // A lone letter after a two-byte character is the hard case for reading backward, as the
        // same byte can also be the second half of a GBK or BIG5 character.
        case 1: text += char16_t(u'A' + random() % 26); break;
        case 2: text += punctuation[random() % punctuation.size()]; break;
        case 3: text += random() % 4 ? u"\r\n" : u"\r\n\r\n"; break;
        case 4: text += LongToWide(LONG(random() % 1000)); break;
        default:
            for (int n = 1 + random() % 30; n > 0; --n) text += pool[random() % pool.size()];
        }
    }
    return text;
}

struct Encoding {
    const char* name;
    const char* iconvName;
    std::string bom;
    UINT codePage;
};
// GoogleTest finds this function by the type of its argument and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Encoding& e, std::ostream* out) { *out << e.name; }

class RealSizeBooks : public ::testing::TestWithParam<Encoding> {
protected:
    // The order of these members counts: the folder must exist before its path is set as the card,
    // and both the card and the code page are set before the factory is made.
    qmtest::TempDir dir;
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", dir.Path()};
    qmtest::ScopedCodePage codePage{GetParam().codePage};
    qmtest::ScopedFactoryProvider factory;
};

// Simplified and traditional characters, with GBK characters whose trail byte is a
// Latin letter (丂丄丅) and BIG5 characters whose trail byte is a backslash (許功蓋).
const std::u16string kSimplified = u"本书的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所经头面公同三已老从动两长丂丄丅语";
const std::u16string kTraditional = u"本書的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學對可她裡後小麼心多天而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所經頭面公同三已老從動兩長許功蓋";

}  // namespace

TEST_P(RealSizeBooks, ReadWholeForwardAndBackwardAsTheCLibraryDecodesIt) {
    const Encoding& e = GetParam();
    // BIG5 cannot hold the simplified characters, so code page 950 gets a pool of its own.
    const std::u16string& pool = e.codePage == 950 ? kTraditional : kSimplified;
    std::u16string text = MakeText(pool, 1500000, 42);
    std::string body = qmtest::IconvEncode(e.iconvName, text);
    dir.Write("big.txt", e.bom + body);
    const std::u16string expected = qmtest::IconvDecode(e.iconvName, body);
    // Shows that encoding lost nothing, so a difference further down comes from the book or the
    // stream and not from the test data.
    ASSERT_EQ(expected, text);

    CBufferedTextStream stream;
    CTextLayoutBook* book = GetBookFactory()->CreateTextBook(u"TXT", nullptr);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Open(u"\\Storage Card\\big.txt"), 1);
    ASSERT_EQ(stream.Open(book, CBufferedTextStream::kDocumentWindow), 1);
    // The byte order mark does not count as text: the length is that of body, not of the file.
    ASSERT_EQ(stream.GetSource()->GetLength(), body.size());

    std::u16string forward;
    forward.reserve(expected.size());
    std::vector<DWORD> starts;
    stream.Seek(0);
    // The position is noted before each read, the failing one included, so starts has one entry
    // more than forward: starts[k] is where character k begins and the last entry is the end.
    for (WCHAR c = 0;; forward += c) {
        starts.push_back(stream.Tell());
        if (!stream.ReadChar(c)) break;
    }
    ASSERT_TRUE(stream.AtEnd());
    ASSERT_EQ(forward.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch prints one line and not two texts of 1.5
    // million characters.
    EXPECT_TRUE(forward == expected) << "forward text differs";

    std::u16string backward;
    backward.reserve(expected.size());
    // There is no Seek here: the walk starts at the end, where the forward loop stopped.
    for (WCHAR c = 0; stream.ReadCharBackward(c);) backward += c;
    EXPECT_TRUE(stream.AtStart());
    ASSERT_EQ(backward.size(), expected.size());
    // std::equal with three iterators does not look at the length of the second range, so the size
    // check before it has to stop the test.
    EXPECT_TRUE(std::equal(backward.rbegin(), backward.rend(), expected.begin())) << "backward text differs";

    // From characters anywhere in the book, both ways.
    std::mt19937 random(7);
    for (int n = 0; n < 300; ++n) {
        // The last entry of starts is the end and no character, and is left out.
        size_t k = random() % (starts.size() - 1);
        ASSERT_EQ(stream.Seek(starts[k]), 1);
        std::u16string ahead, behind;
        WCHAR c;
        for (int i = 0; i < 80 && stream.ReadChar(c); ++i) ahead += c;
        ASSERT_EQ(ahead, expected.substr(k, 80)) << "from " << starts[k];
        ASSERT_EQ(stream.Seek(starts[k]), 1);
        for (int i = 0; i < 80 && stream.ReadCharBackward(c); ++i) behind.insert(behind.begin(), c);
        // Near the start there are fewer than 80 characters to go back over: k = 30 gives from = 0
        // and a text of 30.
        size_t from = k >= 80 ? k - 80 : 0;
        ASSERT_EQ(behind, expected.substr(from, k - from)) << "back from " << starts[k];
    }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores. That is why name is kept apart from iconvName, as in Utf16LE and UTF-16LE. Utf8 and
// Utf8Plain differ only in the mark.
INSTANTIATE_TEST_SUITE_P(Encodings, RealSizeBooks,
                         ::testing::Values(Encoding{"GBK", "GBK", "", 936}, Encoding{"BIG5", "BIG5", "", 950},
                                           Encoding{"Utf8", "UTF-8", "\xEF\xBB\xBF", 936},
                                           Encoding{"Utf8Plain", "UTF-8", "", 936},
                                           Encoding{"Utf16LE", "UTF-16LE", "\xFF\xFE", 936},
                                           Encoding{"Utf16BE", "UTF-16BE", "\xFE\xFF", 936}),
                         [](const ::testing::TestParamInfo<Encoding>& info) { return info.param.name; });
