#pragma once
// Text like a web novel's, made from a seed: paragraphs of common Chinese characters
// with full-width punctuation, now and then a Latin word or a number, indented with
// ideographic spaces, some blank lines, and chapter headings "第…章 title" written
// with Chinese numerals.

#include <cstdint>
#include <random>
#include <string>

namespace qmtest {

struct NovelOptions {
    size_t units = 20000;         // length in UTF-16 units (whole paragraphs, then cut)
    int headingEvery = 0;         // a heading before about every n-th paragraph; 0 none
    bool latinWords = true;
    const char16_t* lineEnd = u"\r\n";
    uint32_t seed = 1;
};

// Characters found alike in GBK and BIG5, so that one text serves both.
inline const std::u16string& NovelCharacters() {
    static const std::u16string pool =
        u"的一是不了人我在有他中大上到你地出道也年得就那要下以生自去之家可她里小心多天而能好都然日起成事只"
        u"作想看文手十用主行方又如前所本面公同三已老山水花月夜光明白黑青石木火土金春秋冬南北西";
    return pool;
}

// The Chinese numeral of n (1..9999): 十二, 一百零五, 三千四百.
inline std::u16string ChineseNumeral(int n) {
    static const char16_t* digits = u"零一二三四五六七八九";
    static const char16_t* units[] = {u"", u"十", u"百", u"千"};
    std::u16string out;
    int place[4] = {n % 10, n / 10 % 10, n / 100 % 10, n / 1000 % 10};
    bool zero = false;
    for (int i = 3; i >= 0; --i) {
        if (place[i] == 0) {
            zero = !out.empty();
            continue;
        }
        if (zero) out += u'零';
        zero = false;
        if (!(i == 1 && place[i] == 1 && out.empty())) out += digits[place[i]];
        out += units[i];
    }
    return out;
}

inline std::u16string NovelText(const NovelOptions& options, int* headings = nullptr) {
    const std::u16string& pool = NovelCharacters();
    std::mt19937 random(options.seed);
    std::u16string text;
    int chapter = 0;
    while (text.size() < options.units) {
        if (options.headingEvery > 0 && random() % unsigned(options.headingEvery) == 0) {
            ++chapter;
            text += u"第" + ChineseNumeral(chapter % 9999 + 1) + u"章 ";
            for (int n = 2 + int(random() % 5); n > 0; --n) text += pool[random() % pool.size()];
            text += options.lineEnd;
        }
        text += u"\u3000\u3000";
        for (int sentence = 1 + int(random() % 6); sentence > 0; --sentence) {
            for (int n = 4 + int(random() % 24); n > 0; --n) text += pool[random() % pool.size()];
            if (options.latinWords && random() % 9 == 0) text += u" Quillmere reads " + std::u16string(1, u'0' + random() % 10);
            text += random() % 3 ? u"，" : (random() % 4 ? u"。" : u"！");
        }
        text += options.lineEnd;
        if (random() % 7 == 0) text += options.lineEnd;
    }
    text.resize(options.units);
    if (headings) *headings = chapter;
    return text;
}

}  // namespace qmtest
