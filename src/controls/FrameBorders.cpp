/*
 * Works out how much of a frame picture lies outside a given centre.
 */
#include "controls/FrameBorders.h"

#include <algorithm>

#include "graphics/SkinElement.h"

FrameBorders SkinFrameBorders(CSkinElement* frame, const RECT& centre) {
    CImageObject* image = frame ? frame->GetImage() : nullptr;
    // A missing picture counts as 0 by 0. A picture 100 wide with a centre from 10 to 80 has
    // borders of 10 and 20.
    int width = image ? image->width : 0, height = image ? image->height : 0;
    return FrameBorders{std::max(0, int(centre.left)), std::max(0, int(centre.top)),
                        std::max(0, width - int(centre.right)), std::max(0, height - int(centre.bottom))};
}
