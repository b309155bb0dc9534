/*
 * Moves the text of an open book, one step per timer tick or in a burst of decaying steps after a
 * flick, and runs the commands that open dialogs. Both kinds of motion go through ScrollStep,
 * which has the text advanced by AutoScrollStep and then picks a repaint to suit the running mode.
 * The running mode, the offset and the pause flag live in the settings, where the timer and the
 * fling both look them up. A fling blocks its caller and serves messages itself, so the book can
 * be closed or replaced between two of its steps.
 */
#include "engine/document/WinCETextDocument.h"

#include <algorithm>
#include <cmath>

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "controls/ScrollDecay.h"
#include "engine/EngineServices.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/paint/WinCETextPainter.h"
#include "engine/tools/WinCEDefaultToolEx.h"
#include "platform/device/Device.h"
#include "platform/win/Clock.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kIdleResetMs = 5000;
constexpr int kMostFlingSubSteps = 8;
const WCHAR kThemesFolder[] = u"\\Themes";
const WCHAR kThemeFileName[] = u"Theme.qmt";

// How many pieces each step of a fling is cut into: |velocity| / unit to the nearest
// whole number, 1 to 8.
int FlingSubSteps(double velocity, double unit) {
    // A velocity of -50 with unit 20 gives 2.5, rounded to 3 pieces; 5 with unit 20 gives 0.25,
    // raised to 1. A unit of zero or less takes the full 8.
    double ratio = unit > 0 ? std::fabs(velocity) / unit : kMostFlingSubSteps;
    // Written as a negation so that a NaN ratio also ends here and never reaches lround.
    if (!(ratio < kMostFlingSubSteps)) return kMostFlingSubSteps;
    return std::max(1, int(std::lround(ratio)));
}

}  // namespace

CWinCETextDocument::CWinCETextDocument(CReaderEngine* engine)
    : CTextDocument(engine), device_(dynamic_cast<CWinCEReaderEngine*>(engine)), lastIdleReset_(GetTickCount()) {
    GetToolSet().AddTool(new CWinCEDefaultToolEx());
}

CWinCETextDocument::~CWinCETextDocument() {
    // Closed here, while the timer can still be stopped through this class.
    Close();
    if (timerId_) SetAutoScrollTimer(false);
}

HWND CWinCETextDocument::GetHostWindow() const { return GetEngine() ? GetEngine()->GetHostWindow() : nullptr; }

CWinCETextPainter* CWinCETextDocument::CreatePainter() { return new CWinCETextPainter(); }

bool CWinCETextDocument::IsCurrentDocument() { return GetEngine() && GetEngine()->GetDocument() == this && IsOpen(); }

// ---- Auto-scroll -------------------------------------------------------------------

void CWinCETextDocument::StartAutoPlay() {
    if (!IsOpen()) return;
    ReadingSettings& settings = Settings();
    // Mode and offset are read before StopAutoPlay, so that nothing it resets can lose the place
    // where a fling left the text.
    bool afterFling = settings.runningScroll.IsFling();
    int offset = settings.scrollCounter;
    StopAutoPlay();
    if (GetEngine()) GetEngine()->Invalidate(false, nullptr);
    settings.runningScroll = settings.autoScroll;
    // Only pixel scrolling draws the page at the offset a drag left; the endless ring
    // starts writing at its first row.
    settings.scrollCounter = afterFling && settings.runningScroll.IsPixel() ? offset : 0;
    settings.autoPlayPaused = false;
    // The configured mode may be none at all: then the state is cleared and neither timer nor
    // notification starts.
    if (!settings.runningScroll.IsRunning()) {
        settings.runningScroll.Clear();
        settings.scrollCounter = 0;
        return;
    }
    SetAutoScrollTimer(true);
    if (GetEngine()) GetEngine()->NotifyAutoPlayChanged(0);
}

void CWinCETextDocument::SetAutoScrollTimer(bool on) {
    HWND host = GetHostWindow();
    // The old timer goes first in either case, so calling this again while scrolling restarts it
    // with the period of the current mode.
    if (timerId_) KillTimer(host, timerId_);
    timerId_ = 0;
    const ReadingSettings& settings = Settings();
    if (on) {
        const AutoScrollMode& running = settings.runningScroll;
        int interval = std::max(0, running.interval);
        // An interval of 4 gives 40 ms pixel by pixel and 200 ms by lines or pages; a negative
        // interval counts as 0.
        UINT period = running.IsPixelStep() ? UINT(5 * interval + 20) : UINT(50 * interval);
        if (host) timerId_ = SetTimer(host, CWinCEReaderEngine::kAutoPlayTimer, period, nullptr);
        if (device_) device_->SetPowerHold(true);
    } else if (device_) {
        device_->SetPowerHold(!settings.CanSuspend);
    }
}

void CWinCETextDocument::OnTimer(UINT_PTR id) {
    if (id != CWinCEReaderEngine::kAutoPlayTimer || !IsOpen() || IsAutoPlayStopped()) return;
    // The timer passes no distance: pixel mode takes its shift from PixelStepSpeed, and only a
    // fling brings its own pixel count.
    ScrollStep(0);
    if (IsAtEnd()) {
        StopAutoPlay();
        if (GetEngine()) GetEngine()->SetFullScreen(false);
        return;
    }
    if (Settings().runningScroll.IsPixelStep()) {
        DWORD now = GetTickCount();
        // Unsigned subtraction keeps this right when the tick count wraps: from 0xFFFFFF00 to
        // 0x1400 is 5376 ms, so a reset is due.
        if (now - lastIdleReset_ >= kIdleResetMs) {
            SystemIdleTimerReset();
            lastIdleReset_ = now;
        }
    }
}

void CWinCETextDocument::ScrollStep(int pixels) {
    const ReadingSettings& settings = Settings();
    if (!IsOpen() || settings.runningScroll.IsOff() || settings.autoPlayPaused) return;
    RECT dirty;
    BOOL moved = AutoScrollStep(pixels, dirty);
    const AutoScrollMode& running = settings.runningScroll;
    // A background picture stays in place while the text moves, so shifting the screen's pixels
    // would drag it along. With one, pixel and fling steps repaint the whole view.
    const bool picture = settings.textStyle.background.useImage;
    CReaderEngine* engine = GetEngine();
    if (!engine) return;
    if (running.IsPixel() && moved && !picture) {
        ScrollAndRepaint(PixelStepSpeed(), dirty);
    } else if (running.IsEndless()) {
        engine->Invalidate(false, &dirty);
    } else if (running.IsFling() && moved && !picture) {
        // The band comes in whole lines from the page's origin.
        ScrollAndRepaint(pixels, dirty);
    } else {
        engine->Invalidate(false, nullptr);
    }
}

void CWinCETextDocument::ScrollAndRepaint(int shift, RECT band) {
    CReaderEngine* engine = GetEngine();
    HWND host = GetHostWindow();
    if (!host) {
        engine->Invalidate(false, nullptr);
        return;
    }
    const ReadingSettings& settings = Settings();
    RECT area;
    GetTextAreaRect(settings, &area, false);
    bool vertical = settings.viewLayout.verticalText;
    RECT uncovered{0, 0, 0, 0};
    if (HDC dc = GetDC(host)) {
        // A positive shift moves horizontal text up and vertical text right. ScrollDC reports the
        // strip left without valid pixels, which is then joined to the band and cut to the text
        // area.
        ScrollDC(dc, vertical ? shift : 0, vertical ? 0 : -shift, &area, &area, nullptr, &uncovered);
        ReleaseDC(host, dc);
    }
    if (!IsRectEmpty(&uncovered)) UnionRect(&band, &band, &uncovered);
    IntersectRect(&band, &band, &area);
    // Painted at once, because the next step shifts whatever is on screen and would carry
    // unpainted strips along.
    engine->Invalidate(true, &band);
}

// ---- Kinetic fling -----------------------------------------------------------------

BOOL CWinCETextDocument::KineticFling(double velocity, double unit, DWORD sleepMs) {
    // Returns 0 only when a pen-down on the view cut the fling short; reaching the end, running
    // down or losing the document all return 1. A scroll mode other than a fling that is already
    // running is left alone.
    ReadingSettings& settings = Settings();
    if (settings.runningScroll.IsOff()) {
        settings.runningScroll.SetFling();
        settings.scrollCounter = 0;
        settings.autoPlayPaused = false;
    }
    if (!settings.runningScroll.IsFling()) return 1;
    const int pieces = FlingSubSteps(velocity, unit);
    const bool forward = velocity >= 0;
    ScrollDecay decay;
    decay.initial = velocity;
    for (int step = 0; step < kScrollDecaySteps; ++step) {
        if (forward ? IsAtEnd() : IsAtStart()) return 1;
        // The fraction is dropped: a step of 50 pixels in 3 pieces moves 16 each time, 48 in all.
        // More pieces look smoother but also sleep more often.
        int pixels = int(ScrollDecayStep(&decay) / pieces);
        for (int i = 0; i < pieces; ++i) {
            ScrollStep(pixels);
            Sleep(sleepMs);
            PumpResult pumped = PumpPendingMessage();
            if (pumped == kPumpedTap) return 0;
            // Something served meanwhile closed this document or opened another book:
            // nothing of it may move any more.
            if (pumped == kPumpedQuit || !IsCurrentDocument()) return 1;
        }
    }
    return 1;
}

CWinCETextDocument::PumpResult CWinCETextDocument::PumpPendingMessage() {
    MSG msg;
    // Looked at without removing it, so that a quit or a pen-down on the view stays queued for the
    // loop that has to handle it. Pen-downs on other windows are dispatched like the rest.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return kPumpedNothing;
    // The loop of the program, not this one, has to see that it is ending.
    if (msg.message == WM_QUIT) return kPumpedQuit;
    if (msg.message == WM_LBUTTONDOWN && msg.hwnd == GetHostWindow()) return kPumpedTap;
    // The message looked at, even if another arrived meanwhile.
    if (!PeekMessageW(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE)) return kPumpedNothing;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return kPumpedMessage;
}

// ---- Commands ----------------------------------------------------------------------

BOOL CWinCETextDocument::ExecuteCommand(int function, int argument) {
    switch (function) {
        case kFnBookmarks:
            ShowBookmarks();
            return 1;
        case kFnSearch:
            StopAutoPlay();
            if (auto show = GetEngineServices().ShowSearchDlg) show(GetEngine(), nullptr);
            return 1;
        case kFnLoadTheme:
            ChooseTheme();
            return 1;
        case kFnNextPage:
            NextPageOrWhatFollows();
            return 1;
        case kFnQuickLocate:
            ShowProgress();
            return 1;
        default:
            return CTextDocument::ExecuteCommand(function, argument);
    }
}

void CWinCETextDocument::NextPageOrWhatFollows() {
    CReaderEngine* engine = GetEngine();
    if (!engine) return;
    engine->PauseAutoPlay(true);
    // During pixel scrolling the next-page command does not turn the page but is passed on as the
    // slower-scrolling command.
    if (Settings().runningScroll.IsPixelStep()) {
        CTextDocument::ExecuteCommand(kFnScrollSlower, 0);
    } else {
        StopAutoPlay();
        if (!IsAtEnd()) {
            engine->PageCommand(kFnNextPage, nullptr);
        } else if (int next = ChooseAfterEnd()) {
            engine->Invalidate(false, nullptr);
            // Opening what follows closes this document; the engine keeps it until
            // this call has returned.
            engine->ExecuteCommand(next);
        }
    }
    // Uses the local engine pointer, as this document may already be closed by the command above.
    engine->PauseAutoPlay(false);
}

int CWinCETextDocument::ChooseAfterEnd() {
    // With automatic continuation nobody is asked: a book with entries goes to its next chapter,
    // any other to the next file.
    if (Settings().AutoNextFile) return HasEntries() ? kFnNextChapter : kFnNextFile;
    auto show = GetEngineServices().ShowEndOfBookMenu;
    int choice = show ? show(GetEngine()) : 0;
    // A menu result outside the range of reader functions becomes 0, which the caller takes as
    // nothing to do.
    return choice >= kFirstReaderFunction && choice <= kLastReaderFunction ? choice : 0;
}

void CWinCETextDocument::ShowBookmarks() {
    // The modal bracket exists only on a device engine; with any other the dialog opens without
    // it. Each BeginModal needs its EndModal, so nothing may return in between.
    if (device_) device_->BeginModal();
    if (auto show = GetEngineServices().ShowBookmarkDlg) show(GetEngine(), nullptr);
    if (device_) device_->EndModal();
}

void CWinCETextDocument::ChooseTheme() {
    CReaderEngine* engine = GetEngine();
    CFileProvider* provider = engine ? engine->GetProvider() : nullptr;
    if (!provider) return;
    std::u16string folder = provider->GetFileSystem()->GetAppFolderPath(kThemesFolder);
    if (device_) device_->BeginModal();
    std::u16string chosen;
    auto browse = GetEngineServices().BrowseForThemeFile;
    // The theme is loaded only when the dialog reports a choice; without the service or after a
    // cancel the current theme stays.
    if (browse && browse(folder.c_str(), kThemeFileName, &chosen, engine)) engine->LoadTheme(chosen.c_str());
    if (device_) device_->EndModal();
}

void CWinCETextDocument::ShowProgress() {
    if (IsOpen() && GetEngine() && GetEngine()->IsAutoPlayActive()) StopAutoPlay();
    if (auto show = GetEngineServices().ShowProgressDlg) show(GetEngine(), nullptr);
}
