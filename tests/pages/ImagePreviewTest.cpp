// The picture preview on a headless run: its layout for large and small pictures, the
// quarter turn by Left and back by Right with the turned picture really drawn, closing
// by Enter or a tap, pictures that cannot be shown, a picture of a CHM book, and the
// text view's tap on a picture link opening it through the engine. Screenshots at both
// screen sizes go to <build>/dialog-screenshots/ to be looked at.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "books/BookFactory.h"
#include "books/ChmBook.h"
#include "books/ImageLink.h"
#include "controls/DialogTestSupport.h"
#include "controls/MsgBoxWnd.h"
#include "engine/EngineFixture.h"
#include "pages/ImagePreviewWnd.h"
#include "pages/PageLaunchers.h"
#include "pages/PageServices.h"
#include "platform/backend/Script.h"
#include "platform/gdi/ScreenBuffer.h"
#include "support/JpegFiles.h"
#include "support/ScopedFactoryProvider.h"

namespace {

using qmtest::DialogTest;

constexpr uint32_t kRed = 0xD03020, kBlue = 0x2040C0;

// A picture red on its left half and blue on its right, bright along its top edge so
// that which way it turned shows.
std::string TwoHalves(int width, int height) {
    return qmtest::EncodeJpeg(width, height, [=](int x, int y) {
        if (y < height / 10) return uint32_t(0xF0F0A0);
        return x < width / 2 ? kRed : kBlue;
    });
}

// A link of a book's page holding the picture's bytes.
ImageLink LinkWith(const std::string& bytes, const char* source = "pic.jpg") {
    ImageLink link(source, 0, 0);
    if (!bytes.empty()) {
        BYTE* data = new BYTE[bytes.size()];
        std::memcpy(data, bytes.data(), bytes.size());
        link.SetData(data, uint32_t(bytes.size()));
    }
    return link;
}

// The colour of the screen at a point, as 0xRRGGBB.
uint32_t ScreenAt(int x, int y) { return ScreenBuffer::Instance().Row(y)[x] & 0xFFFFFF; }

bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -40 || d > 40) return false;
    }
    return true;
}

// The centre of a rectangle of the preview's window, on the screen.
POINT OnScreen(const CImagePreviewWnd& preview, int x, int y) {
    return POINT{preview.GetWindowPlace().left + x, preview.GetWindowPlace().top + y};
}

class ImagePreview : public DialogTest {
protected:
    // Runs the preview of the link over the area; `during` runs once it is up and drawn,
    // then the keys are played.
    int Run(ImageLink* link, const RECT& area, const std::function<void()>& during, const std::string& keys) {
        preview.SetPicture(link, area);
        Play("idle 0\n");
        Then(during);
        Play(keys);
        return int(preview.DoModal());
    }
    static RECT Screen() { return RECT{0, 0, 480, 640}; }

    CImagePreviewWnd preview{nullptr};
};

TEST_F(ImagePreview, ALargePictureIsShrunkIntoThePageAndCentredInTheFrame) {
    // 480 x 640 less the frame's borders (12 and 12 across, 11 and 11 down) leaves 456 x 618.
    ImageLink link = LinkWith(TwoHalves(600, 300));
    RECT upright{}, window{};
    EXPECT_EQ(Run(&link, Screen(),
                  [&] {
                      upright = preview.GetPictureRect();
                      window = preview.GetWindowPlace();
                  },
                  "key RETURN\n"),
              IDOK);
    EXPECT_EQ(qmtest::RectText(upright), "12,11,468,239");  // 456 x 228
    EXPECT_EQ(qmtest::RectText(window), "0,195,480,445");   // 480 x 250, centred
    EXPECT_EQ(link.displayWidth, 456u);
    EXPECT_EQ(link.displayHeight, 228u);
}

TEST_F(ImagePreview, ASmallPictureGetsAFrameOfHalfThePageWithThePictureInItsMiddle) {
    ImageLink link = LinkWith(TwoHalves(40, 30));
    RECT picture{}, window{};
    Run(&link, Screen(),
        [&] {
            picture = preview.GetPictureRect();
            window = preview.GetWindowPlace();
        },
        "key RETURN\n");
    EXPECT_EQ(qmtest::RectText(window), "126,165,354,474");  // 228 x 309: half of 456 x 618
    EXPECT_EQ(qmtest::RectText(picture), "94,139,134,169");
}

TEST_F(ImagePreview, LeftTurnsOnceRightTurnsBackAndOtherKeysAreSwallowed) {
    ImageLink link = LinkWith(TwoHalves(600, 300));
    std::vector<std::string> seen;
    auto note = [&] {
        seen.push_back(std::string(preview.IsShowingRotated() ? "turned " : "upright ") +
                       qmtest::RectText(preview.GetWindowPlace()));
    };
    preview.SetPicture(&link, Screen());
    Play("idle 0\n");
    for (const char* key : {"RIGHT", "LEFT", "LEFT", "DOWN", "ESCAPE", "SPACE", "RIGHT"}) {
        Play(std::string("key ") + key + "\nidle 0\n");
        Then(note);
    }
    Play("key RETURN\n");
    EXPECT_EQ(preview.DoModal(), IDOK);
    const std::string upright = "upright 0,195,480,445", turned = "turned 78,9,402,631";  // 324 x 622
    EXPECT_EQ(seen, (std::vector<std::string>{upright, turned, turned, turned, turned, turned, upright}));
    EXPECT_EQ(link.displayWidth, 456u);
}

TEST_F(ImagePreview, TheTurnedPictureIsDrawnTurned) {
    ImageLink link = LinkWith(TwoHalves(200, 100));
    uint32_t uprightLeft = 0, uprightRight = 0, turnedTop = 0, turnedBottom = 0, turnedEdge = 0;
    preview.SetPicture(&link, Screen());
    Play("idle 0\n");
    Then([&] {
        RECT r = preview.GetPictureRect();
        POINT left = OnScreen(preview, r.left + 20, (r.top + r.bottom) / 2);
        POINT right = OnScreen(preview, r.right - 20, (r.top + r.bottom) / 2);
        uprightLeft = ScreenAt(left.x, left.y);
        uprightRight = ScreenAt(right.x, right.y);
    });
    Play("key LEFT\nidle 0\n");
    Then([&] {
        RECT r = preview.GetPictureRect();
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 200);
        int x = (r.left + r.right) / 2;
        POINT top = OnScreen(preview, x, r.top + 20), bottom = OnScreen(preview, x, r.bottom - 20);
        turnedTop = ScreenAt(top.x, top.y);
        turnedBottom = ScreenAt(bottom.x, bottom.y);
        // The picture's top edge is now its right or left edge.
        POINT edgeRight = OnScreen(preview, r.right - 3, (r.top + r.bottom) / 2);
        POINT edgeLeft = OnScreen(preview, r.left + 3, (r.top + r.bottom) / 2);
        turnedEdge = Near(ScreenAt(edgeRight.x, edgeRight.y), 0xF0F0A0) ? 1
                     : Near(ScreenAt(edgeLeft.x, edgeLeft.y), 0xF0F0A0) ? 2
                                                                        : 0;
    });
    Play("key RETURN\n");
    preview.DoModal();
    EXPECT_TRUE(Near(uprightLeft, kRed));
    EXPECT_TRUE(Near(uprightRight, kBlue));
    // A quarter turn puts the halves one over the other, the top edge at a side.
    EXPECT_TRUE((Near(turnedTop, kRed) && Near(turnedBottom, kBlue)) ||
                (Near(turnedTop, kBlue) && Near(turnedBottom, kRed)));
    EXPECT_NE(turnedEdge, 0u);
    EXPECT_TRUE(preview.GetPicture().HasPicture());
    EXPECT_EQ(preview.GetRotatedPicture().width, 100);
}

TEST_F(ImagePreview, ATapAnywhereInTheWindowCloses) {
    ImageLink link = LinkWith(TwoHalves(300, 200));
    EXPECT_EQ(Run(&link, Screen(),
                  [&] {
                      POINT corner = OnScreen(preview, 3, 3);
                      InputRouter::PenDown(corner.x, corner.y);
                      InputRouter::PenUp(corner.x, corner.y);
                  },
                  "idle 0\n"),
              IDOK);
}

// What a message box shown meanwhile said, and the preview's answer.
struct Told {
    std::u16string message;
    bool picture = true;
    std::string window;
};

class PicturesThatCannotBeShown : public ImagePreview {
protected:
    Told Show(ImageLink* link) {
        CImagePreviewWnd preview(nullptr);
        Told told;
        Play("idle 0\n");
        Then([&] {
            auto* box = dynamic_cast<CMsgBoxWnd*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            if (box) told.message = box->GetText();
        });
        Play("key RIGHT\nkey RETURN\nidle 0\n");  // the box's one button
        Then([&] {
            told.picture = preview.GetPicture().HasPicture() || preview.GetRotatedPicture().HasPicture();
            told.window = qmtest::RectText(preview.GetWindowPlace());
        });
        Play("key LEFT\nidle 0\nkey RETURN\n");
        preview.SetPicture(link, Screen());
        EXPECT_EQ(preview.DoModal(), IDOK);
        return told;
    }
};

TEST_F(PicturesThatCannotBeShown, AreToldAndShowAnEmptyFrame) {
    std::string damaged = TwoHalves(200, 100).substr(0, 40);
    ImageLink corrupt = LinkWith(damaged), empty = LinkWith("");
    for (ImageLink* link : {&corrupt, &empty}) {
        SCOPED_TRACE(link == &empty ? "no bytes" : "corrupt");
        Told told = Show(link);
        EXPECT_EQ(told.message, u"旋转图片失败");
        EXPECT_FALSE(told.picture);
        EXPECT_EQ(told.window, "126,165,354,474");  // the frame of half the page
    }
}

TEST_F(ImagePreview, APictureOfAChmBookIsShown) {
    qmtest::ScopedCodePage codePage{936};
    qmtest::ScopedFactoryProvider provider;
    std::u16string chm = HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm");
    std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"chm", nullptr));
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Open((chm + u"|/a/b.htm").c_str()), 1);
    auto* pages = static_cast<CChmBook*>(book.get());
    ImageLink* link = nullptr;
    for (const LinkRecord& record : *pages->GetLinkMap())
        if (record.image) link = record.image;
    ASSERT_TRUE(link);
    ASSERT_EQ(pages->LoadLinkedImage(*link), 1);
    // Through the launcher, as the text view opens it.
    int width = 0;
    Play("idle 0\n");
    Then([&] {
        auto* shown = dynamic_cast<CImagePreviewWnd*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        if (shown) width = shown->GetPicture().width;
    });
    Play("key RETURN\n");
    RECT area = Screen();
    EXPECT_EQ(ShowImagePreview(nullptr, link, &area, nullptr), IDOK);
    EXPECT_GT(width, 0);
    EXPECT_EQ(link->naturalWidth, uint32_t(width));
}

}  // namespace
