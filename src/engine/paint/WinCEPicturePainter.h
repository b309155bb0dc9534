#pragma once
// The painter of picture documents: the shown part of the picture stretched into the
// view, from the picture or from its down-scaled copy, over the background colour of
// pictures. A view with nothing of the picture in it is background only, and says so
// when the picture could not be decoded.

#include "engine/ReadingSettings.h"
#include "engine/paint/PagePainter.h"
#include "platform/gdi/WinGdi.h"

class CWinCEPictureDocument;

class CWinCEPicturePainter : public CPagePainter {
public:
    void Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) override;
    BOOL IsBuffered() const override { return buffered_; }
    void SetBuffered(BOOL on) override { buffered_ = on; }

    // The whole view, leaving out exclude (null: nothing left out).
    void PaintArea(CDCRef& dc, CWinCEPictureDocument* document, bool useCache, const RECT& view,
                   const RECT* exclude);
    void Draw(HDC hdc, const RECT& view, const RECT& clip, const RECT* exclude, const ReadingSettings& settings,
              bool useCache);

private:
    // The part of the view that shows the picture, drawn; false when nothing was drawn.
    bool DrawPicture(HDC hdc, bool useCache, RECT& dest);
    void SayNotShown(HDC hdc, const RECT& view, const ReadingSettings& settings);

    BOOL buffered_ = 0;  // kept for the engine; the painter does not consult it
    CWinCEPictureDocument* document_ = nullptr;  // not owned; the one painted last
};
