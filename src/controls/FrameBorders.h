#pragma once
// The borders of a skinned window's frame picture around the centre the window assumes
// it has (the windows keep their own centre: a skin's own may differ).

#include "platform/win/WinTypes.h"

class CSkinElement;

struct FrameBorders {
    int left, top, right, bottom;
};

// The frame picture's borders around centre: left and top are the centre's; right and
// bottom what of the picture lies beyond it (none where the picture is smaller, or
// missing).
FrameBorders SkinFrameBorders(CSkinElement* frame, const RECT& centre);
