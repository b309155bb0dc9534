/*
 * Opening is a chain of lookups in one archive: the container file yields the package path, the
 * package yields the spine, and the spine's documents become the entries in their order. A missing
 * or unreadable link in the chain fails the whole open.
 */
#include "books/EpubBook.h"

#include <memory>

#include "books/EpubPackage.h"
#include "books/Paths.h"
#include "books/ZipArchive.h"

namespace {

constexpr int kIgnoreCase = 2;  // minizip's name comparison

int IsEpubDocumentName(const WCHAR* name) {
    const WCHAR* extension = GetFileExt(name);
    if (!extension) return 0;
    for (const char16_t* type : {u"TXT", u"UMD", u"HTML", u"HTM", u"XHTML", u"XML"}) {
        if (StrEqualNoCase(extension, type)) return 1;
    }
    return 0;
}

}  // namespace

int CEpubLister::Open(const WCHAR* epubPath) {
    Close();
    archive_ = OpenZipArchive(epubPath);
    if (!archive_) return 0;
    std::string packagePath;
    if (!ReadContainerRootfile("META-INF/container.xml", packagePath) || !OpenEpubPackage(packagePath)) {
        Close();  // a book that failed keeps no file open
        return 0;
    }
    // Success does not promise entries: when no spine document passes the name filter the list is
    // empty, which the container book tests for itself.
    containerPath_ = epubPath;
    return 1;
}

bool CEpubLister::ReadEpubZipEntry(const std::string& name, std::string& bytes) {
    // Locating a file makes it the archive's current one, which is what ReadCurrentZipEntry reads,
    // so the two calls must stay together.
    if (unzLocateFile(archive_, name.c_str(), kIgnoreCase) != UNZ_OK) return false;
    DWORD size = 0;
    std::unique_ptr<BYTE[]> entry(ReadCurrentZipEntry(archive_, size));
    if (!entry) return false;
    bytes.assign(reinterpret_cast<const char*>(entry.get()), size);
    return true;
}

bool CEpubLister::ReadContainerRootfile(const std::string& name, std::string& packagePath) {
    std::string bytes;
    return ReadEpubZipEntry(name, bytes) && ParseEpubContainer(bytes.data(), bytes.size(), packagePath);
}

bool CEpubLister::OpenEpubPackage(const std::string& packagePath) {
    std::string bytes;
    if (!ReadEpubZipEntry(packagePath, bytes)) return false;
    const WCHAR* folder = GetFileDir(NarrowToWide(packagePath).c_str());
    // A string cannot be built from a null pointer, and an empty base makes SpineDocumentPaths
    // take the hrefs as they stand.
    std::u16string base = folder ? folder : u"";
    COpfVisitor package;
    if (!ParseEpubPackage(bytes.data(), bytes.size(), package)) return false;
    for (const std::u16string& path : SpineDocumentPaths(package, base)) AcceptEpubEntry(path);
    return true;
}

int CEpubLister::AcceptEpubEntry(const std::u16string& entryPath) {
    // The spine is a flat sequence, so each document gets level 1.
    return AcceptFileEntry(entryPath, 1, IsEpubDocumentName);
}
