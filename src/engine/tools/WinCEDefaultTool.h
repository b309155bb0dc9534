#pragma once
// The text view's pen tool on the device: a tap in the top third turns back, in the
// bottom third forward, in the middle one toggles full screen (the thirds turn with
// vertical text); a tap on a link follows it; a tap while text moves stops it; swipes
// along the lines turn pages or navigate; flicks across them fling the text; drags
// scroll it.

#include "engine/tools/TextDefaultTool.h"

class CWinCEDefaultTool : public CTextDefaultTool {
public:
    const WCHAR* GetName() const override { return u"WinCETextDocument.DefaultTool"; }
    void Reset() override;
    void Activate() override { Reset(); }
    // Spread (1) or pinch (2) remembered, applied when the gesture ends (3): the
    // reading font two pixels larger or smaller.
    void OnZoom(int kind) override;

    // At the end of the book, with the next file taken automatically, the next file
    // (or, in a help file, its next topic) in place of the next page.
    void TapNextPage() override;
    void OnTapZone(int x, int y, int column, int row) override;
    void OnFlick(int direction, float vx, float vy) override;
    void OnDrag(int x, int y, int dx, int dy) override;
    void OnDragEnd(int x, int y, int dx, int dy) override;

    bool SwallowsNextTap() const { return swallowNextTap_; }

protected:
    // What a tap does before links are looked at: the tap that stopped a fling does
    // nothing, nor one outside the view, and one while text moves stops it (and, but
    // for a drag's fling or the middle row, does nothing more). True when the tap is
    // used up.
    bool TapIsUsedUp(int column, int row);
    // The tap zones' own functions by row.
    void TapRow(int row);

    bool swallowNextTap_ = false;  // the next tap only ends a kinetic scroll
    int pendingZoom_ = 0;
};
