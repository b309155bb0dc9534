#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;
struct ImageLink;

// The picture preview: a picture of the book's text over its place on the page, until
// the reader closes it.
int ShowImagePreview(CReaderEngine* engine, ImageLink* picture, const RECT* source, CWnd* parent);
