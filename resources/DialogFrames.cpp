#include "resources/DialogFrames.h"

#include "controls/MessageWnd.h"
#include "controls/PopMenuWnd.h"
#include "pages/PageTemplates.h"
#include "platform/win/WinUser.h"

namespace {

// Every page sizes itself at initialisation; a frame only needs a style and, for the
// main window, the caption by which a second start finds the first.
constexpr DWORD kPageStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The pop-ups place themselves over the page and draw all of their window.
constexpr DWORD kPopupStyle = WS_POPUP;

const DialogFrame kFrames[] = {
    {kPageTemplate211, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPopupMenuTemplate, kPopupStyle, 0, 0, 0, 240, 100, u""},
    {kMessageWndTemplate, kPopupStyle, 0, 0, 0, 200, 100, u""},
    {IDD_READER_MAIN, kPageStyle, 0, 0, 0, 240, 320, u"Quillmere"},
    {kPageTemplate201, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate202, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate204, kPageStyle, 0, 0, 0, 240, 320, u""},
    {kPageTemplate210, kPageStyle, 0, 0, 0, 240, 320, u""},
};

}  // namespace

void RegisterDialogFrames() { AfxRegisterDialogFrames(kFrames, sizeof(kFrames) / sizeof(kFrames[0])); }
