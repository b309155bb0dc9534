#pragma once
// The two XML files that say what an EPUB holds: "META-INF/container.xml" names the
// package file, whose manifest lists the documents by id and whose spine gives the
// reading order. Both are read with TinyXML visitors.

#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "books/TocEntry.h"

// Collects the package path: the "full-path" of the last "rootfile" that has one.
class CEpubContainerXml : public TiXmlVisitor {
public:
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) override;
    // The visit succeeds only when a path was found.
    bool VisitExit(const TiXmlDocument& document) override;

    std::string result;
    bool found = false;
};

// Collects the manifest (items by id, the first item of an id winning) and the spine
// (the ids of the documents in reading order).
class COpfVisitor : public TiXmlVisitor {
public:
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) override;
    // The visit succeeds only with a manifest and a spine.
    bool VisitExit(const TiXmlDocument& document) override;

    std::map<std::string, TocEntry> manifest;
    std::vector<std::string> spine;
};

// The package path named by the bytes of a container file; false when they do not
// parse or name none.
bool ParseEpubContainer(const char* bytes, size_t length, std::string& packagePath);
// Reads the bytes of a package file; false when they do not parse or lack a manifest or
// a spine.
bool ParseEpubPackage(const char* bytes, size_t length, COpfVisitor& package);
// The documents of the spine in reading order: the manifest's paths, resolved against
// the package's folder (empty at the archive's root).
std::vector<std::u16string> SpineDocumentPaths(const COpfVisitor& package, const std::u16string& base);
