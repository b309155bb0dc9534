/*
 * Plays the engine's transitions on a 480 x 640 test screen and checks the recorded frames, the
 * waits and the record chosen from the settings. ColourEngine opens a text book whose painter
 * fills the view with a colour worked out from the page position, so a single pixel tells which
 * page is showing. The Effects fixture paints grey bars around the view, and its window sends
 * WM_PAINT back to the engine through g_painting. A FrameRecorder must be alive while an effect
 * plays, since it collects the frames and sleeps; elapsed time is read from PlatformClock.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineFixture.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/paint/DCRef.h"
#include "graphics/MemoryDC.h"
#include "graphics/PictureBytes.h"
#include "graphics/StyleTestSupport.h"
#include "graphics/TransitionFrames.h"
#include "graphics/UIStyle.h"
#include "platform/device/DeviceLog.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"
#include "resources/Pictures.h"

using namespace qmtest;

namespace {

constexpr int kScreenWidth = 480, kScreenHeight = 640;
constexpr uint32_t kBars = 0x505050;  // the screen around the view

// Each page paints its view in a colour of its own, so that frames tell pages apart.
uint32_t PageColour(int position) { return 0x101010u + static_cast<uint32_t>(position) * 0x030507u % 0xE0E0E0u; }

// The base class still paints the page as usual; the fill then covers its text, leaving one flat
// colour over the whole view.
class ColourPainter : public FixedWidthPainter {
public:
    using FixedWidthPainter::FixedWidthPainter;
    void Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) override {
        FixedWidthPainter::Paint(dc, document, view, dirty);
        uint32_t rgb = PageColour(document->GetPosition());
        // The page colour is 0xRRGGBB while a COLORREF keeps red in its low byte, so the parts are
        // taken out and handed to RGB one by one.
        HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        FillRect(dc.GetDC(), &view, brush);
        DeleteObject(brush);
    }
};

// A text document that may pass for a picture collection, to see which records the
// page turns choose.
class ColourDocument : public TestTextDocument {
public:
    // The document keeps a pointer to the kind, not a copy, so a test can change the engine's
    // documentKind while the book stays open.
    ColourDocument(CReaderEngine* engine, const int* kind) : TestTextDocument(engine, nullptr, false), kind_(kind) {}
    int GetKind() override { return *kind_; }

protected:
    CWinCETextPainter* CreatePainter() override { return new ColourPainter(GetEngine()->GetSettings(), nullptr); }

private:
    // Not owned. It points into the engine, which must outlive the document.
    const int* kind_;
};

class ColourEngine : public TestEngine {
public:
    // The kind asked for here must be text. The kind the document later reports comes from
    // documentKind, which may say picture.
    CBookDocument* CreateDocumentForKind(int kind) override {
        return kind == kTextDocument ? new ColourDocument(this, &documentKind) : nullptr;
    }
    int documentKind = kTextDocument;
};

// The main window as far as painting goes: WM_PAINT paints through the engine.
CReaderEngine* g_painting = nullptr;
// A window procedure is a plain function, so it reaches the engine through g_painting. While that
// is null, WM_PAINT falls through to the default handling.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_PAINT && g_painting) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        CDCRef ref(hwnd, dc, false);
        g_painting->Paint(ref, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
}

// A minimal PCM WAV of silence.
std::string Wav() {
    std::string w = "RIFF";
    // RIFF numbers are little-endian, so the low byte is written first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += char(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        w += char(v);
        w += char(v >> 8);
    };
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus 200 of data. The whole file is 8 + 236 = 244 bytes, the size the
    // sound test expects.
    u32(36 + 200);
    w += "WAVEfmt ";
    u32(16);
    // PCM, one channel, 22050 samples a second, 22050 x 2 = 44100 bytes a second, 2 bytes a sample
    // frame, 16 bits a sample.
    u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    w += "data";
    u32(200);
    return w + std::string(200, '\0');
}

// Sets up a screen, a host window and an open book for each test. The constructor leaves the first
// page showing between its bars, which is the old picture that a transition starts from.
class Effects : public ::testing::Test {
protected:
    Effects() {
        // The static makes the registration happen once for the process, although the fixture is
        // built anew for each test.
        static const bool registered = (RegisterPictureResources(), true);
        (void)registered;
        ScreenBuffer::Instance().Resize(kScreenWidth, kScreenHeight);
        WNDCLASSW wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"EffectTestHost";
        RegisterClassW(&wc);
        host = CreateWindowExW(0, u"EffectTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight,
                               nullptr, nullptr, nullptr, nullptr);
        // Set before the first paint, because HostProc cannot draw a page without it.
        g_painting = &engine;
        engine.SetHostWindow(host);
        ReadingSettings& s = engine.GetSettings();
        // Rows 40 to 599 belong to the view; 40 rows above and 40 below stay outside it.
        s.viewLayout.SetViewRect(RECT{0, 40, kScreenWidth, 600});  // between a caption and a toolbar
        std::u16string text;
        for (int i = 0; i < 400; ++i) text += u"第一章 雨夜，窗外的雨一直下着。\r\n";
        // The text is stored as GBK, which is code page 936, the one the fixture selects.
        folder.Write("book.txt", IconvEncode("GBK", text));
        BookEntry start;
        EXPECT_TRUE(engine.OpenBookAt(folder.Device("book.txt").c_str(), &start));
        Show();
    }
    ~Effects() override {
        // The document reads its kind from a member of the engine and its window is still there at
        // this point, so the book is closed before either goes away.
        engine.CloseDocument(false);
        g_painting = nullptr;
        DestroyWindow(host);
    }
    // The screen as the user sees it now: bars around the view and the current page.
    void Show() {
        HDC screen = GetDC(nullptr);
        HBRUSH b = CreateSolidBrush(RGB(0x50, 0x50, 0x50));
        RECT all{0, 0, kScreenWidth, kScreenHeight};
        FillRect(screen, &all, b);
        DeleteObject(b);
        ReleaseDC(nullptr, screen);
        engine.Invalidate(true, nullptr);
    }
    // Sets the transition type, a wait of 10 ms a frame and the number of frames: four frames take
    // 40 ms.
    void SetNextPage(int type, int frames) { engine.GetSettings().animation.records[kFxTxtNextPage].Set(type, 10, frames); }
    // The next page through its effect, the whole screen recorded.
    struct Played {
        std::vector<Frame> frames;
        int sleeps = 0;
        Frame end;  // the screen afterwards
    };
    Played PlayNextPage(bool changesOnly = false) {
        Played played;
        HDC screen = GetDC(nullptr);
        {
            // The inner block ends the recorder before its screen DC is released. Everything
            // wanted from it is copied into the result first.
            FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight}, changesOnly);
            CNextPageEffect().CaptureAndPlay(host, &engine);
            played.frames = r.frames();
            played.sleeps = r.sleeps();
            played.end = r.Now();
        }
        ReleaseDC(nullptr, screen);
        return played;
    }
    int Position() { return engine.GetDocument()->GetPosition(); }
    static uint32_t At(const Frame& f, int x, int y) { return f.At(x, y); }

    // Members are destroyed in reverse order, after the destructor's body: the engine goes before
    // the program folder, and the window and screen scopes go last.
    ScopedScreen keepScreen;
    ScopedWindows keepWindows;
    ScopedCodePage codePage{936};
    ComScope com;
    ProgramFolder folder;
    ColourEngine engine;
    HWND host = nullptr;
};

TEST_F(Effects, NextPageSlidesTheNewPageIntoTheViewAndLeavesTheBars) {
    SetNextPage(kTransitionSlideIn, 4);
    int before = Position();
    Played played = PlayNextPage(true);
    int after = Position();
    ASSERT_NE(after, before);
    ASSERT_GE(played.frames.size(), 3u);  // the last two of four steps both show the whole page
    const Frame& first = played.frames[0];
    // Only the view moves: the new page rises from its bottom over the old one.
    EXPECT_EQ(At(first, 10, 10), kBars);
    EXPECT_EQ(At(first, 10, 620), kBars);
    // After the first of four steps row 45, near the top of the view, still shows the old page,
    // while row 595 near its bottom already shows the new one.
    EXPECT_EQ(At(first, 10, 45), PageColour(before));
    EXPECT_EQ(At(first, 10, 595), PageColour(after));
    const Frame& last = played.end;
    EXPECT_EQ(At(last, 10, 41), PageColour(after));
    // Row 39 is the last one above the view. Row 600 is the first one below it, since a RECT's
    // bottom edge is exclusive.
    EXPECT_EQ(At(last, 10, 39), kBars);
    EXPECT_EQ(At(last, 470, 600), kBars);
}

TEST_F(Effects, ThePageSoundStartsBeforeTheFirstFrame) {
    // The file has to be in place before the new style looks for it.
    folder.Write("Sound/Page.wav", Wav());
    // A style that has not looked for the sound yet.
    CurrentStyleScope keepStyle;
    // Takes whichever style type is not the current one, so the call is a real change of style.
    CreateUIStyle(GetCurrentUIStyleType() == kUIStyleClassic ? kUIStyleModern : kUIStyleClassic, nullptr);
    SetNextPage(kTransitionScrollUp, 4);
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        engine.GetSettings().animation.UseSound = sound;
        // The log is emptied for each round, so the count covers this one page turn.
        DeviceLog::Clear();
        // 99 stands for no frame seen yet. The callback stores the count at the first frame and
        // leaves it alone afterwards; if no frame came, 99 would fail both rounds.
        size_t atFirstFrame = 99;
        HDC screen = GetDC(nullptr);
        {
            FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight}, false, [&](const Frame&) {
                if (atFirstFrame == 99) atFirstFrame = DeviceLog::CountOf("PlaySoundW");
            });
            CNextPageEffect effect;
            effect.CaptureAndPlay(host, &engine);
        }
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(atFirstFrame, sound ? 1u : 0u);
        // 0x5 is SND_ASYNC with SND_MEMORY: the sound plays from memory while the frames go on.
        // 244 bytes is the whole file from Wav.
        for (const DeviceLog::Entry& e : DeviceLog::Entries())
            if (e.call == "PlaySoundW") EXPECT_EQ(e.arguments, "flags=0x5 bytes=244");
    }
}

TEST_F(Effects, NoTransitionOrAnUnknownOneRepaintsAtOnce) {
    for (int type : {0, -3, 14, 99}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        // Sixteen frames are asked for, so a transition that did play would show up as sleeps.
        SetNextPage(type, 16);
        Played played = PlayNextPage();
        EXPECT_EQ(played.sleeps, 0);
        EXPECT_EQ(At(played.end, 100, 300), PageColour(Position()));
    }
}

TEST_F(Effects, PaperTurnsAreTintedWithTheBuiltInPaper) {
    for (int type : {kTransitionPaperBack, kTransitionPaperForward}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        SetNextPage(type, 8);
        int before = Position();
        Played played = PlayNextPage();
        ASSERT_FALSE(played.frames.empty());
        // The old page still covers the middle of the view in the first frame, tinted.
        uint32_t seen = At(played.frames[0], 240, 300);
        // Being neither page's plain colour is what shows the tint.
        EXPECT_NE(seen, PageColour(before));
        EXPECT_NE(seen, PageColour(Position()));
    }
}

TEST_F(Effects, TheTurnsSideBarsAreTheIdleBackground) {
    SetNextPage(kTransitionTurn, 8);
    // The idle background (the skin's welcome picture) as the engine paints it.
    CMemoryDC idle(nullptr, kScreenWidth, kScreenHeight, true);
    {
        CDCRef dc(host, idle.dc, false);
        engine.PaintIdleBackground(dc);
    }
    // Pixel (1, 5) of the idle picture corresponds to (1, 45) on the screen, because the view
    // begins at row 40.
    uint32_t expected = GetPixel(idle.dc, 1, 5);
    // GetPixel returns 0x00BBGGRR and frames hold 0xRRGGBB, so red and blue change places.
    expected = (expected & 0xFF) << 16 | (expected & 0xFF00) | (expected >> 16 & 0xFF);
    // A bar left black would pass the comparison if the expected colour were 0 itself.
    ASSERT_NE(expected, 0u);
    Played played = PlayNextPage();
    ASSERT_FALSE(played.frames.empty());
    // First frame: 480 x 0.9 x (1/4)^3 = 6.75, up to 7: bars of 3, taken from the idle
    // background's own corner, 5 rows into the view.
    EXPECT_EQ(At(played.frames[0], 1, 45), expected);
}

TEST_F(Effects, AFailedCaptureShowsTheNewPageAtOnce) {
    SetNextPage(kTransitionSlideIn, 16);
    engine.GetSettings().viewLayout.SetViewRect(RECT{0, 40, kScreenWidth, 40});  // nothing to capture
    int before = Position();
    EXPECT_EQ(PlayNextPage().sleeps, 0);
    EXPECT_NE(Position(), before);  // the page turned all the same
}

TEST_F(Effects, FullScreenSwitchesPlayOverTheWholeScreenToTheCallersPicture) {
    ReadingSettings& s = engine.GetSettings();
    // The two records have different types, so fx.type tells which one the effect picked.
    s.animation.records[kFxNonFullScreen].Set(kTransitionScrollDown, 10, 4);
    s.animation.records[kFxFullScreen].Set(kTransitionNone, 10, 4);
    s.viewLayout.fullScreen = false;
    CMemoryDC screenAfter(nullptr, kScreenWidth, kScreenHeight, true);
    screenAfter.Fill(RGBColour{0, 0x80, 0x40, 0}, RECT{0, 0, kScreenWidth, kScreenHeight});
    // Detaching hands the bitmap over to the test, which deletes it at the end after using it for
    // two effects.
    HBITMAP picture = screenAfter.DetachBitmap();
    HDC screen = GetDC(nullptr);
    {
        FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight});
        uint64_t start = PlatformClock::Now();
        CFullScreenEffect effect;
        effect.CaptureScreenAndPlay(host, &engine, picture);
        EXPECT_EQ(effect.fx.type, kTransitionScrollDown);
        EXPECT_EQ(PlatformClock::Now() - start, 40u);  // four frames of 10 ms
        EXPECT_EQ(At(r.Now(), 5, 5), 0x008040u);
        // Rows 5 and 635 both lie outside the view of 40 to 600, so the picture reached the whole
        // screen.
        EXPECT_EQ(At(r.Now(), 475, 635), 0x008040u);
    }
    BITMAP bm{};
    EXPECT_NE(GetObject(picture, sizeof bm, &bm), 0);  // still the caller's
    {
        // In full screen the view itself plays, with the full-screen record.
        s.viewLayout.fullScreen = true;
        FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight});
        CFullScreenEffect effect;
        effect.CaptureScreenAndPlay(host, &engine, picture);
        EXPECT_EQ(effect.fx.type, kTransitionNone);
        EXPECT_EQ(r.sleeps(), 0);
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(picture);
}

TEST_F(Effects, EachChangePicksItsRecord) {
    ReadingSettings& s = engine.GetSettings();
    // Record i gets 3 + i frames, a number no other record has. Reading fx.frames after SelectFX
    // therefore names the record: 5 frames would mean index 2.
    for (int i = 0; i < kAnimationCount; ++i) s.animation.records[i].Set(i + 1, 10, 3 + i);
    // The page turns by the kind of book.
    for (int kind : {kTextDocument, kPictureDocument}) {
        // The open document reports the new kind at once through its pointer; no other book is
        // opened.
        engine.documentKind = kind;
        bool pictures = kind == kPictureDocument;
        CNextPageEffect next;
        next.SelectFX(&engine);
        EXPECT_EQ(next.fx.frames, 3 + (pictures ? kFxPicNextPage : kFxTxtNextPage));
        CPrevPageEffect previous;
        previous.SelectFX(&engine);
        EXPECT_EQ(previous.fx.frames, 3 + (pictures ? kFxPicPrevPage : kFxTxtPrevPage));
    }
    engine.documentKind = kTextDocument;
    CFileChangedEffect file;
    file.SelectFX(&engine);
    EXPECT_EQ(file.fx.frames, 3 + kFxFileChanged);
    CSlidePlayEffect slides;
    slides.SelectFX(&engine);
    EXPECT_EQ(slides.fx.frames, 3 + kFxSlidePlay);
    CNoEffect none;
    EXPECT_EQ(none.fx.sleep, 5);
    // A real type is put in first, so the check shows that SelectFX sets it back to none.
    none.fx.type = kTransitionTurn;
    none.SelectFX(&engine);
    EXPECT_EQ(none.fx.type, kTransitionNone);
}

TEST_F(Effects, PreviewPlaysAGivenRecordBetweenGivenPictures) {
    CMemoryDC before(nullptr, kScreenWidth, kScreenHeight, true), after(nullptr, kScreenWidth, kScreenHeight, true);
    before.Fill(RGBColour{200, 0, 0, 0}, RECT{0, 0, kScreenWidth, kScreenHeight});
    after.Fill(RGBColour{0, 0, 200, 0}, RECT{0, 0, kScreenWidth, kScreenHeight});
    HBITMAP oldPicture = before.DetachBitmap(), newPicture = after.DetachBitmap();
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    RECT whole{0, 0, kScreenWidth, kScreenHeight};
    FXRecord fx;
    fx.Set(kTransitionTurn, 10, 6);
    {
        FrameRecorder r(display, whole);
        uint64_t start = PlatformClock::Now();
        CNoEffect preview;
        // The record is passed in directly and SelectFX is not called, so even a CNoEffect plays
        // the turn it is given.
        preview.PlayFX(&engine, host, display, oldPicture, newPicture, fx, &whole);
        // Six frames of 10 ms.
        EXPECT_EQ(PlatformClock::Now() - start, 60u);
        EXPECT_EQ(At(r.Now(), 240, 320), 0x0000C8u);
    }
    DeleteDC(display);
    DeleteObject(oldPicture);
    DeleteObject(newPicture);
}

TEST_F(Effects, TheEnginesPageCommandsPlayTheirTransitions) {
    SetNextPage(kTransitionScrollLeft, 5);
    int before = Position();
    HDC screen = GetDC(nullptr);
    {
        FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight});
        uint64_t start = PlatformClock::Now();
        engine.PageCommand(kFnNextPage, nullptr);
        // Five frames of 10 ms. The exact match also means that the page command waits for nothing
        // else on this clock.
        EXPECT_EQ(PlatformClock::Now() - start, 50u);
    }
    EXPECT_NE(Position(), before);
    // Auto-play steps the slide show with its transition; in a text book it only repaints.
    engine.GetSettings().animation.records[kFxSlidePlay].Set(kTransitionScrollLeft, 10, 3);
    for (int kind : {kPictureDocument, kTextDocument}) {
        engine.documentKind = kind;
        FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight});
        uint64_t start = PlatformClock::Now();
        engine.PageCommand(kFnAutoPlay, nullptr);
        // Three frames of 10 ms for pictures; for text no transition runs and the clock stands
        // still.
        EXPECT_EQ(PlatformClock::Now() - start, kind == kPictureDocument ? 30u : 0u);
    }
    {
        // Without a host window (the private engines of pages) the page only turns.
        engine.SetHostWindow(nullptr);
        FrameRecorder r(screen, RECT{0, 0, kScreenWidth, kScreenHeight});
        int here = Position();
        engine.PageCommand(kFnNextPage, nullptr);
        EXPECT_EQ(r.sleeps(), 0);
        EXPECT_NE(Position(), here);
        engine.SetHostWindow(host);
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
