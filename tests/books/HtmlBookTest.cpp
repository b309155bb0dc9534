/*
 * Opens small markup files as text books and checks what a reader gets from them: converted text,
 * codec, links, positions and the state after closing. The HTML tests ask the factory for a book
 * by file type, write a page on the card and pass its path to Open, which must succeed before text
 * is read. The FB2 test builds its book straight on a memory stream instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ContainerFixture.h"
#include "books/Fb2Book.h"
#include "books/HtmlBook.h"

namespace {

class HtmlBooks : public containertest::CardTest {};

// Copies the bytes to the heap, because the string passed in is a temporary that is gone by the
// time the book is opened.
CMemoryStream* Memory(const std::string& bytes) {
    BYTE* buffer = new BYTE[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return new CMemoryStream(buffer, DWORD(bytes.size()), u"page");
}

}  // namespace

TEST_F(HtmlBooks, EveryMarkupTypeOpensThroughTheFactory) {
    for (const char* type : {"html", "HTM", "xhtml", "Xml"}) {
        std::string name = std::string("page.") + type;
        std::u16string path = WriteOnCard(name, "<html><title>T</title><p>Hello<br>world</p><a href=next.htm>on</a>");
        std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(Utf8ToUtf16(type).c_str(), nullptr));
        ASSERT_TRUE(book) << type;
        EXPECT_EQ(std::u16string(book->GetTypeName()), u"HTML");
        ASSERT_EQ(book->Open(path.c_str()), 1) << type;
        EXPECT_EQ(ReadAll(*book), "\r\nHello\r\nworld\r\non");
        EXPECT_EQ(std::u16string(book->GetPath()), path);
        EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingCodePage);
        ASSERT_EQ(book->GetLinkMap()->size(), 1u);
        EXPECT_EQ(book->GetLinkMap()->begin()->target, "next.htm");
        EXPECT_EQ(book->UsesSavedChapters(), 1);
        EXPECT_EQ(book->GetChapters(), nullptr);
        // Filled beforehand, so that the empty result proves ResolveLink wrote to it.
        std::u16string resolved = u"x";
        book->ResolveLink(resolved, *book->GetLinkMap()->begin());
        EXPECT_EQ(resolved, u"");
    }
}

TEST_F(HtmlBooks, TextIsReadThroughTheEncodingOfTheFile) {
    std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"HTML", nullptr));
    // A meta tag only picks the picture placeholder; the text keeps the file's encoding.
    std::u16string path = WriteOnCard("utf8.html", "\xEF\xBB\xBF<meta content=\"text/html; charset=big5\"><p>\xE4\xB8\xAD</p>");
    ASSERT_EQ(book->Open(path.c_str()), 1);
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingUtf8);
    EXPECT_EQ(ReadAll(*book), "\r\n\xE4\xB8\xAD\r\n");
    EXPECT_EQ(book->GetSize(), 53u);  // the file's bytes

    char buffer[4] = {};
    // Positions count bytes of the converted text, which has 7: a line break, one three-byte
    // character and another line break. Reading 4 bytes from position 2 takes the character and
    // the CR, the next read gets the LF alone, and the one after it returns 0.
    book->Seek(2);
    EXPECT_EQ(book->Tell(), 2u);
    EXPECT_EQ(book->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "\xE4\xB8\xAD\r");
    EXPECT_EQ(book->Read(buffer, 4), 1u);
    EXPECT_EQ(book->Read(buffer, 4), 0u);
    EXPECT_EQ(book->Seek(7), 7u);  // the end itself does not move the position
    EXPECT_EQ(book->Tell(), 7u);

    EXPECT_EQ(book->Close(), 1);
    EXPECT_EQ(book->IsOpen(), 0);
    EXPECT_EQ(book->GetLength(), 0u);
    EXPECT_TRUE(book->GetLinkMap()->empty());
    EXPECT_EQ(book->Close(), 0);
}

TEST_F(HtmlBooks, FilesWithoutACodecDoNotOpen) {
    // Two bytes are enough to open a file, while empty and one-byte files are refused, and so is
    // one starting with the UTF-32 little-endian mark. That row gives its length, 8, because the
    // string would otherwise end at its first zero.
    struct Case {
        std::string bytes;
        int opens;
    } cases[] = {
        {"", 0}, {"<", 0}, {std::string("\xFF\xFE\0\0<\0\0\0", 8), 0}, {"<p>", 1}, {"ab", 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"htm", nullptr));
        EXPECT_EQ(book->Open(WriteOnCard("x.htm", c.bytes).c_str()), c.opens) << c.bytes;
        EXPECT_EQ(book->IsOpen(), c.opens);
    }
    std::unique_ptr<CTextLayoutBook> missing(GetBookFactory()->CreateTextBook(u"htm", nullptr));
    EXPECT_EQ(missing->Open(Device("missing.htm").c_str()), 0);
}

TEST_F(HtmlBooks, Fb2BookOpensDirectly) {
    // The factory returns null for FB2, so the book below is constructed directly.
    EXPECT_EQ(GetBookFactory()->CreateTextBook(u"FB2", nullptr), nullptr);
    CFb2Book book(Memory("<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><description><p>d</p>"
                         "</description><body><p>First &amp; last</p><v>Line</v></body></FictionBook>"));
    ASSERT_EQ(book.Open(u"page"), 1);
    EXPECT_EQ(std::u16string(book.GetTypeName()), u"FB2");
    EXPECT_EQ(ReadAll(book), "d\r\nFirst & last\r\nLine\r\n");
}
