#include <gtest/gtest.h>

#include <cstring>

#include "books/EpubPackage.h"
#include "platform/win/WideString.h"

namespace {

std::string Spine(const std::string& opf, const std::u16string& base) {
    COpfVisitor package;
    if (!ParseEpubPackage(opf.data(), opf.size(), package)) return "(fails)";
    std::string list;
    for (const std::u16string& path : SpineDocumentPaths(package, base)) list += Utf16ToUtf8(path) + " ";
    return list;
}

}  // namespace

TEST(EpubPackage, ContainerNamesThePackage) {
    struct Case {
        const char* xml;
        const char* path;
    } cases[] = {
        {"<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
         "media-type=\"application/oebps-package+xml\"/></rootfiles></container>",
         "OEBPS/content.opf"},
        {"<container><RootFile Full-Path='a.opf'/><rootfile/><rootfile full-path=\"b.opf\"><rootfile "
         "full-path=\"inner.opf\"/></rootfile></container>",
         "b.opf"},  // the last rootfile with a path; nothing inside it is read
        {"<container><rootfiles/></container>", "(fails)"},
        {"<container><rootfile full-path=\"a.opf\">", "(fails)"},  // unclosed
        {"", "(fails)"},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(ParseEpubContainer(c.xml, std::strlen(c.xml), path) ? path : "(fails)", c.path) << c.xml;
    }
}

TEST(EpubPackage, SpineInReadingOrderResolvedAgainstThePackage) {
    const std::string opf =
        "<package><manifest>"
        "<item id=\"c1\" href=\"text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c2\" href=\"../ch2.html\"/>"
        "<ITEM ID=\"css\" HREF=\"style.css\"/>"
        "<item id=\"c1\" href=\"other.xhtml\"/>"  // the first item of an id wins
        "<item id=\"empty\" href=\"\"/>"
        "</manifest><spine><itemref idref=\"c2\"/><itemref idref=\"missing\"/><itemref idref=\"c1\"/>"
        "<itemref idref=\"c1\"/><itemref idref=\"css\"/></spine></package>";
    // A way up out of a one-folder base stays as written (the path rules of links).
    EXPECT_EQ(Spine(opf, u"OEBPS"), "../ch2.html OEBPS/text/ch1.xhtml OEBPS/text/ch1.xhtml OEBPS/style.css ");
    EXPECT_EQ(Spine(opf, u""), "../ch2.html text/ch1.xhtml text/ch1.xhtml style.css ");

    COpfVisitor package;
    ASSERT_TRUE(ParseEpubPackage(opf.data(), opf.size(), package));
    EXPECT_EQ(package.manifest.size(), 3u);
    EXPECT_EQ(package.manifest.at("c1").title, u"text/ch1.xhtml");
    EXPECT_EQ(package.manifest.at("c1").level, 1);
    EXPECT_EQ(package.manifest.at("c1").flag, 0);

    EXPECT_EQ(Spine("<package><manifest><item id=\"a\" href=\"a.htm\"/></manifest><spine/></package>", u""),
              "(fails)");
    EXPECT_EQ(Spine("<package><spine><itemref idref=\"a\"/></spine></package>", u""), "(fails)");
    EXPECT_EQ(Spine("<package><manifest>", u""), "(fails)");
}

TEST(EpubPackage, NothingPastTheEndOfTheFileIsRead) {
    // The XML parser steps over a cut multibyte character at the end by its full length,
    // past the end of the bytes: what lies beyond them must not count.
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><container>\xE4";
    std::string memory = file + '\0' + "X<rootfile full-path=\"beyond.opf\"/></container>";
    std::string path;
    EXPECT_FALSE(ParseEpubContainer(memory.data(), file.size(), path));
    EXPECT_EQ(path, "");
}
