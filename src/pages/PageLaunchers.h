#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;

// File associations: the page of switches per book and picture type.
int ShowFileAssDlg(CReaderEngine* engine, CWnd* parent);
