#pragma once
// The interface of picture documents beyond that of every document: the zoom, fit and
// scroll of the picture through its viewport, the slide-show timer, and the picture
// container book the pictures come from.

#include "books/Book.h"
#include "engine/document/BookDocument.h"

class CPictureDocumentBase : public CBookDocument {
public:
    using CBookDocument::CBookDocument;

    // Each of the view operations does nothing (0) while no picture is placed.
    virtual BOOL ZoomTo(double zoom) = 0;
    // Screen pixels per picture pixel; 1.0 without a picture.
    virtual double GetZoom() = 0;
    // Moves the shown part by a drag vector in screen pixels, as far as the fit allows.
    virtual BOOL ScrollBy(POINT drag) = 0;
    // Moves the shown part by picture pixels, whatever the fit.
    virtual BOOL OffsetView(double dx, double dy) = 0;
    virtual BOOL IsWholeVisible() = 0;
    virtual void SetViewState(int state) = 0;
    virtual int GetViewState() = 0;
    // The source is a folder of pictures (rather than an archive or a comic).
    virtual BOOL IsFolderSource() = 0;
    virtual CPictureLayoutBook* GetSource() = 0;
    // Starts (on) or stops the slide-show timer; whether it runs as asked.
    virtual BOOL SetSlideTimer(bool on) = 0;
    // Opens the document on an open book at its current picture; the document owns the
    // book once this succeeds, and the caller keeps it otherwise.
    virtual BOOL AttachSource(CPictureLayoutBook* book, int position) = 0;
    virtual CPagePainter* CreatePainter() = 0;
    // Decodes the source's current picture and places it by the fit settings.
    virtual BOOL LoadPicture() = 0;
    virtual HWND GetHostWindow() = 0;
};
