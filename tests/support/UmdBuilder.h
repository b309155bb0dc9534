#pragma once
// Builds UMD files for tests and benchmarks: the records of a text book (information,
// content length, chapters, zlib-compressed text blocks, block index, end) or of a
// comic (picture blocks), with hooks for damaging them.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace umdtest {

inline void PutU16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void PutU32(std::string& s, uint32_t v) {
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}
inline std::string Utf16LE(const std::u16string& text) {
    std::string s;
    for (char16_t c : text) PutU16(s, c);
    return s;
}
// A "#" record: id, flag, the record's whole length, content.
inline std::string Record(uint16_t id, const std::string& content, uint8_t flag = 0) {
    std::string s = "#";
    PutU16(s, id);
    s += char(flag);
    s += char(uint8_t(5 + content.size()));
    return s + content;
}
// A "$" block: id, the block's whole length, data.
inline std::string Block(const std::string& data, uint32_t id = 0x3000) {
    std::string s = "$";
    PutU32(s, id);
    PutU32(s, uint32_t(9 + data.size()));
    return s + data;
}
inline std::string Compress(const std::string& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()));
    out.resize(size);
    return out;
}
inline std::string Head(uint8_t type) {
    std::string s;
    PutU32(s, 0xDE9A9B89);
    return s + Record(1, std::string(1, char(type)) + std::string(2, '\0'));
}

struct TextBook {
    std::u16string title = u"测试书";
    std::u16string author = u"作者";
    std::u16string text;
    std::vector<std::pair<uint32_t, std::u16string>> chapters;
    // Records placed between the text blocks after this many blocks (0xF1 and 10).
    size_t extraRecordsAfter = SIZE_MAX;

    std::string Bytes() const {
        std::string body = Utf16LE(text);
        std::string s = Head(1);
        s += Record(2, Utf16LE(title));
        s += Record(3, Utf16LE(author));
        std::string length;
        PutU32(length, uint32_t(body.size()));
        s += Record(11, length);
        std::string offsets, titles, zero;
        PutU32(zero, 0);
        for (const auto& [position, name] : chapters) {
            PutU32(offsets, position);
            titles += char(uint8_t(name.size() * 2));
            titles += Utf16LE(name);
        }
        s += Record(0x83, zero) + Block(offsets);
        s += Record(0x84, zero) + Block(titles);
        size_t blocks = 0;
        for (size_t at = 0; at < body.size() || blocks == 0; at += 0x8000) {
            if (body.empty()) break;
            s += Block(Compress(body.substr(at, 0x8000)));
            if (++blocks == extraRecordsAfter) {
                s += "#" + std::string("\xF1\x00", 2) + std::string(18, 'x');
                std::string ten = "#";
                PutU16(ten, 10);
                ten += std::string(6, '\0');
                s += ten;
            }
        }
        s += Record(0x81, zero) + Block(std::string(4 * blocks, '\0'));
        s += Record(12, zero);
        return s;
    }
};

inline std::string Comic(const std::vector<std::string>& pictures) {
    std::string s = Head(2);
    s += Record(2, Utf16LE(u"漫画"));
    s += Record(14, std::string(1, '\0'));
    for (const std::string& picture : pictures) s += Block(picture);
    std::string zero;
    PutU32(zero, 0);
    s += Record(12, zero);
    return s;
}

}  // namespace umdtest
