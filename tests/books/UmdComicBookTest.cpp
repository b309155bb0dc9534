/*
 * Builds small UMD files on the test card and opens them as picture collections, mostly through
 * the book factory, to check page titles, positions and image bytes. A bare path starts at the
 * first page, and a path followed by "|" and a page title starts at that page. A UMD holding text
 * has to be refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContainerFixture.h"
#include "support/UmdBuilder.h"
#include "books/UmdComicBook.h"

using namespace containertest;

namespace {

class UmdComic : public CardTest {
protected:
    std::unique_ptr<CPictureLayoutBook> Collection(const std::u16string& path) {
        return std::unique_ptr<CPictureLayoutBook>(GetBookFactory()->OpenPictureCollection(path.c_str()));
    }
};

}  // namespace

TEST_F(UmdComic, OpensPageByPageThroughTheFactory) {
    std::vector<std::string> pictures;
    for (int k = 1; k <= 12; ++k) pictures.push_back("picture " + std::to_string(k));
    card.Write("comic.umd", umdtest::Comic(pictures));
    auto book = Collection(Device("comic.umd"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Str(book->GetTypeName()), u"UMD");
    EXPECT_EQ(book->IsFolder(), 0);
    EXPECT_EQ(book->GetEntryCount(), 12);
    EXPECT_EQ(book->GetCurrentIndex(), 0);
    EXPECT_EQ(Str(book->GetPath()), Device("comic.umd") + u"| 图 片 1");
    EXPECT_EQ(book->GetContents()->at(9).title, u" 图 片 10");

    // Titles count from 1 and indexes from 0, so page 3 sits at index 2. The space after "|"
    // belongs to the title.
    auto third = Collection(Device("comic.umd") + u"| 图 片 3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetCurrentIndex(), 2);
    DWORD size = 0;
    const BYTE* data = third->GetImage()->GetData(size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "picture 3");
    EXPECT_EQ(Str(third->GetImage()->GetName()), Device("comic.umd") + u"| 图 片 3");
    // One past the twelve pages gives null, not a fallback to the first page.
    EXPECT_EQ(Collection(Device("comic.umd") + u"| 图 片 13"), nullptr);
}

TEST_F(UmdComic, ATextBookIsNoComic) {
    umdtest::TextBook text;
    text.text = u"文字";
    card.Write("text.umd", text.Bytes());
    EXPECT_EQ(Collection(Device("text.umd")), nullptr);
    CUmdComicBook book(provider.CreateStream());
    EXPECT_EQ(book.Open(Device("text.umd").c_str()), 0);
    EXPECT_EQ(book.GetContents(), nullptr);
}
