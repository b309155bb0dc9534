#pragma once
// Which entry names of an archive may be extracted below a folder: relative paths
// that never climb out of it. Shared by the RAR module and the RAR book.

#include <string_view>

// Neither empty, nor absolute ("\x", "/x", "C:x"), nor holding a ".." element.
inline bool IsRelativeEntryPath(std::u16string_view name) {
    if (name.empty() || name[0] == u'\\' || name[0] == u'/') return false;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'\\' && name[i] != u'/') continue;
        std::u16string_view element = name.substr(start, i - start);
        if (element == u"..") return false;
        if (start == 0 && !element.empty() && element.back() == u':') return false;
        start = i + 1;
    }
    return true;
}
