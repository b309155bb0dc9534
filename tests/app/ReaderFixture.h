#pragma once
// The reading screen for tests: the main window as start-up builds it, but made
// modeless on a book of the test's choosing, over a fresh program folder, with the
// shell's windows, the screen, the window manager, the engine's page table, the code
// page, the UI style and the keyboard hook put back as the test found them. COM is on,
// as start-up leaves it, so that pictures decode.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KeyboardHook.h"
#include "app/ReaderMainDlg.h"
#include "books/IniFile.h"
#include "engine/EngineFixture.h"
#include "engine/ProgramFolder.h"
#include "engine/document/BookDocument.h"
#include "graphics/StyleTestSupport.h"
#include "platform/device/DeviceLog.h"
#include "platform/shell/Shell.h"
#include "platform/win/WindowTestSupport.h"
#include "resources/DialogFrames.h"
#include "support/IconvText.h"
#include "support/NovelText.h"
#include "support/ScopedCodePage.h"

namespace qmtest {

// The main window on a given book instead of the process's command line.
class TestMainDlg : public CReaderMainDlg {
public:
    explicit TestMainDlg(std::u16string book) : book_(std::move(book)) {}
    void InitReaderWindow(const WCHAR*) override { CReaderMainDlg::InitReaderWindow(book_.c_str()); }
    // The window and its object go the way the program's do: the window first.
    ~TestMainDlg() override {
        if (m_hWnd) DestroyWindow();
    }

private:
    std::u16string book_;
};

class ReaderTest : public WindowTest {
protected:
    void SetUp() override {
        ShellStartup();
        DeviceLog::Clear();
        // A style made now, with COM on, has its pictures.
        CreateUIStyle(kUIStyleClassic, nullptr);
        CreateUIStyle(kUIStyleModern, nullptr);
    }
    void TearDown() override { RemoveKeyboardHook(); }

    // A GBK novel of many pages in the program folder; its device path.
    std::u16string WriteBook(const std::string& name = "book.txt", size_t units = 40000) {
        NovelOptions options;
        options.units = units;
        folder.Write(name, IconvEncode("GBK", NovelText(options)));
        return folder.Device(name);
    }
    // Settings lines of the settings file, "Section" then "key=value"s.
    void WriteSettings(const std::u16string& section, const std::vector<std::u16string>& lines) {
        std::u16string text = u"[" + section + u"]\r\n";
        for (const std::u16string& line : lines) text += line + u"\r\n";
        folder.WriteUtf16("PagewrightSet.ini", text);
    }
    std::unique_ptr<TestMainDlg> Start(const std::u16string& book) {
        auto dialog = std::make_unique<TestMainDlg>(book);
        EXPECT_TRUE(dialog->Create(IDD_READER_MAIN));
        // As the program's modal loop does once it first goes idle.
        dialog->ShowWindow(SW_SHOWNORMAL);
        Pump();
        return dialog;
    }
    // The place the history file holds for a book, -1 when none.
    int SavedPosition(const std::u16string& book) {
        CIniFile ini;
        int position = -1;
        if (ini.Load(folder.Device("PagewrightHis.ini").c_str())) ini.GetInt(book.c_str(), u"PagePos", position);
        return position;
    }
    static int Position(TestMainDlg& dialog) {
        CBookDocument* document = dialog.GetEngine().GetDocument();
        return document ? document->GetPosition() : -1;
    }
    static void Key(UINT vk) {
        InputRouter::KeyDown(vk);
        InputRouter::KeyUp(vk);
        Pump();
    }
    static void Tap(int x, int y) {
        InputRouter::PenDown(x, y);
        InputRouter::PenUp(x, y);
        Pump();
    }
    // A press and a release straight to a bar, in its client pixels.
    static void Press(CWnd& bar, int downX, int upX) {
        SendMessageW(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(downX, 5));
        SendMessageW(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(upX, 5));
    }
    // A bar's width in its client pixels.
    static int Width(CWnd& bar) {
        RECT r;
        bar.GetClientRect(&r);
        return r.right;
    }

    ComScope com;
    CurrentStyleScope style;
    ScopedCodePage codePage{936};
    ProgramFolder folder;
    ScopedEngineServices services;
};

}  // namespace qmtest
