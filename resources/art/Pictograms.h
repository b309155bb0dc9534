#pragma once
// The pictograms of the reader functions, drawn on a grid of 24 units into a square of
// any size: strokes of one unit (2 pixels in a 48-pixel square, 1 in a 24-pixel one),
// lying on whole pixels.

#include "art/Canvas.h"

namespace art {

// The shape of a function's pictogram in the square whose top-left corner is (x, y) and
// whose side is size pixels; an empty shape (nothing inside) for functions without one.
Shape FunctionPictogram(int function, float x, float y, float size);

}  // namespace art
