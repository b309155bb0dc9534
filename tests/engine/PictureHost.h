#pragma once
// A window that stands in for the main window around an engine: it hands its paints and
// timers to the engine, as the reader's host does. For the picture tests and benchmarks.

#include "engine/ReaderEngine.h"
#include "engine/paint/DCRef.h"
#include "platform/win/WinUser.h"

namespace qmtest {

class EngineHostWindow {
public:
    EngineHostWindow(CReaderEngine* engine, int width, int height) {
        hwnd = CreateWindowExW(0, ClassName(), u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                               nullptr, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    }
    ~EngineHostWindow() { DestroyWindow(hwnd); }
    EngineHostWindow(const EngineHostWindow&) = delete;
    EngineHostWindow& operator=(const EngineHostWindow&) = delete;

    // Paints the whole window now, as the window system would.
    void Repaint() {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }

    HWND hwnd;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        auto* engine = reinterpret_cast<CReaderEngine*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (engine && message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            CDCRef ref(hwnd, dc, false);
            engine->Paint(ref, dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        if (engine && message == WM_TIMER) {
            engine->OnTimer(w);
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(hwnd, message, w, l);
    }
    static const WCHAR* ClassName() {
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = u"EngineHostWindow";
            return RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        return u"EngineHostWindow";
    }
};

}  // namespace qmtest
