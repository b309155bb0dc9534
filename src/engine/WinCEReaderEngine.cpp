/*
 * Ties the reader engine to a Windows CE host window: painting and page transitions, the minute
 * and idle timers, the backlight, display rotation and the commands that open dialogs. A command
 * is tried here, then by the base engine, and is posted to the host window when neither takes it.
 * Dialogs run between BeginModal and EndModal, which share a depth counter and keep the minute
 * timer and auto-play stopped meanwhile. An engine without a host window starts no timers and
 * turns pages without a transition.
 */
#include "engine/WinCEReaderEngine.h"

#include <algorithm>

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "engine/EngineServices.h"
#include "engine/FeedbackWindow.h"
#include "engine/ReaderFunction.h"
#include "engine/document/BookDocument.h"
#include "engine/document/WinCEPictureDocument.h"
#include "engine/document/WinCETextDocument.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/paint/DCRef.h"
#include "graphics/LargeScreen.h"
#include "graphics/UIStyle.h"
#include "platform/device/Device.h"
#include "platform/win/Clock.h"
#include "platform/win/Display.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kMinuteMs = 60000;
constexpr UINT kIdleMs = 5000;
// Without auto-save the last save is never counted from further back than this.
constexpr DWORD kAutoSaveIdleMs = 300000;
const WCHAR kBooksFolder[] = u"\\Storage Card";

struct Orientation {
    const WCHAR* name;
    DWORD display;
};
// The orientation number is one-based, so 2 is the unrotated display. kFnRotateScreen steps
// through the rows in this order and goes from 4 back to 1; kRangeOrientation has to match the
// number of rows.
const Orientation kOrientations[] = {
    {u"向左旋转90度", DMDO_270},
    {u"不旋转", DMDO_0},
    {u"向右旋转90度", DMDO_90},
    {u"旋转180度", DMDO_180},
};
constexpr int kOrientationCount = int(sizeof kOrientations / sizeof kOrientations[0]);

bool IsOrientation(int index) { return index >= 1 && index <= kOrientationCount; }

}  // namespace

const WCHAR* GetOrientationName(int orientation) {
    return IsOrientation(orientation) ? kOrientations[orientation - 1].name : u"";
}

// Climbs from parent to parent until a window has none. The result is null only when the window
// passed in is null.
HWND GetTopLevelWindow(HWND window) {
    while (window) {
        HWND parent = GetParent(window);
        if (!parent) break;
        window = parent;
    }
    return window;
}

CWinCEReaderEngine::CWinCEReaderEngine(CFileProvider* provider)
    : CReaderEngine(provider), lastSaveTick_(GetTickCount()) {}

// After an earlier Shutdown the timer ids and the backlight handle are already zero, so those
// steps do nothing the second time.
CWinCEReaderEngine::~CWinCEReaderEngine() { CWinCEReaderEngine::Shutdown(); }

void CWinCEReaderEngine::Shutdown() {
    CReaderEngine::Shutdown();
    SetMinuteTimer(false);
    SetIdleTimer(true);
    ReleaseBacklight();
}

void CWinCEReaderEngine::Initialize() {
    // The defaults depend on the screen size and are set first, so the base class initializes with
    // them in place.
    GetSettings().animation.SetDefaults(IsLargeScreen());
    CReaderEngine::Initialize();
}

CBookDocument* CWinCEReaderEngine::CreateDocumentForKind(int kind) {
    if (kind == kTextDocument) return new CWinCETextDocument(this);
    if (kind == kPictureDocument) return new CWinCEPictureDocument(this);
    return nullptr;
}

// With no host window, GetDC(null) yields a DC for the whole screen.
CDCRef* CWinCEReaderEngine::GetViewDC() { return new CDCRef(host_, GetDC(host_), true); }

// ---- Painting ----------------------------------------------------------------------

void CWinCEReaderEngine::Invalidate(bool updateNow, const RECT* area) {
    CReaderEngine::Invalidate(updateNow, area);
    if (!host_ || !IsWindow(host_)) return;
    // The area goes to the base class only; the window is always invalidated whole. FALSE leaves
    // the background unerased, which avoids a flash before the repaint.
    InvalidateRect(host_, nullptr, FALSE);
    if (updateNow) UpdateWindow(host_);
}

void CWinCEReaderEngine::PageCommand(int function, HBITMAP newScreen) {
    // Each change plays its transition in the host window. The private engines of pages
    // have none: their pages only turn.
    switch (function) {
        case kFnAutoPlay:
            if (host_ && GetDocumentKind() == kPictureDocument) CSlidePlayEffect().CaptureAndPlay(host_, this);
            else Invalidate(true, nullptr);
            return;
        case kFnOpenBook:
            if (!host_) return;
            if (GetEngineServices().CloseCurrentFeedbackWnd) GetEngineServices().CloseCurrentFeedbackWnd();
            CFileChangedEffect().CaptureAndPlay(host_, this);
            return;
        case kFnNextPage:
        case kFnPreviousPage:
            if (!HasDocument()) return;
            if (!host_) {
                // Without a host window there is no effect to carry the page change, so the page
                // is turned directly and then repainted.
                TurnPage(function);
                Invalidate(true, nullptr);
            } else if (function == kFnNextPage) {
                CNextPageEffect().CaptureAndPlay(host_, this);
            } else {
                CPrevPageEffect().CaptureAndPlay(host_, this);
            }
            return;
        case kFnToggleFullScreen:
            if (!HasDocument()) return;
            if (host_) CFullScreenEffect().CaptureScreenAndPlay(host_, this, newScreen);
            else Invalidate(true, nullptr);
            return;
        default:
            CReaderEngine::PageCommand(function, newScreen);
    }
}

// Returns false when there is no welcome picture or no DC to draw on. The width test also guards
// the division below.
bool CWinCEReaderEngine::PaintIdleBackground(CDCRef& dc) {
    CUIStyle* style = GetCurrentUIStyle();
    CSkinElement* welcome = style ? style->GetWelcomeImage() : nullptr;
    CImageObject* picture = welcome ? welcome->GetImage() : nullptr;
    if (!picture || picture->width <= 0 || !dc.GetDC()) return false;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    RECT target{0, 0, width, height};
    if (height >= width) {
        // Upright: the whole width, at least the whole height, centred.
        float scaled = float(picture->height) * float(width) / float(picture->width);
        // A 240x500 picture on a 480x800 screen scales to 1000 high, so top is -100 and bottom
        // 900, and both ends are cut equally. A 240x320 picture scales to only 640 and is raised
        // to 800, which stretches it.
        int tall = int(std::max(scaled, float(height)));
        target.top = (height - tall) / 2;
        target.bottom = target.top + tall;
    }
    return welcome->Draw(dc.GetDC(), target);
}

CFeedbackWndBase* CWinCEReaderEngine::CreateFeedbackWindow() {
    auto create = GetEngineServices().CreateFeedbackWnd;
    return create ? create() : nullptr;
}

// ---- Status, timers and power ------------------------------------------------------

void CWinCEReaderEngine::RefreshStatusInfo(bool battery, bool notify) {
    StatusInfo& status = GetSettings().statusInfo;
    // Kept for the comparison at the end, so that listeners are told only when the refresh changed
    // something.
    StatusInfo old = status;
    if (HasDocument()) status.progress = GetDocument()->GetProgress();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    status.hour = now.wHour;
    status.minute = now.wMinute;
    if (battery) {
        SYSTEM_POWER_STATUS_EX power{};
        // TRUE asks for a fresh reading instead of the cached one. If the call fails, the last
        // known battery level stays.
        if (GetSystemPowerStatusEx(&power, TRUE)) status.battery = power.BatteryLifePercent;
    }
    if (notify && status.HasChanged(old)) NotifyStatusChanged(0);
}

void CWinCEReaderEngine::OnTimer(UINT_PTR id) {
    if (id == kMinuteTimer) {
        DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps after about 49.7 days: from
        // 0xFFFFFF00 to 0x100 gives 512 ms.
        DWORD since = now - lastSaveTick_;
        // Counts minutes despite its name; 0 turns auto-save off.
        unsigned minutes = unsigned(GetSettings().AutoSaveSeconds);
        if (minutes > 0) {
            if (uint64_t(since) > uint64_t(minutes) * kMinuteMs) {
                if (HasDocument() && IsAutoPlayStopped()) SavePosition(true);
                // Moves on even when there was no book or auto-play was running, so the next
                // attempt comes a full interval later.
                lastSaveTick_ = now;
            }
        } else if (since > kAutoSaveIdleMs) {
            lastSaveTick_ = now;
        }
        RefreshStatusInfo(true, true);
        return;
    }
    if (id == kIdleTimer) {
        // Restarts the system's idle countdown, so the device does not suspend for inactivity
        // while this timer runs.
        SystemIdleTimerReset();
        return;
    }
    CReaderEngine::OnTimer(id);
}

void CWinCEReaderEngine::SetMinuteTimer(bool on) {
    if (on) {
        if (!minuteTimer_ && host_) minuteTimer_ = SetTimer(host_, kMinuteTimer, kMinuteMs, nullptr);
    } else if (minuteTimer_) {
        KillTimer(host_, minuteTimer_);
        minuteTimer_ = 0;
    }
}

// The flag is the reverse of SetMinuteTimer's: true stops the timer, false starts it.
void CWinCEReaderEngine::SetIdleTimer(bool off) {
    if (off) {
        if (idleTimer_) KillTimer(host_, idleTimer_);
        idleTimer_ = 0;
    } else if (!idleTimer_ && host_) {
        idleTimer_ = SetTimer(host_, kIdleTimer, kIdleMs, nullptr);
    }
}

void CWinCEReaderEngine::HoldBacklight() {
    // Asks the power manager to keep the backlight device at D0, fully on. The handle test keeps
    // it to one request, which ReleaseBacklight later gives back.
    if (!backlight_) backlight_ = SetPowerRequirement(u"BKL1:", D0, POWER_NAME, nullptr, 0);
}

void CWinCEReaderEngine::ReleaseBacklight() {
    if (!backlight_) return;
    ReleasePowerRequirement(backlight_);
    backlight_ = nullptr;
}

void CWinCEReaderEngine::SetPowerHold(bool hold) {
    SetIdleTimer(!hold);
    if (hold)
        HoldBacklight();
    else
        ReleaseBacklight();
}

// Holds the power while auto-scroll runs or when the settings forbid suspending; release overrides
// both.
void CWinCEReaderEngine::UpdatePowerHold(bool release) {
    const ReadingSettings& settings = GetSettings();
    SetPowerHold(!release && (settings.runningScroll.IsRunning() || !settings.CanSuspend));
}

// Returns 1 in every case, also when the orientation is unknown, already current or refused by the
// display.
int CWinCEReaderEngine::RotateDisplay(int orientation) {
    if (orientation == GetSettings().orientation || !IsOrientation(orientation)) return 1;
    PauseAutoPlay(true);
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    // Names the one member that is filled in, so the zeros in the rest of the structure are not
    // taken as a requested mode.
    mode.dmFields = DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = kOrientations[orientation - 1].display;
    if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL) {
        // Recorded only after the display has accepted the change, so a refused orientation can be
        // asked for again.
        GetSettings().orientation = orientation;
        GetSettings().viewLayout.ClearTextAngle();
        NotifyTextDirectionChanged(0);
    }
    PauseAutoPlay(false);
    return 1;
}

// ---- Commands ----------------------------------------------------------------------

bool CWinCEReaderEngine::ExecuteCommand(int function) {
    if (ExecuteOwnCommand(function)) return true;
    if (CReaderEngine::ExecuteCommand(function)) return true;
    if (!host_) return false;
    // Posted rather than sent: the call returns before the host window has handled the command.
    PostMessageW(host_, WM_COMMAND, WPARAM(function), 0);
    return true;
}

bool CWinCEReaderEngine::ExecuteOwnCommand(int function) {
    switch (function) {
        case kFnDayNight:
            ChooseDayNight();
            return true;
        case kFnInnerBookList:
            ShowInnerBookPage();
            return true;
        case kFnMainMenu:
            ShowMainMenu();
            return true;
        case kFnOpenBook: {
            std::u16string path;
            if (ChooseBookFile(path)) OpenAtSavedPosition(path.c_str());
            return true;
        }
        case kFnRecentBooks: {
            int index = ShowHistoryDialog();
            if (index >= 0 && index < int(GetHistory().size())) {
                // A copy, not a reference, so the path and position stay valid even if opening the
                // book changes the history list.
                HistoryEntry chosen = GetHistory()[size_t(index)];
                OpenBookAt(chosen.path.c_str(), &chosen.entry);
            }
            return true;
        }
        case kFnChapters:
            ShowChapterPage();
            return true;
        case kFnShowDesktop:
            MinimizeWindow();
            return true;
        case kFnRotateScreen: {
            int orientation = GetSettings().orientation;
            RotateDisplay(orientation < kOrientationCount ? orientation + 1 : 1);
            return true;
        }
        default:
            return false;
    }
}

// The none value is returned when the service is not set. The history dialog passes -1 because 0
// is a valid index there.
int CWinCEReaderEngine::RunPage(int (*show)(CReaderEngine*, CWnd*), int none) {
    BeginModal();
    int result = show ? show(this, nullptr) : none;
    EndModal();
    return result;
}

void CWinCEReaderEngine::BeginModal() {
    // Only the outermost dialog acts. With one dialog opened from another the depth goes 1, 2, 1,
    // 0, and the timer and auto-play resume at 0.
    if (modalDepth_++ > 0) return;
    SetMinuteTimer(false);
    PauseAutoPlay(true);
}

void CWinCEReaderEngine::EndModal() {
    // A call without a matching BeginModal is ignored, so the depth cannot drop below zero.
    if (modalDepth_ == 0 || --modalDepth_ > 0) return;
    SetMinuteTimer(true);
    PauseAutoPlay(false);
}

void CWinCEReaderEngine::ChooseDayNight() {
    auto show = GetEngineServices().ShowDayNightMenu;
    BeginModal();
    int choice = show ? show(this) : 0;
    EndModal();
    // 1 is night and 2 is day; anything else, including 0 for a missing menu, leaves the style
    // alone.
    if (choice != 1 && choice != 2) return;
    bool night = choice == 1;
    if (GetSettings().textStyle.night == night) return;
    GetSettings().textStyle.night = night;
    NotifySettingsChanged(0);
}

void CWinCEReaderEngine::ShowInnerBookPage() { RunPage(GetEngineServices().ShowInnerBookList, 0); }

void CWinCEReaderEngine::ShowMainMenu() {
    // Finishes any pending repaint of the page before the menu opens over it.
    if (host_) UpdateWindow(host_);
    RunPage(GetEngineServices().ShowMainMenuDlg, 0);
}

// The browser starts at the current book, or in the storage card folder when no book is open or
// its directory cannot be told.
bool CWinCEReaderEngine::ChooseBookFile(std::u16string& path) {
    std::u16string folder = kBooksFolder;
    std::u16string name;
    if (HasDocument()) {
        std::u16string file = GetDocument()->GetFilePath();
        CFileSystem* fileSystem = GetProvider() ? GetProvider()->GetFileSystem() : nullptr;
        if (fileSystem && fileSystem->IsFolder(file.c_str())) {
            // A picture folder: the folder, with the picture shown chosen in it.
            SplitArchivePath(GetDocument()->GetBookPath().c_str(), folder, name);
        } else {
            const WCHAR* fileName = GetFileName(file.c_str());
            const WCHAR* directory = GetFileDir(file.c_str());
            name = fileName ? fileName : u"";
            if (directory) folder = directory;
        }
    }
    auto browse = GetEngineServices().BrowseForBook;
    if (host_) UpdateWindow(host_);
    BeginModal();
    // Browsing fills a local string, so the caller's path is left as it was unless a book was
    // chosen.
    std::u16string chosen;
    bool ok = browse && browse(folder.c_str(), name.c_str(), &chosen, this);
    EndModal();
    if (ok) path = chosen;
    return ok;
}

int CWinCEReaderEngine::ShowHistoryDialog() { return RunPage(GetEngineServices().ShowReadHisDlg, -1); }

void CWinCEReaderEngine::ShowChapterPage() { RunPage(GetEngineServices().ShowChapterDlg, 0); }

void CWinCEReaderEngine::MinimizeWindow() {
    // The host may be a child window, so the window at the top of its parent chain is the one
    // minimized.
    if (host_) ShowWindow(GetTopLevelWindow(host_), SW_MINIMIZE);
}
