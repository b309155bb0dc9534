#pragma once
// The class library in one include.

#include "platform/afx/Button.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/DialogFrame.h"
#include "platform/afx/Edit.h"
#include "platform/afx/Object.h"
#include "platform/afx/Point.h"
#include "platform/afx/Static.h"
#include "platform/afx/String.h"
#include "platform/afx/TreeCtrl.h"
#include "platform/afx/WideFormat.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#if __has_include("platform/afx/DC.h")
#include "platform/afx/DC.h"
#endif
