#pragma once
// The painters of the built-in pictures, one family a file, and the dispatch from a
// catalogue entry to its painter.

#include "art/Canvas.h"
#include "art/PictureCatalogue.h"

namespace art {

Image PaintPicture(const PictureSpec& spec);

// Families (each draws a picture at its catalogue entry's size and look).
Image PaintControl(const PictureSpec& spec);  // switches, marks, tracks, bars, highlights
Image PaintFrame(const PictureSpec& spec);    // message box, preview frame, pop-up menu
Image PaintIconStrip(const PictureSpec& spec);
Image PaintFileIcon(const PictureSpec& spec);
Image PaintWelcome(const PictureSpec& spec);

// The emblem of the program (an open book and a quill), fitted in a square; pageTurn
// between 0 and 1 shows a page turning over; weight thickens the strokes.
void DrawEmblem(Canvas& canvas, float x, float y, float size, bool dark, float pageTurn = 0, float weight = 1);

}  // namespace art
