/*
 * Turns the two XML files of an EPUB into an ordered list of document paths. Each file is parsed
 * into a TinyXML tree that a visitor walks, collecting values as it enters elements and judging on
 * leaving the document whether enough was found. Accept returns that verdict, so a well-formed
 * file lacking the needed elements fails like a damaged one. SpineDocumentPaths then joins the
 * collected spine and manifest by id.
 */
#include "books/EpubPackage.h"

#include "books/Paths.h"

namespace {

bool NameIs(const char* name, const char* wanted) { return name && StrEqualNoCaseA(name, wanted); }

// TinyXML steps over a multibyte character by the length its first byte announces,
// which can carry it past the end of a damaged file: zeros after the text stop it
// there instead of in whatever memory follows.
constexpr size_t kZeroPadding = 16;

bool ParseXml(const char* bytes, size_t length, TiXmlDocument& document) {
    std::string padded(bytes, length);
    padded.append(kZeroPadding, '\0');
    // Read as UTF-8, a last byte of 0xE2 announces three bytes, so the parser steps to the third
    // of the 16 zeros and stops.
    document.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

}  // namespace

bool CEpubContainerXml::VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) {
    if (!NameIs(element.Value(), "rootfile")) return true;
    for (const TiXmlAttribute* attribute = first; attribute; attribute = attribute->Next()) {
        if (NameIs(attribute->Name(), "full-path")) {
            result = attribute->Value();
            found = true;
            return false;  // nothing inside it matters
        }
    }
    return true;
}

bool CEpubContainerXml::VisitExit(const TiXmlDocument&) { return found; }

bool COpfVisitor::VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) {
    if (NameIs(element.Value(), "item")) {
        std::string id, href;
        for (const TiXmlAttribute* attribute = first; attribute; attribute = attribute->Next()) {
            if (NameIs(attribute->Name(), "id")) id = attribute->Value();
            if (NameIs(attribute->Name(), "href")) href = attribute->Value();
        }
        // Both attributes are gathered first because they may come in either order. An item
        // lacking one is skipped, and the first item of a repeated id is kept.
        if (!id.empty() && !href.empty()) manifest.emplace(id, TocEntry(href, href, BYTE(1), BYTE(0)));
    } else if (NameIs(element.Value(), "itemref")) {
        for (const TiXmlAttribute* attribute = first; attribute; attribute = attribute->Next()) {
            // Ids are stored unchecked and resolved only after the walk, so the manifest need not
            // come before the spine.
            if (NameIs(attribute->Name(), "idref")) spine.push_back(attribute->Value());
        }
    }
    return true;
}

bool COpfVisitor::VisitExit(const TiXmlDocument&) { return !manifest.empty() && !spine.empty(); }

bool ParseEpubContainer(const char* bytes, size_t length, std::string& packagePath) {
    TiXmlDocument document;
    CEpubContainerXml container;
    if (!ParseXml(bytes, length, document) || !document.Accept(&container)) return false;
    // Assigned only on success, so the caller's string is untouched when parsing fails.
    packagePath = container.result;
    return true;
}

bool ParseEpubPackage(const char* bytes, size_t length, COpfVisitor& package) {
    TiXmlDocument document;
    return ParseXml(bytes, length, document) && document.Accept(&package);
}

std::vector<std::u16string> SpineDocumentPaths(const COpfVisitor& package, const std::u16string& base) {
    std::vector<std::u16string> paths;
    for (const std::string& idref : package.spine) {
        auto item = package.manifest.find(idref);
        // An id without a manifest item is dropped and the rest keep their order: a, x, b with
        // only a and b in the manifest gives two paths. An id repeated in the spine gives its path
        // again.
        if (item == package.manifest.end()) continue;
        const std::u16string& href = item->second.path;
        paths.push_back(base.empty() ? href : ResolveRelativePath(base.c_str(), href.c_str()));
    }
    return paths;
}
