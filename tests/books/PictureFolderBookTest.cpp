/*
 * Checks how a folder of pictures becomes a book: which files are listed, in what order, and how
 * an entry is named and reached. The fixture writes small files to the test card, and the tests
 * open them directly with CPictureFolderBook or through the factory, which also takes the path of
 * a single picture. The path a book reports, folder, bar and entry name, goes back into the
 * factory and has to land on the same picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ContainerFixture.h"
#include "books/PictureFolderBook.h"

using namespace containertest;

namespace {

class PictureFolder : public CardTest {
protected:
    // The files hold a few words and no image data, so the tests depend on names, order and
    // presence alone.
    void Files(const std::string& folder, const std::vector<std::string>& names) {
        std::filesystem::create_directories(card.File(folder));
        for (const std::string& name : names) card.Write(folder + "/" + name, "picture " + name);
    }
    // The caller owns the collection; null means that the factory refused the path.
    std::unique_ptr<CPictureLayoutBook> Collection(const std::u16string& path) {
        return std::unique_ptr<CPictureLayoutBook>(GetBookFactory()->OpenPictureCollection(path.c_str()));
    }
};

}  // namespace

TEST_F(PictureFolder, ListsPicturesInNaturalOrderAndHandsOutTheirNames) {
    // Natural order compares digits as numbers and ignores case, giving 2, 9, 10. Plain byte order
    // would put pic10.jpg before pic9.jpg. The text file and the comic archive are left out by
    // their type.
    Files("album", {"pic10.jpg", "pic9.jpg", "Pic2.png", "readme.txt", "comic.cbz"});
    // A folder named like a picture must stay out of the list, so the extension alone cannot
    // decide.
    std::filesystem::create_directories(card.File("album/sub.jpg"));
    CPictureFolderBook book;
    ASSERT_EQ(book.Open(Device("album").c_str()), 1);
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"Pic2.png", u"pic9.jpg", u"pic10.jpg"}));
    EXPECT_EQ(book.GetContents()->front().title, u"Pic2.png");
    EXPECT_EQ(Str(book.GetTypeName()), u"PIC");
    EXPECT_EQ(book.IsFolder(), 1);
    EXPECT_EQ(book.GetEntryCount(), 3);
    EXPECT_EQ(book.GetCurrentIndex(), 0);
    EXPECT_EQ(book.IsFirstEntry(), 1);
    EXPECT_EQ(book.GetPrevEntry(), nullptr);
    EXPECT_EQ(Str(book.GetPath()), Device("album") + u"|Pic2.png");
    CImageBuffer* image = book.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Str(image->GetName()), Device("album") + u"/Pic2.png");
    // The image knows which file it stands for, but holds no bytes of it yet.
    EXPECT_EQ(image->HasData(), 0);

    // Entry names are looked up without regard to case.
    ASSERT_EQ(book.GoToEntry(u"PIC10.JPG"), 1);
    EXPECT_EQ(book.GetCurrentIndex(), 2);
    EXPECT_EQ(book.IsLastEntry(), 1);
    EXPECT_EQ(book.GetNextEntry(), nullptr);
    EXPECT_EQ(book.GetPrevEntry()->path, u"pic9.jpg");
}

TEST_F(PictureFolder, ASinglePictureOpensInItsFolder) {
    std::vector<std::string> names;
    // Without leading zeros the index shows the order: p12.jpg is at 11 by number, but sorted as
    // text it would follow p1, p10 and p11 at index 3.
    for (int i = 1; i <= 20; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    Files("shots", names);
    auto book = Collection(Device("shots/p12.jpg"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetEntryCount(), 20);
    EXPECT_EQ(book->GetCurrentIndex(), 11);
    EXPECT_EQ(Str(book->GetPath()), Device("shots") + u"|p12.jpg");
    // The stored form reopens the same picture.
    auto again = Collection(book->GetPath());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetCurrentIndex(), 11);
    EXPECT_EQ(again->IsFolder(), 1);
}

// A folder's name may hold a dot: its stored picture path still opens as a folder.
TEST_F(PictureFolder, AFolderWithADotInItsPathReopens) {
    // A dot in the last part, a dot in an earlier part, and a folder that is named like a comic
    // archive.
    for (std::string folder : {"v1.2 photos", "trip.2020/day1", "x.cbz"}) {
        SCOPED_TRACE(folder);
        Files(folder, {"a.jpg", "b.gif"});
        auto book = Collection(Device(folder + "/b.gif"));
        ASSERT_NE(book, nullptr);
        auto again = Collection(book->GetPath());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetCurrentIndex(), 1);
        EXPECT_EQ(again->IsFolder(), 1);
    }
}

TEST_F(PictureFolder, WhatIsNoPictureOfAnExistingFolderDoesNotOpen) {
    Files("text", {"a.txt"});
    Files("pics", {"a.jpg"});
    card.Write("single.jpg", "picture");
    CPictureFolderBook book;
    EXPECT_EQ(book.Open(Device("text").c_str()), 0);
    EXPECT_EQ(book.Open(Device("missing").c_str()), 0);
    EXPECT_EQ(book.Open(Device("single.jpg").c_str()), 0);
    // The folder holds a picture, but not the one asked for. Opening fails here instead of falling
    // back on the first entry.
    EXPECT_EQ(book.Open((Device("pics") + u"|gone.jpg").c_str()), 0);
    EXPECT_EQ(Collection(Device("pics/gone.jpg")), nullptr);
    EXPECT_EQ(Collection(Device("text/a.txt")), nullptr);
    // A picture in the root folder has an empty folder part.
    EXPECT_EQ(book.Open(u"|a.jpg"), 0);
    // An archive path into a text archive is no picture collection.
    card.Write("books.zip", "PK");
    EXPECT_EQ(Collection(Device("books.zip") + u"|a.jpg"), nullptr);
}

// A picture removed after the listing fails when it is shown, not before.
TEST_F(PictureFolder, APictureRemovedAfterTheListingFailsAlone) {
    Files("gone", {"1.png", "2.png"});
    CPictureFolderBook book;
    ASSERT_EQ(book.Open(Device("gone").c_str()), 1);
    std::filesystem::remove(card.File("gone/2.png"));
    EXPECT_EQ(book.GoToEntry(u"2.png"), 0);
    EXPECT_EQ(book.GetImage(), nullptr);
    EXPECT_EQ(book.GetEntryCount(), 2);
    // The failed step does not spoil the book: its list is kept and another entry can still be
    // shown.
    EXPECT_EQ(book.GoToEntry(u"1.png"), 1);
}
