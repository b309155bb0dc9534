#pragma once
// The contact sheets of the built-in art: pictures drawn as the styles draw them (through
// skin elements, in their modes), mock screens made of them, and the banner's frames,
// painted on the device screen and saved as PNG files to be looked at.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/PictureCatalogue.h"
#include "graphics/GifAnimation.h"
#include "graphics/SkinElement.h"
#include "platform/gdi/WinGdi.h"

namespace sheet {

// The screen as a drawing board of a given size.
class Board {
public:
    Board(int width, int height, COLORREF background);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    HDC dc() const { return dc_; }
    void Fill(const RECT& r, COLORREF c);
    // Text of a pixel height; flags as DrawTextW's (one line unless DT_WORDBREAK).
    void Text(const RECT& r, const std::u16string& text, int height, COLORREF colour, UINT flags, bool bold = false);
    void Line(int x0, int y0, int x1, int y1, COLORREF c);
    bool Save(const std::string& path);

private:
    HDC dc_;
};

// Built-in pictures as skin elements, loaded once; counts the pictures that failed.
class Elements {
public:
    CSkinElement* Get(const art::PictureSpec* spec);
    // Draws the picture in its mode (false and counted when it cannot).
    bool Draw(HDC dc, const art::PictureSpec* spec, const RECT& r);
    // Draws square index of a strip, side s, with its top-left corner at (x, y).
    bool DrawSquare(HDC dc, const art::PictureSpec* strip, int index, int x, int y);
    int Failures() const { return failures_; }

private:
    std::map<int, std::unique_ptr<CSkinElement>> loaded_;
    int failures_ = 0;
};

// The banner's frames as the program's GIF player composes and draws them; frames are
// numbered from 0.
class BannerFrames {
public:
    // A host path.
    bool Load(const std::string& path);
    int Count() const { return animation_.frameCount; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Milliseconds.
    int Delay(int frame) const;
    // The frame stretched into the rectangle as the main menu draws it.
    void Draw(HDC dc, int frame, int x, int y, int width, int height) const;

private:
    void Select(int frame) const;

    int width_ = 0, height_ = 0;
    mutable CGifAnimation animation_;
};

// Sheets of mock screens for one look and screen set.
void DrawScreens(Elements& elements, const BannerFrames& banner, art::Look look, bool large, const std::string& path);

// The size of a screen set's design unit in pixels (2 on large screens, 1 on small).
inline int Unit(bool large) { return large ? 2 : 1; }

}  // namespace sheet
