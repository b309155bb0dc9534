#pragma once
// Dialog templates by id. The program's dialogs are frames: a size, a style, a caption
// and, for the few pages built around a standard control (an edit box, a tree view),
// that control; everything else in them is drawn by child panels. The program registers
// its table at start; the class library never links against it.

#include <cstddef>

#include "platform/win/WinTypes.h"

// A control the dialog window makes before WM_INITDIALOG, as a child with its id.
struct DialogControl {
    const WCHAR* className;  // "EDIT", "SysTreeView32", ...
    UINT id;
    DWORD style;  // WS_CHILD is implied
    short x, y, cx, cy;
};

struct DialogFrame {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // screen pixels; pages size themselves at initialisation
    const WCHAR* caption;
    const DialogControl* controls = nullptr;
    size_t controlCount = 0;
};

// Adds frames (the table must outlive the run); a later frame with the same id wins.
void AfxRegisterDialogFrames(const DialogFrame* frames, size_t count);
// The frame of a template id, or null.
const DialogFrame* AfxFindDialogFrame(UINT id);
