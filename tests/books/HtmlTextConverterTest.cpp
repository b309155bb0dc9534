/*
 * Converts markup held in memory to plain text and checks the text together with what is collected
 * on the way: the charset, link records and picture records. Link records carry byte ranges of the
 * output text and may point to a picture record of the same converter, so both are looked at while
 * that converter is alive and before its Reset. The last tests use link records built by hand to
 * check the choice of links for a page and the sorting of targets into kinds.
 */
#include <gtest/gtest.h>

#include <string>

#include "books/Fb2Book.h"
#include "books/HtmlTextConverter.h"

namespace {

// Placeholder of 8 bytes expected for a picture without alt text, unless a meta tag has chosen
// UTF-8; the text is then "Pic Link".
const std::string kGbkPictureLink = "\xCD\xBC\xC6\xAC\xC1\xB4\xBD\xD3";

// Takes the converter from the caller, who can inspect its links, pictures and charset afterwards.
// The output is copied by its length, not up to a terminating zero.
std::string Convert(CHtmlTextConverter& converter, const std::string& html) {
    converter.Convert(html.data(), html.data() + html.size());
    return std::string(reinterpret_cast<const char*>(converter.Output()), converter.OutputLength());
}

// A new converter for each page keeps the charset of one table row from changing the placeholder
// of the next. The returned string is a copy, so it outlives the converter.
std::string Convert(const std::string& html) {
    CHtmlTextConverter converter;
    return Convert(converter, html);
}

}  // namespace

TEST(HtmlTextConverter, TextOfPages) {
    // An entity is decoded when it is one of the known lower-case names and ends in a semicolon;
    // others, numeric ones included, stay as written. The contents of title, script, style and
    // textarea are dropped. A picture needs a src to leave a trace, and its alt text then replaces
    // the placeholder.
    struct Case {
        std::string html, text;
    } cases[] = {
        {"a&amp;b&nbsp;c", "a&b c"},
        {"&lt;", "<"},
        {"&lt", "&lt"},
        {"x &copy; &AMP; &#65; &gt", "x &copy; &AMP; &#65; &gt"},
        {"&quot;&apos;&middot;&gt;", "\"'\xB7>"},
        {"x<br>y<p>z</p>", "x\r\ny\r\nz\r\n"},
        {"<li>a</li><td>b</td><div>c</div>", "a\r\nb\r\nc"},
        {"<title>T <b>x</b></title>body", "body"},
        {"<script>s</script><style>c</style><textarea>t</textarea>text", "text"},
        {"<b>bold</b>  <i>it</i>\n", "bold  it\n"},
        {"<!-- c --><!DOCTYPE html>a", "a"},
        {"<img src=a.png>", "\r\n" + kGbkPictureLink},
        {"<img src=a.png alt=\"Cover\">", "\r\nCover"},
        {"<img alt=x>", ""},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><img src=a.png>", "\r\nPic Link"},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.html), c.text) << c.html;
}

TEST(HtmlTextConverter, CharsetOfMetaTag) {
    // The charset is looked for inside the content attribute, ignoring letter case. A charset
    // attribute of its own gives 0, and so does gb2312.
    struct Case {
        const char* html;
        EncodingId charset;
    } cases[] = {
        {"<meta content=\"text/html; charset=utf-8\">", kEncodingUtf8Plain},
        {"<META CONTENT='text/html; CHARSET=Big5'>", kEncodingBig5},
        {"<meta content=\"text/html; charset=gb2312\">", 0},
        {"<meta charset=utf-8>", 0},
        {"<p>", 0},
    };
    for (const Case& c : cases) {
        CHtmlTextConverter converter;
        Convert(converter, c.html);
        EXPECT_EQ(converter.Charset(), c.charset) << c.html;
    }
}

TEST(HtmlTextConverter, LinksAndPictures) {
    CHtmlTextConverter converter;
    std::string text = Convert(converter,
                               "<a href=\"first.htm\" name=top>go</a> <a id=i href=y.htm>z</a>"
                               "<a href=p.htm><img src=a.png width=30 height=\"20\" alt=A></a>"
                               "<img src=a.png><a name=\"n2\"/>x");
    // By offset: "go" fills 0 to 2, the space is at 2, z at 3, A at 4, the line break at 5 and the
    // 8-byte placeholder at 7, so x stands at 15. The range of the second picture, 5 to 15,
    // therefore includes its line break.
    EXPECT_EQ(text, "go zA\r\n" + kGbkPictureLink + "x");
    struct Expected {
        uint32_t start, end;
        const char* target;
        const char* name;
        bool image;
    } expected[] = {
        {2, 2, "first.htm", "top", false},  // an anchor at offset 0 starts where it ends
        {3, 4, "y.htm", "i", false},
        {4, 5, "p.htm", "i", true},  // the name stays until another anchor names one
        {5, 15, "", "i", true},
        {15, 15, "", "n2", false},
    };
    LinkMap& links = converter.Links();
    ASSERT_EQ(links.size(), std::size(expected));
    auto link = links.begin();
    for (const Expected& e : expected) {
        EXPECT_EQ(link->start, e.start);
        EXPECT_EQ(link->end, e.end);
        EXPECT_EQ(link->target, e.target);
        EXPECT_EQ(link->name, e.name);
        EXPECT_EQ(link->image != nullptr, e.image);
        ++link;
    }
    // Both pictures of one source share one record, sized by the first.
    ASSERT_EQ(converter.Images().size(), 1u);
    // Taken by reference, because the link records point into this map and the checks below
    // compare addresses.
    const ImageLink& image = converter.Images().begin()->second;
    EXPECT_EQ(std::next(links.begin(), 2)->image, &image);
    EXPECT_EQ(std::next(links.begin(), 3)->image, &image);
    EXPECT_EQ(image.source, "a.png");
    EXPECT_EQ(image.displayWidth, 30u);
    EXPECT_EQ(image.displayHeight, 20u);

    converter.Reset();
    EXPECT_EQ(converter.OutputLength(), 0u);
    EXPECT_TRUE(converter.Links().empty());
    EXPECT_TRUE(converter.Images().empty());
}

TEST(HtmlTextConverter, CopiesOfAPictureShareItsBytes) {
    ImageLink image("a.png", 0, 0);
    image.SetData(new BYTE[3]{1, 2, 3}, 3);
    ImageLink copy = image;
    // Empties the original after the copy was made; the copy must still have the three bytes,
    // which it would not if it merely borrowed them.
    image.SetData(nullptr, 0);
    ASSERT_NE(copy.Data(), nullptr);
    EXPECT_EQ(copy.Data()[2], 3);
    EXPECT_EQ(copy.dataSize, 3u);
}

// Of the second paragraph just "Two " arrives: the emphasis, the tail after it and the paragraph's
// line break are left out, so the verse continues the same line. The chapter title is dropped as
// well.
TEST(HtmlTextConverter, Fb2KeepsTextDirectlyInParagraphsAndVerses) {
    CFb2TextConverter converter;
    EXPECT_EQ(Convert(converter,
                      "<FictionBook><body><title><p>Chapter</p></title><section>\n"
                      "<p>One</p>\n<P>Two <emphasis>x</emphasis> tail</P><v>Verse</v></section></body>"
                      "</FictionBook>"),
              "One\r\nTwo Verse\r\n");
}

TEST(HtmlLinks, PageLinksAreThoseReachingIntoTheRange) {
    LinkMap links;
    // Makes the ranges 10-20, 30-40, 50-50, 60-70 and 90-100; the one at 50 is empty.
    for (uint32_t start : {10u, 30u, 50u, 60u, 90u}) links.insert(LinkRecord(start, start == 50 ? 50 : start + 10));
    auto starts = [&](TextRange range) {
        LinkMap out;
        // A leftover record that must not appear in the result, which shows that the output is
        // emptied first.
        out.insert(LinkRecord(1, 2));
        CollectPageLinks(links, out, range);
        std::string list;
        for (const LinkRecord& link : out) list += std::to_string(link.start) + " ";
        return list;
    };
    // The link at 60 starts exactly at the end of the range and still counts.
    EXPECT_EQ(starts({35, 60}), "30 60 ");  // the link before the range may reach into it; empty ones go
    EXPECT_EQ(starts({0, 5}), "");
    EXPECT_EQ(starts({95, 200}), "90 ");
    EXPECT_EQ(starts({10, 10}), "10 ");
}

TEST(HtmlLinks, KindsOfTargets) {
    // The schemes http, https and ftp count as external in either letter case, but a port that is
    // no number spoils the address. A leading slash, backslash or colon makes a target rooted. An
    // anchor is reported when # is the first character after blanks, so a.htm#top has none.
    struct Case {
        const char* target;
        int external, rooted;
        const char* anchor;
    } cases[] = {
        {"http://example.org/a", 1, 0, nullptr}, {"HTTPS://x", 1, 0, nullptr}, {"ftp://x/y", 1, 0, nullptr},
        {"a.htm", 0, 0, nullptr},                {"mailto:a@b", 0, 0, nullptr}, {"file:///x", 0, 0, nullptr},
        {"http://h:x/", 0, 0, nullptr},          {"", 0, 0, nullptr},           {"  #top", 0, 0, "top"},
        {"a.htm#top", 0, 0, nullptr},            {"/a.htm", 0, 1, nullptr},     {"\\a", 0, 1, nullptr},
        {":a", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        LinkRecord link;
        link.target = c.target;
        EXPECT_EQ(IsExternalLink(link), c.external) << c.target;
        EXPECT_EQ(IsRootedLink(link), c.rooted) << c.target;
        const char* anchor = GetLinkAnchor(link);
        // A string cannot be built from a null pointer, so null is spelled out on both sides.
        EXPECT_EQ(anchor ? std::string(anchor) : "null", c.anchor ? c.anchor : "null") << c.target;
    }
}
