// Every built-in picture the two styles name, at both screen sets, is in the program
// and has a size its drawing mode can use.

#include <gtest/gtest.h>

#include <memory>

#include "graphics/BuiltInPicturesOnce.h"
#include "graphics/StyleTestSupport.h"
#include "graphics/UIStyleTables.h"
#include "platform/win/Resource.h"

namespace {

// Gives the least number of squares an icon strip must hold, one for each command in its list.
// Every other element gives 0, which the caller takes as "not a strip" and so skips the strip
// checks.
int SquaresOf(int element) {
    switch (element) {
    case kElementToolbarIcons:
    case kElementToolbarPressedIcons: return int(kToolbarStripCommands.size());
    case kElementPictureToolbarIcons:
    case kElementPictureToolbarPressedIcons: return int(kPictureToolbarStripCommands.size());
    default: return 0;
    }
}

TEST(UIStyleArt, EveryBuiltInPictureSuitsItsElement) {
    qmtest::ComScope com;
    qmtest::RegisterBuiltInPicturesOnce();
    for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
        qmtest::ScreenSize screen(width, height);
        for (bool classic : {false, true}) {
            std::unique_ptr<CUIStyle> style;
            if (classic) style = std::make_unique<CClassicUIStyle>();
            else style = std::make_unique<CModernUIStyle>();
            for (const UIElementDefaults& row : kUIElementDefaults) {
                const SkinPicture& p = (classic ? row.classic : row.modern).For(width >= 640);
                CSkinElement* e = style->GetElementById(row.element);
                std::string where = (classic ? "classic " : "modern ") + std::to_string(width) + "x" +
                                    std::to_string(height) + " element " + std::to_string(row.element) +
                                    " picture " + std::to_string(p.resourceId);
                // Picture number 0 means the style names no picture here. The element must then be
                // empty, and the checks below are skipped because there is no image to measure.
                if (p.resourceId == 0) {
                    EXPECT_TRUE(e->IsEmpty()) << where;
                    continue;
                }
                // This has to stop the test rather than only record a failure, since the lines
                // below read the image's size and divide by its height.
                ASSERT_TRUE(e->IsLoaded()) << where;
                // Opaque pictures are expected to be pre-rendered into the cache, transparent ones
                // not.
                EXPECT_EQ(e->image.cached, !p.transparent) << where;
                int w = e->image.width, h = e->image.height;
                EXPECT_GT(w, 0) << where;
                EXPECT_GT(h, 0) << where;
                // The strip's height is the side of a square, so a 96 x 24 strip holds 96 / 24 = 4
                // squares. A remainder would mean a cut-off square; spare squares at the end are
                // allowed.
                if (int squares = SquaresOf(row.element)) {
                    EXPECT_EQ(w % h, 0) << where << ": squares of the strip's height";
                    EXPECT_GE(w / h, squares) << where;
                }
                if (p.drawMode >= kSkinDrawNineGridTiled && p.drawMode <= kSkinDrawNineGridStretch) {
                    // Wider and higher than the centre, with room for the right and bottom edges.
                    EXPECT_GT(w, p.centre.right) << where;
                    EXPECT_GT(h, p.centre.bottom) << where;
                }
            }
        }
    }
    // Picture 90 is looked up straight in the program's resources, without going through a style's
    // element.
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(90), u"GIF"), nullptr) << "the tint of transitions 12 and 13";
}

}  // namespace
