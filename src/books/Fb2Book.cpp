/*
 * Each start tag switches text on or off by its name; each end tag switches it off again.
 */
#include "books/Fb2Book.h"

#include "books/Paths.h"

void CFb2TextConverter::OnTag(HtmlNode& node, bool isEnd) {
    if (isEnd) {
        if (!suppress_) AppendLineBreak();
        suppress_ = true;
        return;
    }
    const std::string& name = node.tagName();
    suppress_ = !(StrEqualNoCaseA(name.c_str(), "p") || StrEqualNoCaseA(name.c_str(), "v"));
}
