#pragma once
// The one picture type: a JPG, PNG, GIF or BMP picture held as the imaging codec's image
// (drawn through it, with the picture's own alpha) or pre-rendered once into a
// screen-compatible bitmap over the key colour and then copied with GDI blits.

#include <string>

#include "graphics/RGBColour.h"
#include "platform/gdi/WinGdi.h"
#include "platform/imaging/Imaging.h"

// A new imaging factory (the caller releases it); null when there is none, for example
// when COM was not started on the thread.
IImagingFactory* CreateImagingFactory();

class CImageObject {
public:
    CImageObject();
    virtual ~CImageObject();
    CImageObject(const CImageObject&) = delete;
    CImageObject& operator=(const CImageObject&) = delete;

    void Release();
    // Takes the picture (one reference); true when a picture is held afterwards.
    bool Attach(IImage* picture, bool keepImage, bool prerender);
    // With `least` other than 0 x 0 a picture that can be decoded reduced (a JPEG) may
    // hold fewer pixels, but at least that many; its size stays the picture's own.
    bool LoadFile(const std::u16string& path, bool keepImage, bool prerender, SIZE least = SIZE{0, 0});
    bool LoadMemory(const void* data, size_t size, bool keepImage, bool prerender, SIZE least = SIZE{0, 0});
    // The size of a picture that can be decoded reduced, from its header alone; false for
    // pictures that are always decoded whole.
    static bool ReadReducibleSize(const std::u16string& path, SIZE* size);
    static bool ReadReducibleSize(const void* data, size_t size, SIZE* pictureSize);
    // A "GIF" resource of the module.
    bool LoadResource(HINSTANCE module, int resourceId, bool keepImage, bool prerender);
    // 1 when the pre-rendered copy was made; 0 leaves the picture as it was.
    int Prerender(bool releaseImage);
    // Pre-renders the source's image over another key colour; false when the source
    // holds no image or the copy could not be made.
    bool ShareWithKeyColour(const CImageObject& source, RGBColour keyColour);

    bool DrawWhole(HDC hdc, const RECT& destination, bool stretch);
    bool Draw(HDC hdc, const RECT& source, const RECT& destination, bool stretch);
    bool DrawKeyed(HDC hdc, const RECT& source, const RECT& destination);
    void DrawTiled(HDC hdc, const RECT& source, const RECT& destination);
    void DrawTiled(HDC hdc, const RECT& destination);
    // A frame of nine parts around the centre (picture pixels); false when nothing fits.
    bool DrawNineGrid(HDC hdc, const RECT& destination, const RECT& centre, bool drawCentre, bool stretch,
                      RECT* outCentre);
    // Turns a kept image by a multiple of 90 degrees into out (pre-rendered there).
    bool Rotate(float degrees, CImageObject& out);
    void DrawRounded(HDC hdc, const RECT& destination, int ellipseWidth, int ellipseHeight);

    bool HasPicture() const { return cached ? cache != nullptr : image != nullptr; }
    // Fewer pixels were decoded than the picture has.
    bool IsReduced() const { return decodedWidth != width || decodedHeight != height; }
    // Decoded pixels per picture pixel, of the sparser direction; 1 when whole.
    double DecodedScale() const;
    // Exchanges the pictures of two objects, with everything that describes them.
    void Swap(CImageObject& other);

    IImage* image = nullptr;
    int width = 0;
    int height = 0;
    // The pixels decoded and pre-rendered: width x height unless decoded reduced.
    int decodedWidth = 0;
    int decodedHeight = 0;
    SIZE physical{0, 0};
    HBITMAP cache = nullptr;
    HGDIOBJ previous = nullptr;
    HDC cacheDC = nullptr;
    RGBColour key{239, 239, 239, 0};
    bool cached = false;
    bool smooth = true;

private:
    RECT ToPhysical(const RECT& pixels) const;
    // Picture pixels to pixels of the pre-rendered copy.
    RECT ToDecoded(const RECT& pixels) const;
    // A part of the pre-rendered copy stretched into the destination, bilinear when smooth.
    bool StretchCopy(HDC hdc, const RECT& source, const RECT& destination);
};
