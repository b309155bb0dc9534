#pragma once
// A pen tool that records the whole stroke: a tap, a recognised gesture or a plain
// stroke when the pen is lifted, and every move while it is down.

#include "engine/document/Tool.h"
#include "engine/tools/Gesture.h"

class CReaderEngine;

class CGestureTool : public CTool {
public:
    enum State { kIdle = 0, kPressed = 1, kMoving = 2 };

    void OnPenDown(UINT flags, int x, int y) override;
    void OnPenUp(UINT flags, int x, int y) override;
    void OnPenMove(UINT flags, int x, int y) override;
    void Reset() override;
    void Activate() override { Reset(); }
    void SetDocument(CBookDocument* document) override { document_ = document; }

    virtual void TapNextPage();
    virtual void TapPrevPage();
    virtual void TapNavigateNext();
    virtual void TapNavigatePrev();
    virtual void ToggleFullScreen();
    // column and row are the zones 1..3 of the stroke's last point; elapsed counts from
    // the pen-down.
    virtual void OnTap(int column, int row, DWORD elapsed) = 0;
    virtual void OnGesture(int code, DWORD elapsed) = 0;
    virtual void OnStrokeMove(DWORD elapsed) = 0;
    virtual void OnStrokeEnd(DWORD elapsed) = 0;

    int GetState() const { return state_; }
    const GestureStroke& GetStroke() const { return points_; }

protected:
    CBookDocument* GetDocument() const { return document_; }
    CReaderEngine* Engine() const;
    // Every point within 5 % of the view's height of the first one, both ways; a
    // stroke of one point is none.
    bool IsTap() const;

    int state_ = kIdle;
    GestureStroke points_;
    DWORD pressTick_ = 0;

private:
    CBookDocument* document_ = nullptr;  // the owner, not owned
};
