#include "resources/DialogFrames.h"

#include "platform/win/WinUser.h"

namespace {

// Every page sizes itself at initialisation; a frame only needs a style and, for the
// main window, the caption by which a second start finds the first.
constexpr DWORD kPageStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const DialogFrame kFrames[] = {
    {IDD_WELCOME, kPageStyle, 0, 0, 0, 240, 320, u""},
    {IDD_READER_MAIN, kPageStyle, 0, 0, 0, 240, 320, u"Quillmere"},
};

}  // namespace

void RegisterDialogFrames() { AfxRegisterDialogFrames(kFrames, sizeof(kFrames) / sizeof(kFrames[0])); }
