#pragma once
// The imaging codec as a COM-style factory: pictures decoded from files or memory
// (JPEG, PNG, GIF's first frame, BMP), their size and physical dimension, drawing a
// part of a picture into a DC with the picture's own alpha, bitmap images of them and
// turning those by quarter turns. The factory needs a thread that started COM.

#include "platform/gdi/WinGdi.h"
#include "platform/win/WinTypes.h"

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

extern const IID IID_IUnknown;
extern const CLSID CLSID_ImagingFactory;  // {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
extern const IID IID_IImagingFactory;     // {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
extern const IID IID_IImage;              // {327ABDA9-072B-11D3-9D7B-0000F81EF32E}
extern const IID IID_IBitmapImage;        // {327ABDAA-072B-11D3-9D7B-0000F81EF32E}
extern const IID IID_IBasicBitmapOps;     // {327ABDAF-072B-11D3-9D7B-0000F81EF32E}

#define CLSCTX_INPROC_SERVER 0x1
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)

// Creates the imaging factory (the only class there is).
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* out);

typedef INT PixelFormatID;
#define PixelFormatDontCare 0
#define PixelFormat32bppARGB 0x0026200A
#define PixelFormat32bppPARGB 0x000E200B

#define ImageFlagsHasAlpha 0x0002

enum BufferDisposalFlag {
    BufferDisposalFlagNone = 0,
    BufferDisposalFlagGlobalFree,
    BufferDisposalFlagCoTaskMemFree,
    BufferDisposalFlagUnmapView,
};

enum InterpolationHint {
    InterpolationHintDefault = 0,
    InterpolationHintNearestNeighbor,
    InterpolationHintBilinear,
    InterpolationHintAveraging,
    InterpolationHintBicubic,
};

struct ImageInfo {
    GUID RawDataFormat;
    PixelFormatID PixelFormat;
    UINT Width;
    UINT Height;
    UINT TileWidth;
    UINT TileHeight;
    double Xdpi;
    double Ydpi;
    UINT Flags;
};

struct IImage : IUnknown {
    // In 0.01 mm.
    virtual HRESULT GetPhysicalDimension(SIZE* size) = 0;
    // The whole picture's size and resolution, however many pixels were decoded.
    virtual HRESULT GetImageInfo(ImageInfo* info) = 0;
    // Draws the source part (0.01 mm from the top-left corner; null: the whole picture)
    // stretched into the destination, blended by the picture's own alpha.
    virtual HRESULT Draw(HDC hdc, const RECT* dstRect, const RECT* srcRect) = 0;
    // The pixels the image holds: the picture's own size, or fewer when it was decoded
    // reduced (see CreateImageFromBufferAtSize).
    virtual HRESULT GetDecodedSize(SIZE* size) = 0;
};

struct IBitmapImage : IUnknown {
    virtual HRESULT GetSize(SIZE* size) = 0;
    virtual HRESULT GetPixelFormatID(PixelFormatID* format) = 0;
};

struct IBasicBitmapOps : IUnknown {
    // Turns by a multiple of 90 degrees, clockwise.
    virtual HRESULT Rotate(FLOAT angle, InterpolationHint hint, IBitmapImage** out) = 0;
};

struct IImagingFactory : IUnknown {
    // A device path.
    virtual HRESULT CreateImageFromFile(const WCHAR* filename, IImage** image) = 0;
    // The bytes are read before this returns; with BufferDisposalFlagNone the caller
    // keeps owning them.
    virtual HRESULT CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                          IImage** image) = 0;
    // Size 0 x 0 keeps the picture's own size.
    virtual HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormatID format,
                                          InterpolationHint hint, IBitmapImage** bitmap) = 0;

    // For pictures shown smaller than they are: as the two creations above, but a JPEG
    // is decoded reduced by the largest of 2, 4 and 8 that still leaves at least width
    // x height pixels (0 x 0: whole). Other formats are decoded whole.
    virtual HRESULT CreateImageFromFileAtSize(const WCHAR* filename, UINT width, UINT height, IImage** image) = 0;
    virtual HRESULT CreateImageFromBufferAtSize(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                                UINT width, UINT height, IImage** image) = 0;
    // The size of a picture that can be decoded reduced, from its header alone, so that
    // the size to ask for can be chosen first; a failure for formats always decoded
    // whole and for what is not a picture.
    virtual HRESULT GetReducibleSizeFromFile(const WCHAR* filename, SIZE* size) = 0;
    virtual HRESULT GetReducibleSizeFromBuffer(const void* buffer, UINT size, SIZE* pictureSize) = 0;
};
