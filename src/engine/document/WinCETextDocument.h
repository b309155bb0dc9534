#pragma once
// The text document the engine makes: the text document with what needs the device.
// It runs auto-scroll on the host window's timer 10, moves the text on screen with
// ScrollDC and repaints only what the move uncovered, flings the text kinetically while
// serving the window's messages, offers what comes next at the end of a book, and opens
// the pages of bookmarks, search, themes and quick positioning. Its pen tool turns taps,
// drags, flicks and long presses into reader functions and scrolling.

#include "engine/document/TextDocument.h"

class CWinCEReaderEngine;

class CWinCETextDocument : public CTextDocument {
public:
    // What serving one waiting message found.
    enum PumpResult {
        kPumpedNothing,  // the queue was empty
        kPumpedMessage,  // one message was dispatched
        kPumpedTap,      // a pen-down on the view waits: left queued
        kPumpedQuit,     // the program is ending: left queued
    };

    explicit CWinCETextDocument(CReaderEngine* engine);
    ~CWinCETextDocument() override;

    // The engine's host window.
    HWND GetHostWindow() const;

    void OnTimer(UINT_PTR id) override;
    // The configured mode starts on the timer; the text stays where a drag left it when
    // pixel scrolling follows a fling.
    void StartAutoPlay() override;
    BOOL ExecuteCommand(int function, int argument) override;
    void ScrollStep(int pixels) override;
    BOOL KineticFling(double velocity, double unit, DWORD sleepMs) override;
    // Timer 10 with the running mode's period (5 x interval + 20 ms pixel by pixel, 50 x
    // interval ms by lines or pages), the device kept awake; off, it stays awake only
    // when the settings do not let it sleep.
    void SetAutoScrollTimer(bool on) override;
    PumpResult PumpPendingMessage();

    UINT_PTR GetAutoScrollTimer() const { return timerId_; }

protected:
    CWinCETextPainter* CreatePainter() override;

private:
    // Still the engine's document: not closed or replaced by what a nested message
    // loop dispatched.
    bool IsCurrentDocument();
    // Moves what the screen shows of the text area by shift pixels towards the first
    // line (turned text: rightwards) and repaints band and what the move uncovered now.
    void ScrollAndRepaint(int shift, RECT band);
    // Function 130: the next page, at the end of the book what comes next.
    void NextPageOrWhatFollows();
    // At the end of the book: the function to run next, 0 for none.
    int ChooseAfterEnd();
    void ShowBookmarks();
    void ChooseTheme();
    void ShowProgress();

    CWinCEReaderEngine* device_;  // the engine as a device engine; null for any other
    UINT_PTR timerId_ = 0;
    DWORD lastIdleReset_;
};
