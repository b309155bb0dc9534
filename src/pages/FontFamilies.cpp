/*
 * Collects the system's font family names through a GDI enumeration callback and finds a name in
 * such a list.
 */
#include "pages/FontFamilies.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win/WideString.h"
#include "platform/win/WinUser.h"

namespace {

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    if (font->lfFaceName[0] != u'@') reinterpret_cast<std::deque<std::u16string>*>(param)->push_back(font->lfFaceName);
    // A nonzero result keeps the enumeration going; 0 would end it at this family.
    return 1;
}

}  // namespace

void ListFontFamilies(std::deque<std::u16string>& out) {
    HDC screen = GetDC(nullptr);
    // Without a screen DC the list stays as it was. Names are appended to what out already holds.
    if (!screen) return;
    EnumFontFamiliesW(screen, nullptr, AddFamily, reinterpret_cast<LPARAM>(&out));
    ReleaseDC(nullptr, screen);
}

int FindFontFamily(const std::deque<std::u16string>& names, const std::u16string& face) {
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
        if (AsciiEqualNoCase(names[i], face)) return i;
    }
    return -1;
}
