#pragma once
// The engine the program runs: the reader engine with what needs the window system.
// It draws into a host window, makes the documents, runs the minute and idle timers,
// holds the backlight, turns the screen, and opens the pages that reader functions ask
// for. The private engines of pages have no host window: they neither paint, set
// timers nor post commands.

#include <string>

class CWnd;

#include "engine/ReaderEngine.h"

class CWinCEReaderEngine : public CReaderEngine {
public:
    // Text auto-scroll and the picture slide show; set by the document.
    static constexpr UINT_PTR kAutoPlayTimer = 10;
    static constexpr UINT_PTR kMinuteTimer = 11;
    static constexpr UINT_PTR kIdleTimer = 12;

    explicit CWinCEReaderEngine(CFileProvider* provider);
    ~CWinCEReaderEngine() override;

    void SetHostWindow(HWND host) { host_ = host; }
    HWND GetHostWindow() const override { return host_; }

    void Shutdown() override;
    // The animation defaults of the screen size first, so stored values override them.
    void Initialize() override;
    CBookDocument* CreateDocumentForKind(int kind) override;
    void PageCommand(int function, HBITMAP newScreen) override;
    void Invalidate(bool updateNow, const RECT* area) override;
    void RefreshStatusInfo(bool battery, bool notify) override;
    bool PaintIdleBackground(CDCRef& dc) override;
    CFeedbackWndBase* CreateFeedbackWindow() override;
    // Timers 11 (auto-save and status) and 12 (keeping the system awake) first.
    void OnTimer(UINT_PTR id) override;
    // The engine's own functions, then the document's, then the engine's fallbacks;
    // what is left goes to the host window as WM_COMMAND.
    bool ExecuteCommand(int function) override;

    // A context that owns the host window's drawing context; the caller deletes it.
    CDCRef* GetViewDC();
    // The running timers' ids (0 when off) and the backlight request (null when none).
    UINT_PTR GetMinuteTimer() const { return minuteTimer_; }
    UINT_PTR GetIdleTimer() const { return idleTimer_; }
    HANDLE GetBacklightHold() const { return backlight_; }
    void SetMinuteTimer(bool on);
    // off true stops timer 12, false starts it.
    void SetIdleTimer(bool off);
    void HoldBacklight();
    void ReleaseBacklight();
    void SetPowerHold(bool hold);
    // The device stays awake while reading (unless the settings allow it to sleep) and
    // while text scrolls, never once release is asked.
    void UpdatePowerHold(bool release);
    // Screen orientation 1..4; a change switches vertical text off.
    int RotateDisplay(int orientation);

    // The engine's actions of reader functions, each around a page.
    void ChooseDayNight();
    void ShowInnerBookPage();
    void ShowMainMenu();
    bool ChooseBookFile(std::u16string& path);
    int ShowHistoryDialog();
    void ShowChapterPage();
    void MinimizeWindow();

    // Around every page the engine or the reader core opens: no minute timer and
    // auto-play paused while it runs. Brackets nest (a page opened from the main menu):
    // only the outermost end lets the timer and auto-play go on.
    void BeginModal();
    void EndModal();
    bool IsInModal() const { return modalDepth_ > 0; }

private:
    bool ExecuteOwnCommand(int function);
    // A page of the table (none: nothing shows) around the modal bracket; what it
    // returned, or none.
    int RunPage(int (*show)(CReaderEngine*, CWnd*), int none);

    HWND host_ = nullptr;
    int modalDepth_ = 0;
    HANDLE backlight_ = nullptr;
    UINT_PTR minuteTimer_ = 0;
    UINT_PTR idleTimer_ = 0;
    DWORD lastSaveTick_;
};

// The window at the top of a window's parent chain.
HWND GetTopLevelWindow(HWND window);
// The fixed name of a screen orientation 1..4; an empty text for any other value.
const WCHAR* GetOrientationName(int orientation);
