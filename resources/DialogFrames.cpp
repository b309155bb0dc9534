#include "resources/DialogFrames.h"

#include "controls/MessageWnd.h"
#include "controls/PopMenuWnd.h"
#include "pages/ChmChapterDlg.h"
#include "pages/PageTemplates.h"
#include "pages/SaveThemeDlg.h"
#include "pages/SearchDlg.h"
#include "platform/afx/Edit.h"
#include "platform/win/WinUser.h"

namespace {

// Every page sizes itself at initialisation; a frame only needs a style and, for the
// main window, the caption by which a second start finds the first.
constexpr DWORD kPageStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The pop-ups place themselves over the page and draw all of their window.
constexpr DWORD kPopupStyle = WS_POPUP;

// The search bar's text box and the CHM page's contents tree; the pages place them.
const DialogControl kSearchControls[] = {{WC_EDIT, kSearchEditId, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 100, 20}};
const DialogControl kChmChapterControls[] = {
    {WC_TREEVIEW, kChmTreeId,
     WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS,
     0, 0, 240, 200}};
// The edit box of the theme-name page.
const DialogControl kSaveThemeControls[] = {
    {WC_EDIT, CSaveThemeDlg::kNameEditId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, 10, 60, 220, 18},
};

const DialogFrame kFrames[] = {
    {kPageTemplate211, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPopupMenuTemplate, kPopupStyle, 0, 0, 0, 240, 100, u""},
    {kMessageWndTemplate, kPopupStyle, 0, 0, 0, 200, 100, u""},
    {IDD_READER_MAIN, kPageStyle, 0, 0, 0, 240, 320, u"Quillmere"},
    {kPageTemplate201, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate202, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate203, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate204, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate205, kPageStyle, 0, 0, 0, 240, 320, u""},
    // The theme-name page, built around its edit box.
    {kPageTemplate209, kPageStyle, 0, 0, 0, 240, 320, u"", kSaveThemeControls, 1},
    {kPageTemplate210, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate208, kPopupStyle, 0, 0, 0, 240, 30, u"", kSearchControls, 1},
    {kPageTemplate212, kPageStyle, 0, 0, 0, 240, 320, u"", kChmChapterControls, 1},
};

}  // namespace

void RegisterDialogFrames() { AfxRegisterDialogFrames(kFrames, sizeof(kFrames) / sizeof(kFrames[0])); }
