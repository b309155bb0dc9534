#include <gtest/gtest.h>

#include "books/ImageLink.h"

namespace {

struct FitCase {
    uint32_t width, height, maxWidth, maxHeight, fitWidth, fitHeight;
};

TEST(ImageLinkFit, KeepsTheAspectRatioAndNeverEnlarges) {
    const FitCase cases[] = {
        {800, 600, 200, 200, 200, 150},  // wide: the width limits
        {600, 800, 200, 200, 150, 200},  // tall: the height limits
        {100, 50, 200, 200, 100, 50},    // already fits: unchanged
        {1000, 500, 800, 300, 600, 300}, // wide, and then still too high
        {500, 1000, 300, 800, 300, 600}, // tall, and then still too wide
        {300, 300, 100, 200, 100, 100},  // square: held by the height first, then the width
        {3, 1, 2, 2, 2, 0},              // a sliver truncates toward zero
    };
    for (const FitCase& c : cases) {
        ImageLink link("p.png", 7, 7);
        link.naturalWidth = c.width;
        link.naturalHeight = c.height;
        EXPECT_EQ(link.FitInto(c.maxWidth, c.maxHeight), 1);
        EXPECT_EQ(link.displayWidth, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(link.displayHeight, c.fitHeight) << c.width << "x" << c.height;
    }
}

TEST(ImageLinkFit, AnUnknownSizeSetsNothing) {
    ImageLink link("p.png", 7, 9);
    link.naturalWidth = 640;
    EXPECT_EQ(link.FitInto(100, 100), 0);
    EXPECT_EQ(link.displayWidth, 7u);
    EXPECT_EQ(link.displayHeight, 9u);
}

}  // namespace
