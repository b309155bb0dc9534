#pragma once
// What a document paints its page with.

#include "platform/win/WinTypes.h"

class CBookDocument;
class CDCRef;

class CPagePainter {
public:
    virtual ~CPagePainter() = default;
    // dirty: the part of the view to repaint, null for all of it.
    virtual void Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) = 0;
    virtual BOOL IsBuffered() const = 0;
    virtual void SetBuffered(BOOL on) = 0;
};
