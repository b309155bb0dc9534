#pragma once
// Writes ZIP archives for tests and benchmarks with minizip's writing half: entries
// stored or deflated, with names as raw bytes, optionally flagged as UTF-8 or
// encrypted.

#include <string>
#include <vector>

#include <zip.h>
#include <zlib.h>

namespace ziptest {

struct Entry {
    std::string name;
    std::string data;
    int method = Z_DEFLATED;
    bool utf8Name = false;
    const char* password = nullptr;
};

inline bool WriteZip(const std::string& hostPath, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_fileinfo info = {};
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size()));
        ok = ok && zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                           e.method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, e.password, crc, 0, e.utf8Name ? 1u << 11 : 0, 0) == ZIP_OK;
        ok = ok && (e.data.empty() || zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size())) == ZIP_OK);
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace ziptest
