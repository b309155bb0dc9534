/*
 * Builds small EPUB archives on the temporary card and opens them through CEpubBook. The container
 * file names the package, the package's spine names manifest items, and those that are readable
 * documents become the contents list. The tests follow that chain from a good book to the text
 * read back, then break one link at a time. They also hold apart two states: the list of entries
 * being available and a document being open.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContainerFixture.h"
#include "ZipBuilder.h"
#include "books/EpubBook.h"

namespace {

const char kContainer[] =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The manifest is the same for every book and just the spine varies. Its hrefs are relative to the
// package's folder, so "text/ch1.xhtml" in OEBPS/content.opf is the archive entry
// "OEBPS/text/ch1.xhtml".
std::string Package(const std::string& spine) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\">"
           "<manifest><item id=\"ch1\" href=\"text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"ch2\" href=\"text/ch2.html\" media-type=\"text/html\"/>"
           "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
           "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
           "<item id=\"bad\" href=\"text/bad.txt\"/></manifest><spine toc=\"ncx\">" +
           spine + "</spine></package>";
}

// Ids are not checked against the manifest, so a test can name one that has no item.
std::string ItemRefs(std::initializer_list<const char*> ids) {
    std::string refs;
    for (const char* id : ids) refs += std::string("<itemref idref=\"") + id + "\"/>";
    return refs;
}

class EpubBooks : public containertest::CardTest {
protected:
    std::u16string Epub(const std::string& name, std::vector<ziptest::Entry> entries) {
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; after a failed write the path is still returned.
        EXPECT_TRUE(ziptest::WriteZip(card.File(name), entries));
        return Device(name);
    }
    // Each call writes the same "book.epub", so a second call in one test replaces the first book.
    std::u16string StandardEpub(const std::string& spine) {
        return Epub("book.epub", {{"mimetype", "application/epub+zip", 0},
                                  {"META-INF/container.xml", kContainer},
                                  {"OEBPS/content.opf", Package(spine)},
                                  {"OEBPS/text/ch1.xhtml", "<html><body><p>One</p><a href=\"ch2.html\">on</a></body></html>"},
                                  {"OEBPS/text/ch2.html", "<p>Two</p>"},
                                  {"OEBPS/text/bad.txt", std::string("\xFF\xFE\0\0", 4)},  // UTF-32: no codec
                                  {"OEBPS/style.css", "p {}"},
                                  {"OEBPS/toc.ncx", "<ncx/>"}});
    }
};

}  // namespace

TEST_F(EpubBooks, SpineDocumentsInReadingOrder) {
    // Of six references three remain: "missing" has no manifest item, and the style sheet and the
    // ncx are not readable documents. The repeated ch1 stays, so the list follows the spine and
    // does not merge duplicates.
    std::u16string epub = StandardEpub(ItemRefs({"ch1", "missing", "css", "ch2", "ch1", "ncx"}));
    CEpubBook book;
    ASSERT_EQ(book.Open(epub.c_str()), 1);
    EXPECT_EQ(std::u16string(book.GetTypeName()), u"EPUB");
    EXPECT_EQ(Paths(book.GetContents()),
              (std::vector<std::u16string>{u"OEBPS/text/ch1.xhtml", u"OEBPS/text/ch2.html", u"OEBPS/text/ch1.xhtml"}));
    EXPECT_EQ(book.GetContents()->front().title, u"ch1.xhtml");
    EXPECT_EQ(book.GetContents()->front().level, 1);
    EXPECT_EQ(book.GetContents()->front().flag, 1);
    EXPECT_EQ(Str(book.GetPath()), epub + u"|OEBPS/text/ch1.xhtml");
    EXPECT_EQ(Str(book.GetArchivePath()), epub);
    // The paragraph gives a line break before and after "One"; the link's text follows with no
    // break of its own.
    EXPECT_EQ(ReadAll(book), "\r\nOne\r\non");
    ASSERT_TRUE(book.GetLinkMap());
    EXPECT_EQ(book.GetLinkMap()->begin()->target, "ch2.html");

    // The entry is found whatever its letter case, but GetPath below gives the spelling of the
    // list.
    ASSERT_EQ(book.GoToEntry(u"oebps/TEXT/ch2.HTML"), 1);
    EXPECT_EQ(ReadAll(book), "\r\nTwo\r\n");
    EXPECT_EQ(Str(book.GetPath()), epub + u"|OEBPS/text/ch2.html");

    CEpubBook named;
    // A path with an entry after the bar opens the book at that entry, so ch1 is the one before
    // it.
    ASSERT_EQ(named.Open((epub + u"|OEBPS/text/ch2.html").c_str()), 1);
    EXPECT_EQ(named.GetPrevEntry()->path, u"OEBPS/text/ch1.xhtml");
}

TEST_F(EpubBooks, ADocumentThatDoesNotOpenLeavesTheListOpen) {
    CEpubBook book;
    // The entry is listed, as its name is that of a text file, and fails just when its bytes are
    // decoded. Open therefore gives 0 although both entries are in the list.
    EXPECT_EQ(book.Open(StandardEpub(ItemRefs({"bad", "ch1"})).c_str()), 0);
    EXPECT_EQ(book.IsOpen(), 0);
    EXPECT_EQ(Paths(book.GetContents()).size(), 2u);
    EXPECT_EQ(book.GoToEntry(u"OEBPS/text/ch1.xhtml"), 1);  // the list stays open for the next entry
    EXPECT_EQ(ReadAll(book), "\r\nOne\r\non");
    CEpubBook other;
    ASSERT_EQ(other.Open(StandardEpub(ItemRefs({"ch1", "bad"})).c_str()), 1);
    // The reverse case: ch1 was open, and the failed move leaves no document open rather than
    // going back to it.
    EXPECT_EQ(other.GoToEntry(u"OEBPS/text/bad.txt"), 0);
    EXPECT_EQ(other.IsOpen(), 0);
    EXPECT_EQ(Paths(other.GetContents()).size(), 2u);
}

TEST_F(EpubBooks, PackagesThatCannotBeReadDoNotOpen) {
    // The parts shared by the cases are valid, so each archive fails for the reason its label
    // gives.
    std::string good = Package(ItemRefs({"ch1"}));
    std::string page = "<p>One</p>";
    struct Case {
        const char* what;
        std::vector<ziptest::Entry> entries;
    } cases[] = {
        {"no container file", {{"OEBPS/content.opf", good}, {"OEBPS/text/ch1.xhtml", page}}},
        {"no package file", {{"META-INF/container.xml", kContainer}, {"OEBPS/text/ch1.xhtml", page}}},
        {"empty spine", {{"META-INF/container.xml", kContainer}, {"OEBPS/content.opf", Package("")}}},
        {"empty container file", {{"META-INF/container.xml", ""}, {"OEBPS/content.opf", good}}},
        {"no readable document",
         {{"META-INF/container.xml", kContainer}, {"OEBPS/content.opf", Package(ItemRefs({"css"}))},
          {"OEBPS/style.css", "p {}"}}},
    };
    for (const Case& c : cases) {
        // A new book for each case keeps one failed Open from affecting the next.
        CEpubBook book;
        EXPECT_EQ(book.Open(Epub("bad.epub", c.entries).c_str()), 0) << c.what;
    }
    CEpubBook notZip;
    EXPECT_EQ(notZip.Open(WriteOnCard("plain.epub", "not an archive").c_str()), 0);

    // The container file is found whatever the letter case of its name.
    CEpubBook upper;
    EXPECT_EQ(upper.Open(Epub("upper.epub", {{"META-INF/CONTAINER.XML", kContainer},
                                             {"OEBPS/content.opf", good},
                                             {"OEBPS/text/ch1.xhtml", page}})
                             .c_str()),
              1);
}
