#pragma once
// The text document the engine makes: the text document with what needs the device,
// its painter and its host window. Auto-scroll, the fling and the pages it opens come
// with the text view in motion.

#include "engine/document/TextDocument.h"

class CWinCETextDocument : public CTextDocument {
public:
    explicit CWinCETextDocument(CReaderEngine* engine);

    // The engine's host window.
    HWND GetHostWindow() const;

protected:
    CWinCETextPainter* CreatePainter() override;
};
