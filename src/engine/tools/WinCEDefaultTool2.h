#pragma once
// The picture view's pen tool (its name says text document; it serves pictures): taps
// in the corners fit, open quick settings or turn the picture, taps elsewhere turn
// pictures or toggle full screen; a stroke along the right edge zooms; any other stroke
// drags the picture, and a quick one carries on kinetically and springs back.

#include "engine/tools/GestureTool.h"

class CWinCEPictureDocument;

class CWinCEDefaultTool2 : public CGestureTool {
public:
    static constexpr double kMinEdgeZoom = 0.1;
    static constexpr double kMaxEdgeZoom = 10.0;

    const WCHAR* GetName() const override { return u"WinCETextDocument.DefaultTool2"; }
    void Reset() override;
    void Activate() override { Reset(); }
    // Spread zooms in (139), pinch out (140).
    void OnZoom(int kind) override;
    void OnTap(int column, int row, DWORD elapsed) override;
    // Gestures mean nothing to pictures: a plain stroke.
    void OnGesture(int, DWORD elapsed) override { OnStrokeEnd(elapsed); }
    void OnStrokeMove(DWORD elapsed) override;
    void OnStrokeEnd(DWORD elapsed) override;

    double GetZoomBase() const { return zoomBase_; }

private:
    CWinCEPictureDocument* Pictures() const;
    RECT View() const;
    // The side of the corner squares and the width of the edge strip.
    int CornerSide() const;
    bool InEdgeStrip(const POINT& p) const;
    void EdgeZoom();
    void DragPicture();
    // Moves the picture by a screen vector over 15 frames, easing out.
    void PlayKinetic(int dx, int dy);

    double zoomBase_ = 0;     // the zoom when an edge-zoom stroke began, 0 when none
    double shownZoom_ = 0;    // the zoom the edge zoom last set
    int dragX_ = -1, dragY_ = -1;
    int movedX_ = 0, movedY_ = 0;  // the scroll of this stroke
};
