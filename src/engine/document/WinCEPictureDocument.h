#pragma once
// The picture document the engine makes: the picture document with the decoded current
// picture, its painter, drags that move the screen's pixels, a down-scaled copy of large
// pictures for quick redraws while the pen zooms, the slide-show timer, turning the
// screen and the picture settings page. A large JPEG is decoded with only as many pixels
// as the view shows of it, and again with more when a zoom or fit needs them; its size
// stays the picture's own everywhere.

#include "engine/document/PictureDocument.h"
#include "graphics/ImageObject.h"
#include "graphics/MemoryDC.h"

class CWinCEReaderEngine;

class CWinCEPictureDocument : public CPictureDocument {
public:
    explicit CWinCEPictureDocument(CWinCEReaderEngine* engine);
    ~CWinCEPictureDocument() override;

    BOOL Close() override;
    void OnTimer(UINT_PTR id) override;
    BOOL ExecuteCommand(int function, int argument) override;
    // Moves the pixels already on screen with the picture and draws only the strip the
    // move uncovered.
    BOOL ScrollBy(POINT drag) override;
    BOOL SetSlideTimer(bool on) override;
    CPagePainter* CreatePainter() override;
    BOOL LoadPicture() override;
    HWND GetHostWindow() override;

    // Draws the view now on the host window, leaving out exclude (null: nothing left
    // out); useCache draws from the down-scaled copy when there is one.
    void RepaintArea(bool useCache, const RECT* exclude);
    // Makes the down-scaled copy of a picture larger than 1000 pixels, before a zoom
    // stroke of the pen.
    void PrescalePicture();
    // Decodes the picture again with more of its pixels when the view shows it larger
    // than the pixels decoded allow (one per screen pixel at least); the painter asks
    // before it draws from the picture.
    void EnsurePictureDetail();
    // Where the shown part of the picture lies in the down-scaled copy, and where it goes
    // on screen; 0 when nothing of the picture is in view.
    BOOL GetCacheRects(RECT& source, RECT& dest);
    // The screen a quarter turn against or with the clock.
    void RotateLeft();
    void RotateRight();
    void ClearPicture();
    void OnSlideTimer();

    CImageObject& GetPicture() { return picture_; }
    const CMemoryDC& GetZoomCache() const { return zoomCache_; }
    double GetZoomCacheFactor() const { return zoomCacheFactor_; }
    UINT_PTR GetSlideTimerId() const { return slideTimer_; }

private:
    void ShowPictureSettings();
    void Rotate(int orientation);

    CWinCEReaderEngine* engine_;  // not owned; may be null
    CImageObject picture_;
    CMemoryDC zoomCache_;
    double zoomCacheFactor_ = 0;
    UINT_PTR slideTimer_ = 0;
    // Decoding more of this picture failed once: its pixels stay as they are.
    bool detailRefused_ = false;
};
