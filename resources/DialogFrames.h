#pragma once
// The program's dialog templates: empty frames by id, registered with the class library
// at start-up.

#include "platform/afx/DialogFrame.h"

// Template ids of the windows without a header of their own here (the pages' and pop-ups'
// are declared with their window).
#define IDD_READER_MAIN 216

void RegisterDialogFrames();
