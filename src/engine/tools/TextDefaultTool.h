#pragma once
// The pen tool of the text view, as far as it needs no device: it follows one stroke
// from pen-down to pen-up and tells taps in the zones of the view, drags across the
// lines, quick swipes along or across them and flicks apart. Times come from the tick
// count; distances are measured against the height of the view.

#include "books/LinkRecord.h"
#include "engine/document/Tool.h"

class CReaderEngine;
class CTextDocumentBase;
class ReadingSettings;

class CTextDefaultTool : public CTool {
public:
    enum State {
        kIdle = 0,
        kPressed = 1,    // down, not moved yet
        kDragging = 2,   // moving across the lines
        kLongPress = 3,  // held in place: pages keep turning
        kSwipe = 4,      // a quick stroke along the lines, or a quick drag
    };
    // How a stroke went: along a line (1 forward in reading, 2 back) or across lines
    // (3 towards earlier lines, 4 towards later ones); 0 not far enough.
    enum Direction { kNoDirection = 0, kAlongForward = 1, kAlongBack = 2, kAcrossEarlier = 3, kAcrossLater = 4 };

    void OnPenDown(UINT flags, int x, int y) override;
    void OnPenUp(UINT flags, int x, int y) override;
    void OnPenMove(UINT flags, int x, int y) override;
    void OnZoom(int) override {}
    void Reset() override;
    void Activate() override { Reset(); }
    void SetDocument(CBookDocument* document) override { document_ = document; }
    const WCHAR* GetName() const override { return u"TextDocument.DefaultTool"; }

    // Reader functions 130 and 131 with a book open; 137 and 138 in any case.
    virtual void TapNextPage();
    virtual void TapPrevPage();
    virtual void TapNavigateNext();
    virtual void TapNavigatePrev();
    virtual void ToggleFullScreen();
    virtual int MoveDirection(int x, int y);
    // column and row are the zones 1..3 of the view (0 outside).
    virtual void OnTapZone(int x, int y, int column, int row) = 0;
    // Velocities in pixels per millisecond: vx positive leftwards, vy downwards.
    virtual void OnFlick(int direction, float vx, float vy) = 0;
    virtual void OnDrag(int x, int y, int dx, int dy) = 0;
    virtual void OnDragEnd(int x, int y, int dx, int dy) = 0;
    virtual void OnLinkTap(const LinkRecord& link);

    int GetState() const { return state_; }

protected:
    CBookDocument* GetDocument() const { return document_; }
    CReaderEngine* Engine() const;
    // The document when it is an open text document, else null.
    CTextDocumentBase* TextDocument() const;
    const ReadingSettings* Settings() const;
    // The tool's document is still the engine's: nothing served by a nested message
    // loop replaced it.
    bool DocumentIsCurrent() const;
    // Both distances from the pen-down point below 5 % of the view's height times
    // factor; true without a pen-down point.
    bool WithinTapTolerance(int x, int y, double factor) const;
    void GetZones(int x, int y, int& column, int& row) const;
    int ViewHeight() const;

    int state_ = kIdle;
    int startX_ = -1, startY_ = -1;
    int lastX_ = -1, lastY_ = -1;
    DWORD pressTick_ = 0;
    DWORD handlingTime_ = 0;  // spent in drag handling since the pen-down
    bool busy_ = false;       // a pen-up is being handled

private:
    // The pen moved far enough across the lines since the last drag step.
    bool MovedEnough(int x, int y) const;

    CBookDocument* document_ = nullptr;  // the owner, not owned
};
