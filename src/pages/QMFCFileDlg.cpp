/*
 * Browses folders in a list page and hands back the full path of the file the reader picks. The
 * mode selects a row of kBrowseModes, which decides the files listed and how their icons are
 * found. FillList reads the current folder into the listing and builds the rows from it;
 * activating a folder row changes the folder and fills again, while activating a file row stores
 * its path and ends the page with OnOK. Rows point into the listing, so the two must be emptied
 * and filled together.
 */
#include "pages/QMFCFileDlg.h"

#include "books/FileProvider.h"
#include "books/Paths.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/ReaderEngine.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"

namespace {

const WCHAR kRootFolder[] = u"\\";
const WCHAR kParentRowName[] = u"..";

// Joins two filters into one function, so that the combined mode can use it in the table like any
// other.
int IsBookOrPictureBookFile(const WCHAR* name) { return IsTextBookFile(name) || IsPictureBookFile(name); }

// How a mode's file rows get their icon.
enum FileIconRule { kIconByExtension, kIconTheme, kIconPicture };

// What a mode lists and how it draws it; a new mode needs a row here.
struct BrowseModeRow {
    FileBrowseMode mode;
    FileNameFilter filter;
    FileIconRule icon;
};

const BrowseModeRow kBrowseModes[] = {
    {kBrowseBooks, IsTextBookFile, kIconByExtension},
    {kBrowseThemeFiles, IsThemeFile, kIconTheme},
    {kBrowsePictures, IsPictureFile, kIconPicture},
    {kBrowseBooksAndPictures, IsBookOrPictureBookFile, kIconByExtension},
    {kBrowseSkinFiles, IsSkinFile, kIconTheme},
};

// A mode without a row is treated as the first one, text books, so the result is a valid row for
// any value.
const BrowseModeRow& RowOfMode(FileBrowseMode mode) {
    for (const BrowseModeRow& row : kBrowseModes)
        if (row.mode == mode) return row;
    return kBrowseModes[0];
}

// Maps extensions to icon names; HTM, XHTML and XML share the icon of HTML.
const FileTypeIconKey kBookIcons[] = {
    {u"TXT", u"TXT"},   {u"FB2", u"FB2"}, {u"UMD", u"UMD"},   {u"CHM", u"CHM"},     {u"EPUB", u"EPUB"},
    {u"ZIP", u"ZIP"},   {u"RAR", u"RAR"}, {u"PDB", u"PDB"},   {u"HTML", u"HTML"},   {u"HTM", u"HTML"},
    {u"XHTML", u"HTML"}, {u"XML", u"HTML"},
};

// A folder and a name in it, without a doubled separator at the root.
std::u16string JoinFolder(const std::u16string& folder, const std::u16string& name) {
    return folder == kRootFolder ? folder + name : folder + u"\\" + name;
}

// The browser's "操 作" pop-up.
const std::vector<PopupMenuItem> kMoreMenu{{u"上级目录", kMenuRowNormal, kParentFolderCommand},
                                           {u"跳转到开始", kMenuRowNormal, kGoToFirstRowCommand},
                                           {u"跳转到末尾", kMenuRowNormal, kGoToLastRowCommand},
                                           {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}};

// A row's data is the address of its entry in the page's listing, so the pointer returned is good
// until the listing is next cleared. Null when there is no selected row.
const FileEntry* SelectedFileEntry(const CListBoxItem& list) {
    const ListEntry* row = list.GetEntry(list.GetSelection());
    return row ? reinterpret_cast<const FileEntry*>(row->data) : nullptr;
}

const WCHAR kDeleteFailedText[] = u"删除书籍失败";

}  // namespace

IMPLEMENT_DYNAMIC(CQMFCFileDlg, CListPageDlg)

BEGIN_MESSAGE_MAP(CQMFCFileDlg, CListPageDlg)
    ON_COMMAND_RANGE(kListRowCommand, kListRowCommand, &CQMFCFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(1038, 1039, &CQMFCFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(kGoToFirstRowCommand, kGoToLastRowCommand, &CQMFCFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(kDeleteFileCommand, kOpenFileCommand, &CQMFCFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CQMFCFileDlg::OnPageCommand)
END_MESSAGE_MAP()

CQMFCFileDlg::CQMFCFileDlg(CWnd* parent) : CListPageDlg(parent) {}

// The name goes into keptPath, which has two uses: until a file is chosen it is the bare name to
// preselect, afterwards the full path of the choice. fileChosen tells the two apart.
void CQMFCFileDlg::Setup(const std::u16string& text, const std::u16string& folder, const std::u16string& name,
                         FileBrowseMode browseMode, CReaderEngine* owner) {
    setupText = text;
    currentFolder = folder;
    keptPath = name;
    mode = browseMode;
    engine = owner;
}

// Uses the file system of the engine's provider when there is one. Otherwise a single static one
// serves every page, so the pointer outlives the page.
CFileSystem* CQMFCFileDlg::FileSystem() const {
    CFileProvider* provider = engine ? engine->GetProvider() : nullptr;
    static CFileSystem standalone;
    return provider ? provider->GetFileSystem() : &standalone;
}

BOOL CQMFCFileDlg::OnInitDialog() {
    CListPageDlg::OnInitDialog();
    if (!BuildListPage()) return TRUE;
    if (!currentFolder.empty()) SetTitleText(currentFolder);
    bottomBar.bar.SetButton(0, u"返 回", IDCANCEL);
    bottomBar.bar.SetButton(1, u"上级目录", kParentFolderCommand);
    bottomBar.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    FillList();
    PlayEnterEffect();
    return TRUE;
}

int CQMFCFileDlg::IconOfFile(const FileEntry& entry) const {
    switch (RowOfMode(mode).icon) {
    case kIconTheme: return kElementThemeIcon;
    case kIconPicture: return CUIStyle::GetFileTypeIconId(u"PIC");
    // Leaves the switch for the lookup by extension below.
    case kIconByExtension: break;
    }
    return ListIconOfFileName(entry.name.c_str(), kBookIcons, sizeof kBookIcons / sizeof kBookIcons[0]);
}

// Rebuilds the list from currentFolder. The ".." entry joins the listing before the loop, because
// the loop stores the entries' addresses in the rows and the listing must not change after that.
void CQMFCFileDlg::FillList() {
    listing.clear();
    ClearList();
    CFileSystem* files = FileSystem();
    // An empty or missing folder becomes the root, so the page can open without a valid start
    // folder.
    if (currentFolder.empty() || !files->FileExists(currentFolder.c_str())) currentFolder = kRootFolder;
    files->ListFolder(currentFolder.c_str(), listing, RowOfMode(mode).filter, u"\\*.*");
    // The root has no parent and so gets no ".." row.
    if (!GetParentPath(currentFolder.c_str()).empty()) listing.insert(FileEntry(kParentRowName, true));
    int preselected = -1;
    for (const FileEntry& entry : listing) {
        DWORD_PTR data = reinterpret_cast<DWORD_PTR>(&entry);
        if (!entry.isFile) {
            // Put in front of the rows already added, so that the way up is on top wherever the
            // listing holds it.
            if (entry.name == kParentRowName)
                list.InsertEntryFirst(entry.name, u"", data, CUIStyle::GetFileTypeIconId(u"DIR_UP"));
            else
                list.AddEntry(entry.name, u"", data, CUIStyle::GetFileTypeIconId(u"DIR"));
            continue;
        }
        list.AddEntry(entry.name, u"", data, IconOfFile(entry));
        // Compared without regard to case, and with the bare name: a full path in keptPath matches
        // no row.
        if (entry.name.size() == keptPath.size() && StrEqualNoCase(entry.name.c_str(), keptPath.c_str()))
            preselected = list.GetCount() - 1;
    }
    // Revealed once every row is in, so that the scroll range is the whole list's.
    if (preselected >= 0) SelectRowAndReveal(preselected);
    SetTitleText(currentFolder);
    // With a name asked for but not found, the first row is not selected in its place.
    if (keptPath.empty()) SelectFirstRowIfAny();
    InvalidatePage();
}

// Forgets the name to preselect, which belonged to the folder being left, so FillList selects the
// first row of the new one.
void CQMFCFileDlg::ChangeFolder(const std::u16string& folder) {
    currentFolder = folder;
    keptPath.clear();
    FillList();
}

void CQMFCFileDlg::ActivateSelectedRow() {
    const FileEntry* entry = SelectedFileEntry(list);
    if (!entry) return;
    if (!entry->isFile) {
        // The new path is built as a string of its own before the call, since ChangeFolder clears
        // the listing that entry points into. For that reason entry must not be used after it.
        ChangeFolder(entry->name == kParentRowName ? GetParentPath(currentFolder.c_str())
                                                   : JoinFolder(currentFolder, entry->name));
        return;
    }
    // The path and the flag are both set before OpenChosenFile, which does nothing while the flag
    // is false.
    keptPath = JoinFolder(currentFolder, entry->name);
    fileChosen = true;
    OpenChosenFile();
}

void CQMFCFileDlg::OpenChosenFile() {
    // Before a choice the kept path holds only the preselected name: nothing to open.
    if (fileChosen) OnOK();
}

void CQMFCFileDlg::DeleteChosenFile() {
    // Before a choice the kept path is a bare name, which would name a file in whatever
    // folder it resolves to: only a chosen file's full path is ever deleted.
    if (!fileChosen) {
        ShowMessageBox(engine, kDeleteFailedText, kMessageBoxOk);
        return;
    }
    // Any answer but yes leaves the file alone.
    if (ShowMessageBox(engine, u"您确认要删除选中书籍?", kMessageBoxYesNo) != IDYES) return;
    if (!FileSystem()->DeleteFile(keptPath.c_str())) ShowMessageBox(engine, kDeleteFailedText, kMessageBoxOk);
    // Filled again whether or not the deletion worked, so the rows show what the folder now holds.
    FillList();
}

void CQMFCFileDlg::OnPageCommand(UINT id) {
    switch (id) {
    case kListRowCommand: ActivateSelectedRow(); break;
    case kOpenFileCommand: OpenChosenFile(); break;
    case kParentFolderCommand: {
        // At the root the parent path is empty and the command does nothing.
        std::u16string parent = GetParentPath(currentFolder.c_str());
        if (!parent.empty()) ChangeFolder(parent);
        break;
    }
    case kDeleteFileCommand: DeleteChosenFile(); break;
    case kGoToFirstRowCommand: GoToFirstRow(); break;
    case kGoToLastRowCommand: GoToLastRow(); break;
    case kMoreMenuCommand: ShowMoreMenu(kMoreMenu); break;
    default: break;
    }
}

// ---- Launchers -----------------------------------------------------------------------

namespace {

// Shared body of the four launchers. A null folder or name is passed on as empty, which makes the
// page start at the root or select the first row. The path is read from the page while it still
// exists, and just after IDOK, so a cancelled page leaves *outPath untouched.
int BrowseWithMode(FileBrowseMode mode, const WCHAR* folder, const WCHAR* name, std::u16string* outPath,
                   CReaderEngine* engine) {
    CQMFCFileDlg page(nullptr);
    page.Setup(u"", folder ? folder : u"", name ? name : u"", mode, engine);
    SetDialogOwner(&page, engine);
    if (page.DoModal() != IDOK) return 0;
    if (outPath) *outPath = page.GetSelectedPath();
    return 1;
}

}  // namespace

// Uses the combined mode, so text books and picture books appear in one list.
int BrowseForBook(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine) {
    return BrowseWithMode(kBrowseBooksAndPictures, folder, name, outPath, engine);
}

int BrowseForPicture(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine) {
    return BrowseWithMode(kBrowsePictures, folder, name, outPath, engine);
}

int BrowseForThemeFile(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine) {
    return BrowseWithMode(kBrowseThemeFiles, folder, name, outPath, engine);
}

int BrowseForSkinFile(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine) {
    return BrowseWithMode(kBrowseSkinFiles, folder, name, outPath, engine);
}
