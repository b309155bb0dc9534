#pragma once
// Text in motion under test: the test engine in a host window that paints through it as
// the main window does, a long book, pen strokes on the virtual clock and a message
// loop to serve timers, with messages and calls that come later as a script's would.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/PictureHost.h"
#include "engine/ReaderFunction.h"
#include "engine/document/WinCETextDocument.h"
#include "engine/paint/DCRef.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "support/NovelText.h"

namespace qmtest {

// Messages posted, and calls made, once their time has come, on window-less timers: as
// a script would bring them while the program runs a loop of its own.
class Later {
public:
    ~Later() {
        for (auto& entry : Pending()) KillTimer(nullptr, entry.first);
        Pending().clear();
    }
    void Call(DWORD afterMs, std::function<void()> call) {
        Pending()[SetTimer(nullptr, 0, afterMs, Fire)] = std::move(call);
    }
    // A pen message at a point of the window.
    void Pen(DWORD afterMs, HWND hwnd, UINT message, int x, int y) {
        Call(afterMs, [=] { PostMessageW(hwnd, message, 0, MAKELPARAM(x, y)); });
    }

private:
    static std::map<UINT_PTR, std::function<void()>>& Pending() {
        static std::map<UINT_PTR, std::function<void()>> pending;
        return pending;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto it = Pending().find(id);
        if (it == Pending().end()) return;
        std::function<void()> call = std::move(it->second);
        Pending().erase(it);
        call();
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
        engine.SetHostWindow(host.hwnd);
        // 20 lines of 12 pixels (10 + a gap of 2) and 24 characters of 10 pixels.
        engine.SetTextArea(240, 238);
        Settings().SaveLastLine = 0;
    }
    ~MotionTest() override {
        engine.CloseDocument(false);
        engine.SetHostWindow(nullptr);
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
    EngineHostWindow host{&engine, 480, 640};
    Later later;
    ScopedEngineServices services;
};

}  // namespace qmtest
