// The HTML tokenizer on any bytes: its events cover the input exactly, in order, and
// every tag's attributes can be parsed.

#include <cstdint>
#include <cstring>

#include "books/HtmlSaxParser.h"

namespace {

// Holds the parser's callbacks against the raw input with a running cursor. OnBegin puts the
// cursor at the start, then each tag, comment and text run must begin where the previous one
// stopped and moves the cursor past itself, so a gap, an overlap or a wrong order traps. After
// Parse the cursor must stand at the end of the input.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class Checker : public HtmlSaxParser {
public:
    const char* next = nullptr;
    // Tags and comments advance this but text runs do not, so in <b>hi</b> the closing tag is
    // expected at offset 3, not 5.
    uint32_t offset = 0;
    int begins = 0, ends = 0;

protected:
    void OnBegin(const char* begin, const char*) override {
        ++begins;
        next = begin;
    }
    void OnEnd() override { ++ends; }
    void OnTag(HtmlNode& node, bool) override {
        Node(node);
        Require(node.isTag() && !node.tagName().empty() && node.tagName().size() < node.text().size());
        node.parseAttributes();
    }
    void OnComment(HtmlNode& node) override {
        Node(node);
        Require(node.isComment());
    }
    void OnTextRun(const char* begin, const char* end) override {
        Require(begin == next && begin < end);
        next = end;
    }

private:
    void Node(const HtmlNode& node) {
        Require(node.offset() == offset && node.length() == node.text().size() && node.length() > 0);
        Require(std::memcmp(next, node.text().data(), node.length()) == 0);
        next += node.length();
        offset += node.length();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    Checker checker;
    checker.Parse(begin, begin + size);
    Require(checker.next == begin + size);
    Require(checker.begins == 1 && checker.ends == 1);
    return 0;
}
