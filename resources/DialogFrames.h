#pragma once
// The program's dialog templates: empty frames by id, registered with the class library
// at start-up.

#include "platform/afx/DialogFrame.h"

// Template ids.
#define IDD_WELCOME 211
#define IDD_READER_MAIN 216

void RegisterDialogFrames();
