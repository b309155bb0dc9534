#pragma once
// GIF files from generated pixels (through giflib's encoder): colours reduced to one
// palette of at most 256 entries, transparency through the transparent index, and the
// key colour (239, 239, 239) never used for a visible pixel, since pre-rendered pictures
// treat that colour as a hole.

#include <string>
#include <vector>

#include "art/Canvas.h"

namespace art {

// One still picture; pixels with alpha 0 become the transparent index.
std::string EncodeGif(const Image& image);

struct AnimationFrame {
    Image image;     // the whole logical screen
    int delayCs = 0; // hundredths of a second
};
// An endlessly looping animation. Each frame after the first is stored as the smallest
// rectangle that differs from the frame before, drawn over it.
std::string EncodeAnimation(const std::vector<AnimationFrame>& frames);

}  // namespace art
