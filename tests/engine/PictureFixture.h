#pragma once
// The real engine and picture document over pictures on a temporary memory card, drawing
// into a host window on the 480 x 640 screen. Pictures are made in memory (BMP and GIF files), and
// containers of them (CBZ archives, UMD comics).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "books/ZipBuilder.h"
#include "engine/LocalFileProvider.h"
#include "engine/PictureHost.h"
#include "engine/ProgramFolder.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/WinCEPictureDocument.h"
#include "graphics/PictureBytes.h"
#include "platform/backend/Script.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"
#include "support/GiflibFiles.h"
#include "support/ScopedCodePage.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UmdBuilder.h"

namespace qmtest {

// A BMP of one colour (0xRRGGBB) with a band of another across its middle third, so that
// its placement and its turn can be seen.
inline std::string BandedBmp(int w, int h, uint32_t colour, uint32_t band) {
    return MakeBmp(w, h, [=](int x, int) { return x >= w / 3 && x < 2 * w / 3 ? band : colour; });
}

// A GIF over a palette of grey steps, pixels given by index; transparentIndex >= 0
// makes that index transparent.
inline std::string MakeGif(int w, int h, const std::function<uint8_t(int, int)>& index, int transparentIndex = -1) {
    std::vector<uint8_t> palette(256 * 3);
    for (int i = 0; i < 256; ++i) palette[size_t(i) * 3] = palette[size_t(i) * 3 + 1] = palette[size_t(i) * 3 + 2] = uint8_t(i);
    GiflibFrame frame;
    frame.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.pixels[size_t(y) * w + x] = index(x, y);
    std::string gif = EncodeWithGiflib(w, h, palette, {frame});
    if (transparentIndex >= 0) {
        // The frame's control block: flags (bit 0 transparency), delay, transparent index.
        size_t control = gif.find("\x21\xF9\x04", 0, 3);
        if (control != std::string::npos) {
            gif[control + 3] = char(gif[control + 3] | 1);
            gif[control + 6] = char(transparentIndex);
        }
    }
    return gif;
}

// The headless screen in RGB, as tests compare it.
inline uint32_t ScreenPixel(int x, int y) { return ScreenBuffer::Instance().Row(y)[x] & 0xFFFFFF; }

class PictureTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 480, kScreenHeight = 640;
    static constexpr uint32_t kBackground = 0x404040;  // the default background of pictures

    PictureTest() {
        if (ScreenBuffer::Instance().Width() != kScreenWidth || ScreenBuffer::Instance().Height() != kScreenHeight)
            ScreenBuffer::Instance().Resize(kScreenWidth, kScreenHeight);
        engine.SetHostWindow(host);
        engine.SetViewRect(RECT{0, 0, kScreenWidth, kScreenHeight});
    }
    ~PictureTest() override { engine.Shutdown(); }

    // Writes a file on the card; its device path.
    std::u16string OnCard(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(card.File(name)).parent_path());
        card.Write(name, bytes);
        return Device(name);
    }
    // The device path of a file on the card, with the device's separators.
    static std::u16string Device(const std::string& name) {
        std::u16string path = u"\\Storage Card\\" + Utf8ToUtf16(name);
        std::replace(path.begin(), path.end(), u'/', u'\\');
        return path;
    }
    std::u16string Cbz(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pages) {
        std::vector<ziptest::Entry> entries;
        for (const auto& page : pages) entries.push_back({page.first, page.second});
        std::filesystem::create_directories(std::filesystem::path(card.File(name)).parent_path());
        EXPECT_TRUE(ziptest::WriteZip(card.File(name), entries));
        return Device(name);
    }

    bool Open(const std::u16string& path) { return engine.OpenBookAt(path.c_str(), nullptr); }
    CWinCEPictureDocument* Document() const { return dynamic_cast<CWinCEPictureDocument*>(engine.GetDocument()); }
    PictureViewport& Viewport() const { return *Document()->GetViewport(); }
    // The current picture's title as the history keeps it.
    std::u16string Title() const {
        BookEntry entry;
        return Document() && Document()->GetCurrentEntry(entry) ? std::u16string(entry.title) : u"";
    }
    void Repaint() { hostWindow.Repaint(); }
    // The screen, once what waits to be painted is, as a PNG in the build folder.
    bool Shot(const std::string& name) {
        UpdateWindow(host);
        std::string path = std::string(QM_BINARY_DIR) + "/" + name;
        bool ok = SaveScreenshot(path);
        if (ok) std::printf("screenshot written to %s\n", path.c_str());
        return ok;
    }

    ScopedScreen screen;
    ScopedWindows windows;
    ComScope com;
    ScopedCodePage codePage{936};
    ProgramFolder folder;
    TempDir card;
    ScopedEnv cardEnv{"QUILLMERE_CARD", card.Path()};
    CWinCEReaderEngine engine{new CLocalFileProvider()};
    EngineHostWindow hostWindow{&engine, kScreenWidth, kScreenHeight};
    HWND host = hostWindow.hwnd;
};

}  // namespace qmtest
