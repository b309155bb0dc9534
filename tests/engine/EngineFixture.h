#pragma once
// A reader engine for tests: the real engine and text document over a fresh program
// folder, measuring with fixed widths (a character below U+0100 half the font size,
// any other the font size) so that layouts are exact, or with the real font.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/IconvText.h"
#include "engine/EngineServices.h"
#include "engine/FakeBook.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/WinCETextDocument.h"
#include "engine/paint/WinCETextPainter.h"
#include "engine/typeset/TypesetLine.h"
#include "engine/ProgramFolder.h"
#include "support/ScopedCodePage.h"
#include "platform/win/WinUser.h"

namespace qmtest {

typedef std::function<int(WCHAR)> WidthRule;

class FixedWidthPainter : public CWinCETextPainter {
public:
    FixedWidthPainter(const ReadingSettings& settings, WidthRule rule) : settings_(settings), rule_(std::move(rule)) {}
    void BeginMeasure(CReaderEngine*) override { ++brackets; }
    void EndMeasure(CReaderEngine*) override {}
    void Paint(CDCRef&, CBookDocument*, const RECT& view, const RECT* dirty) override {
        ++paints;
        paintedView = view;
        paintedDirty = dirty ? *dirty : view;
    }
    int GetCharWidth(const WCHAR* text, int count) override {
        int total = 0;
        for (int i = 0; i < count; ++i) total += Width(text[i]);
        return total;
    }
    int Width(WCHAR c) const {
        if (rule_) return rule_(c);
        int size = settings_.textStyle.font.size;
        return c < 0x100 ? size / 2 : size;
    }
    int brackets = 0;
    int paints = 0;
    RECT paintedView{}, paintedDirty{};

private:
    const ReadingSettings& settings_;
    WidthRule rule_;
};

class TestTextDocument : public CWinCETextDocument {
public:
    TestTextDocument(CReaderEngine* engine, WidthRule rule, bool realFont)
        : CWinCETextDocument(engine), rule_(std::move(rule)), realFont_(realFont) {}

protected:
    CWinCETextPainter* CreatePainter() override {
        if (realFont_) return CWinCETextDocument::CreatePainter();
        return new FixedWidthPainter(GetEngine()->GetSettings(), rule_);
    }

private:
    WidthRule rule_;
    bool realFont_;
};

class TestEngine : public CWinCEReaderEngine {
public:
    TestEngine() : CWinCEReaderEngine(new CLocalFileProvider()) {}
    CBookDocument* CreateDocumentForKind(int kind) override {
        if (kind == kTextDocument) return new TestTextDocument(this, width, realFont);
        return CWinCEReaderEngine::CreateDocumentForKind(kind);
    }
    // Paths whose file is one of the fakes open as that fake book.
    CBookDocument* OpenBook(const WCHAR* path, const BookEntry* at) override {
        auto fake = path ? fakes.find(GetArchiveOuterPath(path)) : fakes.end();
        if (fake == fakes.end()) return CWinCEReaderEngine::OpenBook(path, at);
        auto* book = new FakeBook(fake->first, fake->second);
        if (!book->Open(path)) {
            delete book;
            return nullptr;
        }
        auto* document = static_cast<CTextDocument*>(CreateDocumentForKind(kTextDocument));
        if (document->AttachBook(book, at ? at->position : 0)) return document;
        delete document;
        return nullptr;
    }
    // The text area is width x height pixels (the view less its 2-pixel margins).
    void SetTextArea(int width, int height, int fontSize = 10, int gap = 2) {
        ReadingSettings& s = GetSettings();
        s.viewLayout.SetViewRect(RECT{0, 0, width + 4, height + 4});
        s.viewLayout.PageHGap1 = s.viewLayout.PageHGap2 = s.viewLayout.PageVGap1 = s.viewLayout.PageVGap2 = 2;
        s.textStyle.font.size = fontSize;
        s.textStyle.font.gap = gap;
    }
    CTextDocument* Text() const { return dynamic_cast<CTextDocument*>(GetDocument()); }
    FixedWidthPainter* Painter() const {
        return Text() ? dynamic_cast<FixedWidthPainter*>(Text()->GetTextPainter()) : nullptr;
    }

    WidthRule width;
    bool realFont = false;
    std::map<std::u16string, FakeBookSpec> fakes;
};

// Counts every notification and keeps the last failed path.
struct RecordingListener : CEngineListener {
    void OnAutoPlayChanged(int) override { ++autoPlay; }
    void OnFullScreenChanged(int) override { ++fullScreen; }
    void OnTextDirectionChanged(int) override { ++textDirection; }
    void OnDocumentChanged(int) override { ++documentChanged; }
    void OnOpenFailed(const OpenFailure* failure) override {
        ++openFailed;
        failedPath = failure ? failure->path : u"";
    }
    void OnStatusChanged(int) override { ++status; }
    void OnSettingsChanged(int) override { ++settings; }
    void OnViewRectChanged(int) override { ++viewRect; }
    int autoPlay = 0, fullScreen = 0, textDirection = 0, documentChanged = 0, openFailed = 0, status = 0,
        settings = 0, viewRect = 0;
    std::u16string failedPath;
};

// The text of a line as typeset.
inline std::u16string LineText(const TypesetLine& line) { return std::u16string(line.chars, line.chars + line.count); }

inline std::vector<std::u16string> PageText(const TypesetPage& page) {
    std::vector<std::u16string> lines;
    for (const TypesetLine& line : page.lines) lines.push_back(LineText(line));
    return lines;
}

// Everything that makes two pages the same page.
inline std::string PageKey(const TypesetPage& page) {
    std::string key;
    for (const TypesetLine& line : page.lines) {
        key += std::to_string(line.start) + ":";
        for (int i = 0; i < line.count; ++i) key += std::to_string(line.positions[i]) + ",";
        key += "|";
    }
    return key;
}

// The engine's table of pages for one test, put back as it was afterwards.
class ScopedEngineServices {
public:
    ScopedEngineServices() : saved_(GetEngineServices()) {}
    ~ScopedEngineServices() { GetEngineServices() = saved_; }
    EngineServices* operator->() { return &GetEngineServices(); }

private:
    EngineServices saved_;
};

// The WM_COMMAND ids waiting for a window, taken off the queue.
inline std::vector<int> TakePostedCommands(HWND window) {
    std::vector<int> ids;
    MSG m;
    while (PeekMessageW(&m, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(int(m.wParam));
    return ids;
}

// A plain top-level window for the engine to draw into and post to.
class HostWindow {
public:
    HostWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"EngineTestHost";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, u"EngineTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                               nullptr, nullptr);
    }
    ~HostWindow() { DestroyWindow(hwnd); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    std::vector<int> PostedCommands() { return TakePostedCommands(hwnd); }
    HWND hwnd;
};

// A program folder with books in it, opened through a test engine.
class EngineTest : public ::testing::Test {
protected:
    // Writes the bytes as a book and returns its device path.
    std::u16string Book(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return folder.Device(name);
    }
    std::u16string GbkBook(const std::string& name, const std::u16string& text) {
        return Book(name, IconvEncode("GBK", text));
    }
    CTextDocument* Open(const std::u16string& path, int position = 0) {
        BookEntry at;
        at.position = position;
        EXPECT_TRUE(engine.OpenBookAt(path.c_str(), &at));
        return engine.Text();
    }

    ScopedCodePage codePage{936};
    ProgramFolder folder;
    TestEngine engine;
};

}  // namespace qmtest
