#pragma once
// The TXT and UMD entries of a RAR archive, in the archive's order, through the RAR
// module "\UnRAR.dll" of the program folder. An entry is extracted once, into a
// folder of the lister's own below the temporary folder, and opened as a file book;
// what was extracted is deleted when the lister closes. Without the module (or one
// lacking an entry point) nothing opens.

#include <set>
#include <string>
#include <vector>

#include "books/EntryLister.h"
#include "unrar/UnRar.h"

class CRarLister : public CEntryLister {
public:
    CRarLister();
    ~CRarLister();
    CRarLister(const CRarLister&) = delete;
    CRarLister& operator=(const CRarLister&) = delete;

    int Open(const WCHAR* archivePath) override;
    CBook* GetEntryBook(int index) override;
    // Deletes every extracted file and the lister's folder, then forgets the entries.
    int Close() override;
    // Entry names that are absolute or climb with ".." are never listed.
    int AcceptEntry(const std::u16string& entryPath, BYTE level) override;

    int IsUsable() const { return openArchive_ && readHeader_ && processFile_ && closeArchive_; }
    // The folder entries are extracted into; empty until the first extraction.
    const std::u16string& ExtractFolder() const { return extractFolder_; }

private:
    bool MakeExtractFolder();
    // Extracts the entry by its 8-bit name as the archive holds it; 1 on success.
    int Extract(const std::string& name);
    void DeleteExtracted();
    // Where the module puts an entry: its own path below the lister's folder.
    std::u16string ExtractedFile(const TocEntry& entry) const;

    HMODULE library_ = nullptr;
    RAROpenArchiveProc openArchive_ = nullptr;
    RARProcessFileProc processFile_ = nullptr;
    RARReadHeaderProc readHeader_ = nullptr;
    RARCloseArchiveProc closeArchive_ = nullptr;
    std::set<std::u16string> extracted_;
    std::u16string tempFolder_;
    std::u16string extractFolder_;
    std::vector<std::string> names_;  // the 8-bit name of each entry, in the order of entries_
};
