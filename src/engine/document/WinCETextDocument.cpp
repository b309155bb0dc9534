#include "engine/document/WinCETextDocument.h"

#include "engine/ReaderEngine.h"
#include "engine/paint/WinCETextPainter.h"

CWinCETextDocument::CWinCETextDocument(CReaderEngine* engine) : CTextDocument(engine) {}

HWND CWinCETextDocument::GetHostWindow() const { return GetEngine() ? GetEngine()->GetHostWindow() : nullptr; }

CWinCETextPainter* CWinCETextDocument::CreatePainter() { return new CWinCETextPainter(); }
