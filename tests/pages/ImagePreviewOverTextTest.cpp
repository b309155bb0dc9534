// The picture preview over the reading view: the text view's tap on a picture link of a
// CHM page opens it through the engine's table as the program fills it, and screenshots
// of a preview over a page of a novel, upright and turned, at both screen sizes (in
// <build>/dialog-screenshots/).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "books/ImageLink.h"
#include "controls/DialogTestSupport.h"
#include "engine/EngineFixture.h"
#include "engine/PictureHost.h"
#include "engine/ProgramFolder.h"
#include "pages/ImagePreviewWnd.h"
#include "pages/PageLaunchers.h"
#include "pages/PageServices.h"
#include "platform/gdi/ScreenBuffer.h"
#include "support/JpegFiles.h"
#include "support/NovelText.h"

namespace {

using qmtest::DialogTest;

// A picture worth looking at: a sky over hills, a sun at its upper right.
std::string Landscape(int width, int height) {
    return qmtest::EncodeJpeg(width, height, [=](int x, int y) {
        int hill = height * 3 / 5 + int(18 * std::sin(x / 23.0)) + x / 12;
        int dx = x - width * 3 / 4, dy = y - height / 4;
        if (dx * dx + dy * dy < 400) return uint32_t(0xF8D040);
        if (y > hill) return uint32_t(0x2F7A35 + ((y - hill) / 4 << 8 & 0x3F00));
        return uint32_t(0x5090E0 + (y * 60 / height << 16));
    });
}

class PreviewOverText : public DialogTest {
protected:
    // The engine reading in a host window of the screen's size, with the real font.
    void Read(int width, int height, const std::u16string& path) {
        qmtest::UseScreenAndStyle(width, height);
        host = std::make_unique<qmtest::EngineHostWindow>(&engine, width, height);
        engine.SetHostWindow(host->hwnd);
        engine.GetSettings().viewLayout.SetViewRect(RECT{0, 0, width, height});
        for (FXRecord& record : engine.GetSettings().animation.records) record.type = 0;
        BookEntry at;
        ASSERT_TRUE(engine.OpenBookAt(path.c_str(), &at));
        host->Repaint();
    }
    ~PreviewOverText() override {
        engine.CloseDocument(false);
        engine.SetHostWindow(nullptr);
    }
    static std::vector<uint32_t> ScreenPixels() {
        ScreenBuffer& screen = ScreenBuffer::Instance();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < screen.Height(); ++y) pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.Width());
        return pixels;
    }
    // The preview on the screen now, if any.
    static CImagePreviewWnd* Shown() {
        return dynamic_cast<CImagePreviewWnd*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    }

    qmtest::ScopedCodePage codePage{936};
    qmtest::ProgramFolder folder;
    qmtest::ScopedEngineServices services;
    qmtest::TestEngine engine;
    std::unique_ptr<qmtest::EngineHostWindow> host;
};

TEST_F(PreviewOverText, ATapOnAPictureLinkOfAChmPageShowsThePicture) {
    InstallPageServices();
    engine.realFont = true;
    Read(480, 640, HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm") + u"|/a/b.htm");
    POINT at{-1, -1};
    for (int y = 0; y < 640 && at.x < 0; y += 2)
        for (int x = 0; x < 480 && at.x < 0; x += 2)
            if (const LinkRecord* link = engine.LinkAtPoint(x, y); link && link->image) at = POINT{x, y};
    ASSERT_GE(at.x, 0) << "no picture link on the page";
    int width = -1;
    bool turned = false;
    Play("idle 0\nkey LEFT\nidle 0\n");
    Then([&] {
        if (CImagePreviewWnd* preview = Shown()) {
            width = preview->GetPicture().width;
            turned = preview->IsShowingRotated();
        }
    });
    Play("shot " + qmtest::ShotPath("preview-chm-480") + "\nkey RETURN\nidle 0\n");
    engine.OnPenDown(0, at.x, at.y);
    Sleep(50);
    engine.OnPenUp(0, at.x, at.y);
    EXPECT_GT(width, 0);
    EXPECT_TRUE(turned);
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_NE(engine.GetDocument(), nullptr);  // still reading the page
}

TEST_F(PreviewOverText, ScreenshotsUprightAndTurned) {
    qmtest::NovelOptions options;
    options.units = 4000;
    folder.Write("novel.txt", qmtest::IconvEncode("GBK", qmtest::NovelText(options)));
    engine.realFont = true;
    for (int width : {480, 240}) {
        SCOPED_TRACE(width);
        int height = width * 4 / 3;
        Read(width, height, folder.Device("novel.txt"));
        ImageLink link("sky.jpg", 0, 0);
        std::string jpeg = Landscape(320, 200);
        BYTE* bytes = new BYTE[jpeg.size()];
        std::memcpy(bytes, jpeg.data(), jpeg.size());
        link.SetData(bytes, uint32_t(jpeg.size()));
        std::string name = "preview-" + std::to_string(width);
        std::vector<uint32_t> page = ScreenPixels();
        RECT upright{};
        int stale = -1;
        Play("idle 0\nshot " + qmtest::ShotPath(name) + "\n");
        Then([&] { upright = Shown()->GetWindowPlace(); });
        Play("key LEFT\nidle 0\nshot " + qmtest::ShotPath(name + "-turned") + "\n");
        Then([&] {
            // What the upright frame covered and the turned one does not shows the page again.
            RECT turned = Shown()->GetWindowPlace();
            std::vector<uint32_t> now = ScreenPixels();
            stale = 0;
            for (int y = upright.top; y < upright.bottom; ++y)
                for (int x = upright.left; x < upright.right; ++x) {
                    POINT p{x, y};
                    size_t i = size_t(y) * size_t(width) + size_t(x);
                    stale += !PtInRect(&turned, p) && now[i] != page[i];
                }
        });
        Play("key RIGHT\nidle 0\nshot " + qmtest::ShotPath(name + "-back") + "\nkey RETURN\nidle 0\n");
        RECT view = engine.GetSettings().viewLayout.view;
        EXPECT_EQ(ShowImagePreview(&engine, &link, &view, nullptr), IDOK);
        EXPECT_EQ(stale, 0);
        engine.CloseDocument(false);
        host.reset();
    }
}

}  // namespace
