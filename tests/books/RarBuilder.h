#pragma once
// Builds RAR archives (the 1.5-4.x block format) for tests and fuzz seeds: the marker,
// the archive header, one stored (uncompressed) file block per entry and the end
// block, each header with its CRC.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "support/UmdBuilder.h"

namespace rartest {

// Both formats keep their numbers little-endian.
using umdtest::PutU16;
using umdtest::PutU32;

inline uint32_t Crc(const std::string& bytes) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// A block: the low 16 bits of the CRC of what follows the CRC field, then the rest.
inline std::string Block(uint8_t type, uint16_t flags, const std::string& fields) {
    std::string rest(1, char(type));
    PutU16(rest, flags);
    PutU16(rest, uint32_t(7 + fields.size()));
    rest += fields;
    std::string block;
    PutU16(block, Crc(rest) & 0xFFFF);
    return block + rest;
}

struct Entry {
    std::string name;  // bytes as stored; "\" separates folders
    std::string data;
    bool folder = false;
};

inline std::string FileBlock(const Entry& e) {
    std::string fields;
    PutU32(fields, uint32_t(e.data.size()));  // packed size
    PutU32(fields, uint32_t(e.data.size()));  // unpacked size
    fields += char(2);                        // made on Windows
    PutU32(fields, Crc(e.data));
    PutU32(fields, 0x5A8E3C21);  // a DOS date and time
    fields += char(29);          // version needed
    fields += char(0x30);        // stored
    PutU16(fields, uint32_t(e.name.size()));
    PutU32(fields, e.folder ? 0x10 : 0x20);
    fields += e.name;
    uint16_t flags = 0x8000 | (e.folder ? 0xE0 : 0);
    return Block(0x74, flags, fields) + e.data;
}

inline std::string Archive(const std::vector<Entry>& entries) {
    std::string s = std::string("Rar!\x1A\x07\x00", 7);
    s += Block(0x73, 0, std::string(6, '\0'));
    for (const Entry& e : entries) s += FileBlock(e);
    return s + Block(0x7B, 0x4000, "");
}

}  // namespace rartest
