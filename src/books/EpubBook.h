#pragma once
// An EPUB file read as a text container whose entries are the documents of its reading
// order: "META-INF/container.xml" names the package file, the package's spine orders
// the manifest's documents, and each is read from the archive like a ZIP entry (an
// XHTML document as an HTML book).

#include <string>

#include "books/ContainerBook.h"
#include "books/ZipLister.h"

class CEpubLister : public CZipLister {
public:
    // 1 when the package was found and read; the entries are the spine's documents of
    // a readable type, in reading order.
    int Open(const WCHAR* epubPath) override;

private:
    // The whole entry (found ignoring case), or false when it is missing, empty or
    // damaged.
    bool ReadEpubZipEntry(const std::string& name, std::string& bytes);
    bool ReadContainerRootfile(const std::string& name, std::string& packagePath);
    bool OpenEpubPackage(const std::string& packagePath);
    // TXT, UMD, HTML, HTM, XHTML and XML documents are listed.
    int AcceptEpubEntry(const std::u16string& entryPath);
};

class CEpubBook : public CListerBook<CArchiveBook, CEpubLister> {
public:
    CEpubBook() = default;
    const WCHAR* GetTypeName() const override { return u"EPUB"; }
};
