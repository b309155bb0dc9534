#pragma once
// The file-association page: one switch per book and picture type, read from the
// registry when the page opens and written under HKEY_CLASSES_ROOT only when the user
// presses "关 联"; an extension of ours names the program identifier "Pagewright" +
// extension, whose "shell\open\command" starts this program.

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "pages/PageTemplates.h"

// Whether RegisterFileType writes anything for the extension: a text-book or
// picture-book type.
int IsAssociableFileType(const WCHAR* extension);
// True when the extension's "Default" is this program's identifier for it, ignoring
// case. A value that is not a string, or too long for a name of ours, is another
// program's.
int IsFileTypeRegistered(const WCHAR* extension);
// Registering points the extension at the program identifier and gives that its open
// command (and, with icon, the program's icon); unregistering takes back only what is
// ours. 1 when every registry step succeeded; 0 when one failed, or for an extension
// that is not a book or picture type (nothing is written then).
int RegisterFileType(const WCHAR* extension, bool withIcon, bool doRegister);

// Commands of the page.
enum FileAssCommand {
    kFileAssIconOption = 96,
    kFileAssFirstType = 97,  // the types' rows in the order of the page's table
    kFileAssLastType = 107,
    kFileAssApply = 32773,
};

class CFileAssDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CFileAssDlg)

public:
    static constexpr int kTypeCount = kFileAssLastType - kFileAssFirstType + 1;

    explicit CFileAssDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

    // The switch row of a command: the icon option or a type.
    CTextItem& GetSwitchRow(int command);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSwitchCommand(UINT command);
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()

    // The switch rows of the book types (those the reader opens) or of the picture types.
    void AddTypeRows(bool books);
    // Each type's switch from the registry; the icon option keeps its state.
    void ReadStates();
    void UpdateSwitchImages();
    // RegisterFileType for every type (".htm" with the HTML row); false when any failed.
    bool ApplyStates();

    CScrollPanel list;
    CCaptionItem title;
    CTextItem iconRow;
    CCaptionItem bookHeading;
    CCaptionItem pictureHeading;
    CTextItem typeRows[kTypeCount];
    CToolbarPanel bottomBar;
};
