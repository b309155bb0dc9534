// Arbitrary bytes as a GIF file: decoding fails cleanly or gives a block whose every
// frame plays and draws.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzDrawTarget.h"
#include "graphics/GifAnimation.h"
#include "graphics/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BYTE* block = DecodeGifMemory(data, size);
    if (!block) return 0;
    if (gifblock::BlockSize(block) > kMaxGifBlockBytes || gifblock::FrameCount(block) < 1) std::abort();
    CGifAnimation animation;
    animation.frameBlock = block;  // the animation frees it
    animation.RefreshFrameCount();
    for (int frame = 1; frame <= animation.frameCount; ++frame) {
        animation.currentFrame = frame;
        animation.SelectFrame();
        if (animation.bitsPerPixel != 8) std::abort();
        animation.Draw(fuzzing::DrawTarget<24, 16>(), 0, 0, 24, 16, 0, 0, animation.width, animation.height);
        animation.Draw(fuzzing::DrawTarget<24, 16>(), 3, 2, 5, 7, animation.width / 2, animation.height / 3, animation.width + 9, 4);
    }
    return 0;
}
