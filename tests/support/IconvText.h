#pragma once
// The C library's conversions, to check the program's own against.

#include <iconv.h>
#include <string>

namespace qmtest {

// Converts as far as the bytes are valid in the source encoding.
inline std::string IconvConvert(const char* to, const char* from, const std::string& bytes) {
    iconv_t cd = iconv_open(to, from);
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size(), outLeft = out.size();
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

inline std::string IconvEncode(const char* to, const std::u16string& text) {
    return IconvConvert(to, "UTF-16LE", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

inline std::u16string IconvDecode(const char* from, const std::string& bytes) {
    std::string wide = IconvConvert("UTF-16LE", from, bytes);
    return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), wide.size() / 2);
}

}  // namespace qmtest
