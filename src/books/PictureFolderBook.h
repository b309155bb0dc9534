#pragma once
// A folder of JPG, PNG, BMP and GIF pictures read as one picture book, the pictures in
// natural order. A single picture opens as "folder|name", so that its neighbours in
// the folder can be paged through. Each picture is handed out by its file name.

#include "books/ContainerBook.h"

class CFolderPictureLister : public CEntryLister {
public:
    CFolderPictureLister() = default;
    ~CFolderPictureLister() = default;
    // 1 when the path is an existing folder, even one without pictures. The listing is
    // taken once: later changes to the folder are seen when it is opened again.
    int Open(const WCHAR* folder) override;
    CBook* GetEntryBook(int index) override;
    int AcceptEntry(const std::u16string& entryPath, BYTE level) override { return AcceptPictureEntry(entryPath, level); }
};

class CPictureFolderBook : public CListerBook<CPictureArchiveBook, CFolderPictureLister> {
public:
    CPictureFolderBook() = default;
    const WCHAR* GetTypeName() const override { return u"PIC"; }
    int IsFolder() const override { return 1; }
};
