#pragma once
// COM start-up. The platform knows only the multithreaded model; the platform's own
// COM objects (the imaging factory) require a thread that started COM.

#include "platform/win/WinTypes.h"

#define COINIT_MULTITHREADED 0x0
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)

// S_OK on the thread's first call, S_FALSE on later ones (each is balanced by one
// CoUninitialize); E_INVALIDARG for a reserved pointer or another threading model.
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

// Whether COM is started on the calling thread.
bool IsComInitialized();
