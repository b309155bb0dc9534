#pragma once
// Text in motion under test: the test engine in a host window that paints through it as
// the main window does, a long book, pen strokes on the virtual clock and a message
// loop to serve timers, with messages that arrive later as a script would send them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/ReaderFunction.h"
#include "engine/document/WinCETextDocument.h"
#include "engine/paint/DCRef.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "support/NovelText.h"

namespace qmtest {

// A top-level window that paints the engine's view and passes pen messages to it.
class PaintingHost {
public:
    PaintingHost() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = u"MotionTestHost";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, u"MotionTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                               nullptr, nullptr);
    }
    ~PaintingHost() {
        DestroyWindow(hwnd);
        engine = nullptr;
        onCall = nullptr;
    }
    PaintingHost(const PaintingHost&) = delete;
    PaintingHost& operator=(const PaintingHost&) = delete;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                if (engine) {
                    CDCRef ref(hwnd, dc, false);
                    engine->Paint(ref, dc);
                }
                EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_LBUTTONDOWN:
                if (engine) engine->OnPenDown(0, x, y);
                return 0;
            case WM_MOUSEMOVE:
                if (engine) engine->OnPenMove(0, x, y);
                return 0;
            case WM_LBUTTONUP:
                if (engine) engine->OnPenUp(0, x, y);
                return 0;
            case WM_TIMER:
                if (engine) engine->OnTimer(wParam);
                return 0;
            case kCallMessage:
                if (onCall) onCall();
                return 0;
            default:
                return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    // Runs onCall when it arrives, as a command of the program would.
    static constexpr UINT kCallMessage = WM_APP + 1;

    HWND hwnd;
    static inline CReaderEngine* engine = nullptr;
    static inline std::function<void()> onCall;
};

// Messages posted once their time has come, on window-less timers.
class LaterMessages {
public:
    ~LaterMessages() {
        for (auto& entry : Pending()) KillTimer(nullptr, entry.first);
        Pending().clear();
    }
    void Post(DWORD afterMs, HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        UINT_PTR id = SetTimer(nullptr, 0, afterMs, Fire);
        Pending()[id] = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    }
    // A pen message at a point of the host.
    void Pen(DWORD afterMs, HWND hwnd, UINT message, int x, int y) { Post(afterMs, hwnd, message, 0, MAKELPARAM(x, y)); }

private:
    static std::map<UINT_PTR, MSG>& Pending() {
        static std::map<UINT_PTR, MSG> pending;
        return pending;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto it = Pending().find(id);
        if (it == Pending().end()) return;
        MSG m = it->second;
        Pending().erase(it);
        PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
};

// The document of the tests: it notes every scroll step asked of it.
class MotionDocument : public TestTextDocument {
public:
    using TestTextDocument::TestTextDocument;
    void ScrollStep(int pixels) override {
        scrollSteps.push_back(pixels);
        TestTextDocument::ScrollStep(pixels);
    }
    std::vector<int> scrollSteps;
};

// The engine of the tests: it notes every reader function it is asked to run.
class MotionEngine : public TestEngine {
public:
    CBookDocument* CreateDocumentForKind(int kind) override {
        return kind == kTextDocument ? new MotionDocument(this, width, realFont) : nullptr;
    }
    bool ExecuteCommand(int function) override {
        commands.push_back(function);
        return TestEngine::ExecuteCommand(function);
    }
    std::vector<int> commands;
};

class MotionTest : public ::testing::Test {
protected:
    MotionTest() {
        ScreenBuffer::Instance().Resize(480, 640);
        PaintingHost::engine = &engine;
        engine.SetHostWindow(host.hwnd);
        // 20 lines of 12 pixels (10 + a gap of 2) and 24 characters of 10 pixels.
        engine.SetTextArea(240, 238);
        Settings().SaveLastLine = 0;
    }
    ~MotionTest() override {
        engine.CloseDocument(false);
        engine.SetHostWindow(nullptr);
        PaintingHost::engine = nullptr;
    }

    // A GBK novel of that many characters in the program folder: its device path.
    std::u16string Novel(const std::string& name, int units = 20000) {
        NovelOptions options;
        options.units = size_t(units);
        folder.Write(name, IconvEncode("GBK", NovelText(options)));
        return folder.Device(name);
    }
    MotionDocument* Open(const std::u16string& path, int position = 0) {
        BookEntry at;
        at.position = position;
        EXPECT_TRUE(engine.OpenBookAt(path.c_str(), &at));
        return Doc();
    }
    MotionDocument* Doc() const { return dynamic_cast<MotionDocument*>(engine.GetDocument()); }
    ReadingSettings& Settings() { return engine.GetSettings(); }
    const TypesetPage& Page() { return Doc()->GetPage(); }

    // The pen as the host's messages bring it, after ms of program time.
    void Down(int x, int y, DWORD afterMs = 0) {
        Sleep(afterMs);
        engine.OnPenDown(0, x, y);
    }
    void MoveTo(int x, int y, DWORD afterMs) {
        Sleep(afterMs);
        engine.OnPenMove(0, x, y);
    }
    void Up(int x, int y, DWORD afterMs = 0) {
        Sleep(afterMs);
        engine.OnPenUp(0, x, y);
    }
    void Tap(int x, int y) {
        Down(x, y);
        Up(x, y, 50);
    }
    // Serves messages for ms of program time, as the program's loop does.
    void Serve(DWORD ms) {
        DWORD end = GetTickCount() + ms;
        while (int(end - GetTickCount()) > 0) {
            MSG m;
            if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            } else {
                Sleep(1);
            }
        }
    }
    // Takes the waiting messages for the host of one kind.
    int TakeMessages(UINT message) {
        int n = 0;
        MSG m;
        while (PeekMessageW(&m, host.hwnd, message, message, PM_REMOVE)) ++n;
        return n;
    }

    ScopedCodePage codePage{936};
    ProgramFolder folder;
    MotionEngine engine;
    PaintingHost host;
    LaterMessages later;
    ScopedEngineServices services;
};

}  // namespace qmtest
