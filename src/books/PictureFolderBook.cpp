/*
 * Lists the picture files of a folder and opens one at a time as a picture book. Open fills
 * entries_ and keeps the folder in containerPath_, which GetEntryBook joins with an entry's path.
 */
#include "books/PictureFolderBook.h"

#include "books/BookFactory.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "platform/files/WinFiles.h"

int CFolderPictureLister::Open(const WCHAR* folder) {
    Close();
    if (!folder) return 0;
    DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    FileList list;
    CFileSystem().ListFolder(folder, list, IsPictureFile, u"\\*.*");
    for (const FileEntry& row : list) {
        if (row.isFile) AcceptEntry(row.name, 1);
    }
    containerPath_ = folder;
    return 1;
}

CBook* CFolderPictureLister::GetEntryBook(int index) {
    if (index < 0 || size_t(index) >= entries_.size()) return nullptr;
    SetCurrent(index);
    std::u16string picture = containerPath_ + u"/" + entries_[size_t(index)].path;
    CPictureLayoutBook* book = GetBookFactory()->CreatePictureBook(u"PIC", nullptr);
    if (!book) return nullptr;
    if (book->Open(picture.c_str())) return book;
    // The caller gets only null for a picture that does not open, so the book is released here.
    delete book;
    return nullptr;
}
