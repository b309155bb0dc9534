#pragma once
// The file browser: walks the device's folders one at a time, offering the folders and
// the files of one kind (its mode), and ends with IDOK when a file was chosen.

#include <string>

#include "books/FileSystem.h"
#include "pages/ListPageDlg.h"

class CReaderEngine;

// What the browser offers.
enum FileBrowseMode : int {
    kBrowseBooks = 1,
    kBrowseThemeFiles = 2,
    kBrowsePictures = 3,
    kBrowseBooksAndPictures = 4,
    kBrowseSkinFiles = 5,
};

// The browser's own commands.
enum FileDlgCommand {
    kDeleteFileCommand = 1034,
    kOpenFileCommand = 1035,
    kParentFolderCommand = 1038,
};

class CQMFCFileDlg : public CListPageDlg {
    DECLARE_DYNAMIC(CQMFCFileDlg)

public:
    explicit CQMFCFileDlg(CWnd* parent);

    // Called before the dialog runs. text is kept and never shown; name is the file to
    // preselect in folder.
    void Setup(const std::u16string& text, const std::u16string& folder, const std::u16string& name,
               FileBrowseMode mode, CReaderEngine* engine);
    // The chosen file's full path once the dialog returned IDOK.
    const std::u16string& GetSelectedPath() const { return keptPath; }
    const std::u16string& GetCurrentFolder() const { return currentFolder; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    void FillList();
    void ChangeFolder(const std::u16string& folder);
    void ActivateSelectedRow();
    void OpenChosenFile();
    void DeleteChosenFile();
    int IconOfFile(const FileEntry& entry) const;
    CFileSystem* FileSystem() const;

    FileList listing;
    std::u16string currentFolder;
    // The preselected name until a file is chosen, then the chosen file's full path;
    // emptied whenever the folder changes.
    std::u16string keptPath;
    std::u16string setupText;
    FileBrowseMode mode = kBrowseBooks;
    CReaderEngine* engine = nullptr;
    // Set when a file row was activated: only then does the page end with IDOK.
    bool fileChosen = false;
};
