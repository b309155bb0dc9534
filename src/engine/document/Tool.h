#pragma once
// A pen tool: what turns the pen events of the view into reader functions, drags and
// flings. A document owns its tools through its tool set; exactly one is current.

#include "platform/win/WinTypes.h"

class CBookDocument;

// The kinds of a two-point zoom.
enum ZoomKind { kZoomSpread = 1, kZoomPinch = 2, kZoomEnded = 3 };

class CTool {
public:
    virtual ~CTool() = default;
    // Reserved; no tool uses it.
    virtual void OnToolEvent(int, int, int) {}
    // Coordinates are client coordinates, signed 16-bit values widened to int.
    virtual void OnPenDown(UINT flags, int x, int y) = 0;
    virtual void OnPenUp(UINT flags, int x, int y) = 0;
    virtual void OnPenMove(UINT flags, int x, int y) = 0;
    virtual void OnZoom(int kind) = 0;
    // Abandons a stroke in progress: the tool stops being current.
    virtual void Reset() = 0;
    // The tool has become current.
    virtual void Activate() = 0;
    virtual void SetDocument(CBookDocument* document) = 0;
    // A constant identifier such as "TextDocument.DefaultTool".
    virtual const WCHAR* GetName() const = 0;
};
