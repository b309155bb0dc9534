#pragma once
// The piece between a host window and the reader engine. It owns the engine, listens
// to it, attaches it to the host window once (settings and history, fonts of the
// program's "\Fonts\" folder, timers, backlight, the volume-key hook), turns window
// messages into engine calls, opens the search bar, quick settings and the help books,
// saves everything and lets the device go when another program comes to the front, and
// runs the exit sequence. A host derives from it and lays the screen out.

#include <string>
#include <vector>

#include "engine/EngineListener.h"
#include "engine/WinCEReaderEngine.h"

class CReaderCore : public CEngineListener {
public:
    CReaderCore();
    ~CReaderCore() override;
    CReaderCore(const CReaderCore&) = delete;
    CReaderCore& operator=(const CReaderCore&) = delete;

    void OnAutoPlayChanged(int) override;
    void OnFullScreenChanged(int) override;
    void OnTextDirectionChanged(int) override;
    void OnDocumentChanged(int) override;
    void OnOpenFailed(const OpenFailure* failure) override;
    void OnSettingsChanged(int) override;

    // Paints the view through the engine into a paint context of the host window.
    virtual void Paint(HDC paint);
    // Only the first call does anything.
    virtual void Attach(HWND host);
    // Keys, timers and the pen go to the engine (true); anything else goes to
    // HandleOtherMessage and counts as handled only when that returns 1.
    virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int HandleOtherMessage(UINT, WPARAM, LPARAM) { return 0; }
    virtual void OnKeyUp(UINT virtualKey, UINT repeat);
    virtual void OnPenUp(UINT flags, int x, int y);
    virtual void OnPenDown(UINT flags, int x, int y);
    virtual void OnPenMove(UINT flags, int x, int y);
    virtual void OnTimer(UINT_PTR id);
    // The host got the focus: this core serves the volume keys again, and after a
    // stay in the background it takes the device back and lays out again.
    virtual void OnActivate();
    // The host lost the focus. To another program: auto-play stops, everything is
    // saved, the backlight and the screen orientation are let go.
    virtual void OnDeactivate();
    // The functions neither the engine nor the document took: 115, 116, 117, 127.
    virtual void OnCommand(int function);
    // Around every page the core opens.
    virtual void BeginModal();
    virtual void EndModal();
    // Closes the book with its place saved, writes everything, lets the device go and
    // removes the fonts and the hook.
    virtual void Exit();
    // The host lays out; the core alone has nothing to lay out.
    virtual void Relayout() {}

    void ShowSearch();
    void ShowQuickSettings();
    void Minimize();
    // The help books, opened like any book at their start.
    void ShowWhatsNew();
    void ShowHelp();
    // Present for the host; nothing opens them from the reading screen.
    void ShowFileAssociations();
    void SaveThemeAs();

    CWinCEReaderEngine& GetEngine() { return engine; }
    bool IsAttachPending() const { return attachPending; }
    bool IsDeactivated() const { return deactivated; }
    const std::vector<std::u16string>& GetFonts() const { return fonts; }

protected:
    std::vector<std::u16string> fonts;  // font files added for this run
    CWinCEReaderEngine engine;
    bool attachPending = true;
    bool deactivated = false;
    std::u16string lastFailedPath;
    int savedOrientation = 2;  // upright: restored on focus loss and at the end

private:
    void OpenHelpBook(const WCHAR* subPath);
    // A page of the engine's table around the modal bracket; nothing shows without one.
    void RunPage(int (*show)(CReaderEngine*, CWnd*));
};

// The core that has the focus and so serves the volume keys; null when none has it.
CReaderCore* GetActiveCore();

// Every "*.ttf" of the program's "\Fonts\" folder added for the run; the paths added go
// into fonts, and one WM_FONTCHANGE is broadcast when there were any.
void LoadPrivateFonts(std::vector<std::u16string>& fonts);
// Removes them again, with one WM_FONTCHANGE when asked and there were any.
void UnloadPrivateFonts(std::vector<std::u16string>& fonts, bool broadcast);
