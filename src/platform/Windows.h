#pragma once
// Everything the platform offers, in one include. Each module owns its own header;
// the umbrella only collects them.

#include "platform/win/WinTypes.h"
#include "platform/win/Handle.h"

#if __has_include("platform/win/WideString.h")
#include "platform/win/WideString.h"
#endif
#if __has_include("platform/win/CodePage.h")
#include "platform/win/CodePage.h"
#endif
#if __has_include("platform/win/WinUser.h")
#include "platform/win/WinUser.h"
#endif
#if __has_include("platform/win/Clock.h")
#include "platform/win/Clock.h"
#endif
#if __has_include("platform/win/Module.h")
#include "platform/win/Module.h"
#endif
#if __has_include("platform/win/Sync.h")
#include "platform/win/Sync.h"
#endif
#if __has_include("platform/win/Display.h")
#include "platform/win/Display.h"
#endif
#if __has_include("platform/win/Resource.h")
#include "platform/win/Resource.h"
#endif
#if __has_include("platform/gdi/WinGdi.h")
#include "platform/gdi/WinGdi.h"
#endif
#if __has_include("platform/files/WinFiles.h")
#include "platform/files/WinFiles.h"
#endif
#if __has_include("platform/registry/WinReg.h")
#include "platform/registry/WinReg.h"
#endif
#if __has_include("platform/device/Device.h")
#include "platform/device/Device.h"
#endif
#if __has_include("platform/device/Sound.h")
#include "platform/device/Sound.h"
#endif
#if __has_include("platform/device/Com.h")
#include "platform/device/Com.h"
#endif
#if __has_include("platform/shell/Shell.h")
#include "platform/shell/Shell.h"
#endif
#if __has_include("platform/imaging/Imaging.h")
#include "platform/imaging/Imaging.h"
#endif
