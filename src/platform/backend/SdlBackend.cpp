#include "platform/backend/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/backend/HeadlessBackend.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/WideString.h"
#include "platform/win/WinUser.h"

namespace {

// The window is looked at this often while the program is busy (nested loops peek).
constexpr uint64_t kPumpEveryMs = 4;
// Longest single wait, so that other processes' requests are answered promptly.
constexpr DWORD kWaitSliceMs = 10;

void PresentBeforeSleep() { SdlBackend::Instance().Present(); }

// Characters that also come as keys (digits and the blank) are taken from the keys
// only, so that they do not arrive twice.
std::string WithoutKeyCharacters(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if ((*p >= '0' && *p <= '9') || *p == ' ') continue;
        out.push_back(*p);
    }
    return out;
}

}  // namespace

SdlBackend& SdlBackend::Instance() {
    static auto* backend = new SdlBackend();
    return *backend;
}

UINT SdlBackend::MapKey(int key, int modifiers) {
    // With Shift the digit row types symbols, which arrive as text; they are no keys.
    if (key >= SDLK_0 && key <= SDLK_9) return (modifiers & KMOD_SHIFT) ? 0 : static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<UINT>('1' + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_KP_0: return '0';
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PAGEUP:
    case SDLK_VOLUMEUP: return VK_VOLUME_UP;
    case SDLK_PAGEDOWN:
    case SDLK_VOLUMEDOWN: return VK_VOLUME_DOWN;
    default: return 0;
    }
}

bool SdlBackend::Open(std::string* why) {
    if (window_) return true;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // One bitmap a frame needs no graphics driver: the software renderer over the
    // window's own framebuffer keeps the process small (a hardware renderer loads the
    // whole OpenGL stack). A display that refuses it (one without a framebuffer of its
    // own) gets SDL's default renderer instead; the environment may choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        *why = "no display to show a window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    ScreenBuffer& screen = ScreenBuffer::Instance();
    int w = screen.Width(), h = screen.Height();
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double scale = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.95 / h});
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    }
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!window_ || !renderer_ || !MakeTexture()) {
        *why = SDL_GetError();
        Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    PlatformClock::SetSleepObserver(PresentBeforeSleep);
    return true;
}

void SdlBackend::Close() {
    if (!window_ && !renderer_) return;
    PlatformClock::SetSleepObserver(nullptr);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // A window opened later starts without a title of its own, and without the script
    // of this one's run.
    title_.clear();
    player_.Clear();
    hadScript_ = false;
    endRounds_ = 0;
    // The video subsystem stays up until the process ends: shutting it down unloads the
    // display libraries, which keep allocations of their own for the process's life.
}

bool SdlBackend::MakeTexture() {
    ScreenBuffer& screen = ScreenBuffer::Instance();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen.Width(),
                                 screen.Height());
    if (!texture_) return false;
    // A window of another size than the screen shows it filtered, not blocky.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_RenderSetLogicalSize(renderer_, screen.Width(), screen.Height());
    generation_ = screen.Generation();
    redraw_ = true;
    return true;
}

void SdlBackend::Present() {
    if (!window_) return;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    if (screen.Generation() != generation_) {
        // The screen turned: the window turns with it.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        bool portraitScreen = screen.Height() >= screen.Width();
        bool portraitWindow = h >= w;
        if (portraitScreen != portraitWindow) SDL_SetWindowSize(window_, h, w);
        if (!MakeTexture()) return;
    }
    RECT dirty;
    bool changed = screen.TakeDirty(&dirty);
    if (!changed && !redraw_) return;
    SDL_UpdateTexture(texture_, nullptr, screen.Pixels(), screen.Width() * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
}

void SdlBackend::UpdateTitle() {
    std::string title = Utf16ToUtf8(GetProgramTitle());
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (UINT vk = MapKey(e.key.keysym.sym, e.key.keysym.mod)) InputRouter::KeyDown(vk, e.key.repeat != 0);
        break;
    case SDL_KEYUP:
        if (UINT vk = MapKey(e.key.keysym.sym, e.key.keysym.mod)) InputRouter::KeyUp(vk);
        break;
    case SDL_TEXTINPUT: {
        std::string text = WithoutKeyCharacters(e.text.text);
        if (!text.empty()) InputRouter::Text(Utf8ToUtf16(text));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) InputRouter::PenDown(e.button.x, e.button.y);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) InputRouter::PenMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) InputRouter::PenUp(e.button.x, e.button.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) InputRouter::ForegroundGained();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputRouter::ForegroundLost();
        else redraw_ = true;
        break;
    case SDL_QUIT:
        if (HWND main = ScriptMainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
        else PostQuitMessage(0);
        break;
    default: break;
    }
}

void SdlBackend::PumpEvents() {
    lastPump_ = PlatformClock::RealNow();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlBackend::Poll() {
    if (!player_.Finished()) {
        hadScript_ = true;
        player_.RunDue(false);
    }
    if (!window_ || PlatformClock::RealNow() - lastPump_ < kPumpEveryMs) return;
    PumpEvents();
    Present();
}

void SdlBackend::WaitIdle(DWORD timeoutMs) {
    if (!player_.Finished()) hadScript_ = true;
    if (player_.RunDue(true)) return;
    Present();
    UpdateTitle();
    DWORD wait = timeoutMs == 0 || timeoutMs == INFINITE ? kWaitSliceMs : std::min(timeoutMs, kWaitSliceMs);
    uint64_t realLeft = 0;
    if (player_.InRealIdle(&realLeft)) {
        if (realLeft == 0) {
            player_.EndRealIdle();
            return;
        }
        wait = std::min<DWORD>(wait, static_cast<DWORD>(realLeft));
    } else if (!player_.Finished()) {
        uint64_t now = PlatformClock::Now();
        if (player_.NextDue() > now) wait = std::min<DWORD>(wait, static_cast<DWORD>(player_.NextDue() - now));
        else wait = 0;
    } else if (hadScript_) {
        HeadlessBackend::EndOfScript(&endRounds_);
        return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(wait))) Handle(e);
    PumpEvents();
}

void SdlBackend::RaiseWindow() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlBackend::Minimize() {
    if (window_) SDL_MinimizeWindow(window_);
}
