/*
 * Runs pages through the event parser and compares the events with expected lists. A recorder
 * derived from the parser overrides its callbacks, logs each tag, comment and text run, and joins
 * their bytes, so that Run can tell when input is lost, repeated or reordered. The tests then read
 * the log, names and offsets left by the last run.
 */
#include <gtest/gtest.h>

#include <string>

#include "books/HtmlSaxParser.h"

namespace {

// Writes every event as one piece: S start tag, E end tag, C comment, X text, each with
// the bytes it covers, and checks that the events cover the input in order.
class Recorder : public HtmlSaxParser {
public:
    std::string Run(const std::string& html) {
        log.clear();
        names.clear();
        offsets.clear();
        covered.clear();
        Parse(html.data(), html.data() + html.size());
        EXPECT_EQ(covered, html) << "the events cover the whole input";
        return log;
    }
    std::string log, names, covered;
    std::vector<uint32_t> offsets;
    // Run does not clear these, so they add up over several parses.
    int begins = 0, ends = 0;

protected:
    void OnBegin(const char*, const char*) override { ++begins; }
    void OnEnd() override { ++ends; }
    void OnTag(HtmlNode& node, bool isEnd) override {
        Add(isEnd ? 'E' : 'S', node.text());
        names += node.tagName() + ",";
        offsets.push_back(node.offset());
        EXPECT_TRUE(node.isTag());
        EXPECT_FALSE(node.isComment());
        EXPECT_EQ(node.length(), node.text().size());
        EXPECT_TRUE(node.attributes().empty()) << "a refilled node forgets the attributes of the last tag";
        // Fills the attributes on purpose: if they were carried over, the check above would fail
        // at the next tag.
        node.parseAttributes();
    }
    void OnTextRun(const char* begin, const char* end) override {
        EXPECT_LT(begin, end);
        Add('X', std::string(begin, end));
    }
    void OnComment(HtmlNode& node) override {
        Add('C', node.text());
        offsets.push_back(node.offset());
        EXPECT_TRUE(node.isComment());
        EXPECT_FALSE(node.isTag());
    }

private:
    void Add(char kind, const std::string& bytes) {
        log += (log.empty() ? "" : "|") + std::string(1, kind) + bytes;
        covered += bytes;
    }
};

}  // namespace

TEST(HtmlSaxParser, CutsPagesIntoEvents) {
    // Inside title, script, style, textarea and xmp, markup is plain text up to the matching end
    // tag, whatever its letter case; after plaintext it stays text to the end. A comment inside
    // style hides an end tag. A quote shields a > when it is closed, so in the unclosed row the
    // tag ends at the first >.
    struct Case {
        const char* html;
        const char* events;
    } cases[] = {
        {"a < b", "Xa < b"},
        {"x<br/>y", "Xx|S<br/>|Xy"},
        {"<p class=\"a>b\">t</p>", "S<p class=\"a>b\">|Xt|E</p>"},
        {"<p title='it''s'>t", "S<p title='it''s'>|Xt"},
        {"<a href= \"x>\">", "S<a href= \"x>\">"},
        {"<a b=\"unclosed>t", "S<a b=\"unclosed>|Xt"},
        {"<!DOCTYPE html><html>", "C<!DOCTYPE html>|S<html>"},
        {"<!-- a -- >b", "C<!-- a -- >|Xb"},
        {"x<!-- never closed <p>", "Xx|C<!-- never closed <p>"},
        {"<?xml version=\"1.0\"?><%asp%>", "C<?xml version=\"1.0\"?>|C<%asp%>"},
        {"</ x>y</3>", "C</ x>|Xy|C</3>"},
        {"a<", "Xa<"},
        {"<1<", "X<1<"},
        {"<p", "S<p"},
        {"<title>A <b>bold</b> title</TITLE  >after", "S<title>|XA <b>bold</b> title|E</TITLE  >|Xafter"},
        {"<script>if (a</b) x = '</scr';</script>", "S<script>|Xif (a</b) x = '</scr';|E</script>"},
        {"<style><!-- </style> -->x</style>", "S<style>|X<!-- </style> -->x|E</style>"},
        {"<textarea>a</textareax></textarea>", "S<textarea>|Xa</textareax>|E</textarea>"},
        {"<plaintext>a</plaintext><b>", "S<plaintext>|Xa</plaintext><b>"},
        {"<xmp><p></xmp", "S<xmp>|X<p></xmp"},
        {"<title>t</titl", "S<title>|Xt</titl"},
        {"<titles>x</titles>", "S<titles>|Xx|E</titles>"},
        {"<my-tag_1 a=1>x", "S<my-tag_1 a=1>|Xx"},
    };
    Recorder recorder;
    for (const Case& c : cases) {
        EXPECT_EQ(recorder.Run(c.html), c.events) << c.html;
    }
    // One recorder served the whole table, so each parse must have begun and ended exactly once.
    EXPECT_EQ(recorder.begins, int(std::size(cases)));
    EXPECT_EQ(recorder.ends, int(std::size(cases)));
}

TEST(HtmlSaxParser, NamesAndOffsetsOfTags) {
    Recorder recorder;
    // The lengths are 5 for br, 14 for my-tag_1 and 10 for the comment, which gives the offsets 0,
    // 5, 19 and 29. The 4 bytes of text on either side of these do not count.
    recorder.Run("text<br/><my-tag_1 x=1><!-- c -->more</P>");
    EXPECT_EQ(recorder.names, "br,my-tag_1,P,");
    // Text runs do not move the offset; tags and comments do.
    EXPECT_EQ(recorder.offsets, (std::vector<uint32_t>{0, 5, 19, 29}));
}

TEST(HtmlSaxParser, ManyLoneQuotesStayLinear) {
    std::string html = "<a";
    // No time is measured: a parser that searched the remaining 800000 bytes again from each quote
    // would show up as a test that hardly ends.
    for (int i = 0; i < 200000; ++i) html += " x=\"";
    Recorder recorder;
    recorder.Run(html + ">");
    EXPECT_EQ(recorder.names, "a,");
}
