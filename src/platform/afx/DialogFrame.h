#pragma once
// Dialog templates by id. The program's dialogs are empty frames (everything in them is
// drawn by child panels), so a template is a size, a style and a caption. The program
// registers its table at start; the class library never links against it.

#include "platform/win/WinTypes.h"

struct DialogFrame {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // screen pixels; pages size themselves at initialisation
    const WCHAR* caption;
};

// Adds frames (the table must outlive the run); a later frame with the same id wins.
void AfxRegisterDialogFrames(const DialogFrame* frames, size_t count);
// The frame of a template id, or null.
const DialogFrame* AfxFindDialogFrame(UINT id);
