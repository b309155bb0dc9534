/*
 * Checks the SDL window as a source of input, with a real X display where there is one. SdlWindow
 * opens the backend for each test through SdlRun, which also puts the clock on real time. The
 * tests then send X events over a connection of their own, or give steps to the backend's script
 * player, and turn the program's side with PumpUntil until the effect shows or time runs out. The
 * key mapping test stands apart: it needs no window and is built without X11 too.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/PaintSolid.h"
#include "platform/backend/SdlBackend.h"
#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"
#include "support/ScopedEnv.h"

#include <SDL.h>

#ifdef QM_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>

using namespace qmtest;

namespace {

// Runs the program's side in real time until `done` or the time is up.
bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the deadline, so a result that came with the last Pump still
    // counts even if the time ran out meanwhile.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump();
        SdlBackend::Instance().WaitIdle(10);
    }
    return true;
}

void SendKey(Display* x, Window w, KeySym sym) {
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = x;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(x);
        // Key events carry the server's keycode, not the symbol, and the number depends on the
        // keyboard mapping, so it is looked up on this connection.
        e.xkey.keycode = XKeysymToKeycode(x, sym);
        e.xkey.same_screen = True;
        XSendEvent(x, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    // Xlib holds requests in a buffer. Without the flush the events could stay there while the
    // caller pumps and waits for them.
    XFlush(x);
}

void SendClick(Display* x, Window w, int px, int py) {
    // The pointer is moved to the spot first, so the press doesn't follow from some earlier
    // position.
    XEvent move{};
    move.xmotion.type = MotionNotify;
    move.xmotion.display = x;
    move.xmotion.window = w;
    move.xmotion.x = px;
    move.xmotion.y = py;
    move.xmotion.same_screen = True;
    XSendEvent(x, w, True, PointerMotionMask, &move);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = x;
        e.xbutton.window = w;
        e.xbutton.x = px;
        e.xbutton.y = py;
        e.xbutton.button = Button1;
        // X reports the buttons as they were just before the event: none down at the press, the
        // first one down at the release.
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.same_screen = True;
        XSendEvent(x, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(x);
}

// The window as the input source, in real time, while it lives.
class SdlRun {
public:
    explicit SdlRun(std::string* why) {
        // The backend becomes the input source only if it opened. On failure the reason is left in
        // why for the caller, which checks IsOpen().
        if (SdlBackend::Instance().Open(why)) SetInputSource(&SdlBackend::Instance());
    }
    ~SdlRun() {
        // The source is taken away before the window closes, so that input is never asked of a
        // closed backend.
        SetInputSource(nullptr);
        SdlBackend::Instance().Close();
    }
    // A copy would close the one shared backend a second time when it went.
    SdlRun(const SdlRun&) = delete;
    SdlRun& operator=(const SdlRun&) = delete;

private:
    // A member is built before the constructor's body and destroyed after the destructor's, so
    // real time holds from before Open until after Close.
    ScopedRealTime realTime_;
};

}  // namespace

// Each test has the window open, or is skipped where there is no display.
class SdlWindow : public WindowTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        // Set before the backend opens, as SDL reads the variable when it starts audio; with the
        // dummy driver the test needs no sound device.
        audio_ = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "dummy");
        std::string why;
        run_ = std::make_unique<SdlRun>(&why);
        ASSERT_TRUE(SdlBackend::Instance().IsOpen()) << why;
    }
    void TearDown() override {
        // The backend closes while the audio setting still holds, and then the environment is put
        // back. After a skip both pointers are null and this does nothing.
        run_.reset();
        audio_.reset();
    }

private:
    std::unique_ptr<ScopedEnv> audio_;
    std::unique_ptr<SdlRun> run_;
};

TEST_F(SdlWindow, ShowsTheCaptionAndKeysAndTheMouseArrive) {
    // The screen goes to the window through the software renderer, unless the
    // environment asks for another.
    SDL_RendererInfo renderer{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(SdlBackend::Instance().Window()), &renderer), 0);
    if (!std::getenv("SDL_RENDER_DRIVER")) {
        EXPECT_STREQ(renderer.name, "software");
    }
    HWND main = MakeTop("main", RECT{0, 0, 480, 640}, WS_POPUP | WS_VISIBLE, nullptr, u"SdlTitleTest");

    SDL_SysWMinfo info;
    // SDL checks the version in the structure and refuses the call if it isn't filled in.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SdlBackend::Instance().Window(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Window xwindow = info.info.x11.window;
    // A second connection, separate from SDL's, sees the window as another program would. The
    // deleter closes it on every way out, and isn't called if opening failed.
    std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* x = connection.get();
    ASSERT_NE(x, nullptr);
    std::string title;
    // The caption reaches the X server some time after MakeTop, so the title is asked for again on
    // each round until it matches.
    ASSERT_TRUE(PumpUntil([&] {
        char* name = nullptr;
        if (XFetchName(x, xwindow, &name) && name) {
            title = name;
            XFree(name);
        }
        return title == "SdlTitleTest";
    })) << "title: " << title;

    int w = 0, h = 0;
    SDL_GetWindowSize(SdlBackend::Instance().Window(), &w, &h);
    // Drops what creating the window logged, so the checks below see only the input sent from here
    // on.
    Log().clear();
    // Keys go to the program only while its window has the focus; other windows on the
    // same display (tests run side by side) may take it, so it is given back first.
    bool arrived = false;
    for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
        XSetInputFocus(x, xwindow, RevertToParent, CurrentTime);
        // Waits until the server has dealt with the focus request, so the pumping starts with the
        // change already made.
        XSync(x, False);
        // The result isn't used: if the focus doesn't come within a second the key is sent all the
        // same, and the next of the five attempts asks for it again.
        PumpUntil([&] { return GetForegroundWindow() == main; }, 1000);
        SendKey(x, xwindow, XK_Up);
        arrived = PumpUntil([] { return !LogWith("main:keyup").empty(); }, 1000);
    }
    EXPECT_TRUE(arrived);
    SendClick(x, xwindow, w / 2, h / 2);
    EXPECT_TRUE(PumpUntil([] { return !LogWith("main:penup").empty(); }));
    // Exactly one pair: the loop stops at the first key that arrives, and an attempt made without
    // the focus must leave nothing in the log.
    EXPECT_EQ(LogWith(":key"), (std::vector<std::string>{"main:keydown", "main:keyup"}));
    EXPECT_EQ(LogWith(":pen").front(), "main:pendown");
}

TEST_F(SdlWindow, AScriptStepAfterInputSeesTheInputHandled) {
    ScreenBuffer::Instance().Resize(240, 320);
    HWND main = MakeTop("main", RECT{0, 0, 240, 320});
    bool tapped = false;
    Reactions()[main] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONUP) {
            tapped = true;
            InvalidateRect(h, nullptr, FALSE);
        }
        if (m != WM_PAINT) return false;
        PaintSolid(h, tapped ? RGB(255, 0, 0) : RGB(0, 0, 0));
        return true;
    };
    std::vector<ScriptStep> steps;
    ASSERT_TRUE(ParseScript("tap 5 5\n", &steps, nullptr));
    uint32_t seen = 0;
    bool done = false;
    // Two steps of kind Call follow the tap. The first reads the centre pixel and the second sets
    // done, so once done is true, seen has been filled. The pixel is black before the tap, so
    // reading it ahead of the repaint would show.
    for (std::function<void()> call : {std::function<void()>([&] { seen = ScreenBuffer::Instance().Row(160)[120]; }),
                                       std::function<void()>([&] { done = true; })}) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Call;
        step.call = call;
        steps.push_back(step);
    }
    // A fresh script starts when the program first waits for input: there the tap and
    // the step after it are both due at once.
    SdlBackend::Instance().Player().Clear();
    SdlBackend::Instance().Player().Append(std::move(steps));
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    // The mask drops the top byte of the screen's pixel, leaving 0xRRGGBB to compare.
    EXPECT_EQ(seen & 0xFFFFFF, 0xFF0000u);
}
#endif

// Zero means that the host key has no device key: letters give none. The keypad's digits share the
// codes of the digit row, and Shift takes a digit's key away but not that of the space bar.
TEST(SdlBackend, HostKeysMapToDeviceKeys) {
    struct Case {
        int key;
        UINT vk;
        int modifiers = 0;
    } cases[] = {
        {SDLK_LEFT, VK_LEFT},       {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, VK_BACK},  {SDLK_SPACE, VK_SPACE},       {SDLK_7, '7'},
        {SDLK_KP_3, '3'},           {SDLK_F1, VK_TSOFT1},         {SDLK_F2, VK_TSOFT2},
        {SDLK_PAGEUP, VK_VOLUME_UP}, {SDLK_PAGEDOWN, VK_VOLUME_DOWN}, {SDLK_F6, VK_F6},
        {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},           {SDLK_DELETE, VK_DELETE},
        {SDLK_a, 0},
        // Shift turns the digit row into symbols, which come as typed text only.
        {SDLK_1, 0, KMOD_LSHIFT},   {SDLK_SPACE, VK_SPACE, KMOD_LSHIFT},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlBackend::MapKey(c.key, c.modifiers), c.vk) << c.key;
}
