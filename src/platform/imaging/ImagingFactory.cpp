// The imaging factory and its image objects over decoded pictures.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Picture.h"

// Answers COM-style requests for pictures: CoCreateInstance makes a Factory, the Factory decodes a
// file or buffer into a Picture, and an ImageObject wraps that Picture so callers can measure,
// draw or turn it. ImageObjects hold their Picture by shared pointer, so a bitmap made at the
// decoded size shares pixels, while scaling and turning build a new Picture. DrawPicture does the
// blitting both for a caller's DC and for Scaled. COM must be initialised before a factory can be
// made, and each object handed out carries one reference that its receiver must release.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID CLSID_ImagingFactory = {0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const IID IID_IImagingFactory = {0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const IID IID_IImage = {0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const IID IID_IBitmapImage = {0x327ABDAA, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const IID IID_IBasicBitmapOps = {0x327ABDAF, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define PixelFormat32bppRGB 0x00022009

namespace imaging {

namespace {

// Asked of an image to find our own object behind it.
const IID kImplementation = {0x51A1B7E0, 0x4C2E, 0x4F1B, {0x9A, 0x51, 0x7E, 0x2C, 0x11, 0x0D, 0x5B, 0x3A}};

// Files larger than this are not pictures this program can show.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
// Enough of a file for the header of nearly every picture.
constexpr size_t kHeaderBytes = size_t(64) << 10;

// Part means the limit cut the file short, although the bytes up to it were read.
enum class FileRead { Failed, Part, Whole };

// The file's first `limit` bytes (all of them when it is shorter); a file larger than
// the limit for whole files reads as a failure.
FileRead ReadFileBytes(const WCHAR* filename, size_t limit, std::vector<uint8_t>* bytes) {
    // Opening at the end lets tellg give the length; the read position has to go back to the start
    // before reading.
    std::ifstream in(DevicePathToHost(filename), std::ios::binary | std::ios::ate);
    if (!in) return FileRead::Failed;
    std::streamoff length = in.tellg();
    // An empty file and tellg's -1 both fail here. The whole-file maximum applies whatever the
    // limit, so a header read refuses the same oversized files as a full read.
    if (length <= 0 || static_cast<uint64_t>(length) > kMaxFileBytes) return FileRead::Failed;
    size_t wanted = std::min(static_cast<size_t>(length), limit);
    bytes->resize(wanted);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(wanted))) return FileRead::Failed;
    return wanted == static_cast<size_t>(length) ? FileRead::Whole : FileRead::Part;
}

// The clamp comes before the cast because a large UINT would turn negative as an int, and two
// negative sides would count as Whole(). For example 4294967295 becomes 32768, while 0 x 0 stays
// as it is and asks for a full decode.
DecodeSize Least(UINT width, UINT height) {
    auto side = [](UINT v) { return static_cast<int>(std::min<UINT>(v, kMaxSide)); };
    return DecodeSize{side(width), side(height)};
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

// Draws part of a picture (pixels) stretched into a DC rectangle, blended by its alpha.
bool DrawPicture(const Picture& picture, HDC hdc, const RECT& dst, const RECT& src) {
    int dw = dst.right - dst.left, dh = dst.bottom - dst.top, sw = src.right - src.left, sh = src.bottom - src.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return false;
    HGDIOBJ old = SelectObject(mem, picture.Bitmap());
    // The stretch mode belongs to the caller's DC, so it is remembered here and put back after the
    // blit. It is only replaced when the sizes differ and the caller's mode ranks below HALFTONE.
    int mode = GetStretchBltMode(hdc);
    bool scaled = dw != sw || dh != sh;
    if (scaled && mode < HALFTONE) SetStretchBltMode(hdc, BILINEAR);
    BOOL ok;
    if (picture.hasAlpha) {
        // A constant alpha of 255 leaves the per-pixel alpha in sole control. AC_SRC_ALPHA expects
        // premultiplied colours, which is how a Picture stores them.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ok = AlphaBlend(hdc, dst.left, dst.top, dw, dh, mem, src.left, src.top, sw, sh, blend);
    } else {
        ok = StretchBlt(hdc, dst.left, dst.top, dw, dh, mem, src.left, src.top, sw, sh, SRCCOPY);
    }
    if (scaled && mode < HALFTONE) SetStretchBltMode(hdc, mode);
    // The bitmap must leave the DC before the DC is deleted; it still belongs to the Picture.
    SelectObject(mem, old);
    DeleteDC(mem);
    return ok != FALSE;
}

// Stretches all decoded pixels into a new Picture. Create sets the new whole size to width x
// height, so the result no longer reports the source's original size, though it keeps the source's
// resolution.
std::shared_ptr<Picture> Scaled(const Picture& source, int width, int height) {
    std::shared_ptr<Picture> out = Picture::Create(width, height);
    if (!out) return nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, out->Bitmap());
    SetStretchBltMode(mem, BILINEAR);
    bool ok = DrawPicture(source, mem, RECT{0, 0, width, height}, RECT{0, 0, source.Width(), source.Height()});
    SelectObject(mem, old);
    DeleteDC(mem);
    if (!ok) return nullptr;
    out->dpiX = source.dpiX;
    out->dpiY = source.dpiY;
    out->format = SourceFormat::MemoryBitmap;
    if (source.hasAlpha) {
        out->hasAlpha = true;
    } else {
        // A plain StretchBlt does not promise a useful alpha byte, so opaque pixels get theirs set
        // here: 0x00123456 becomes 0xFF123456.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out->Row(y)[x] |= 0xFF000000u;
    }
    return out;
}

// The codec's objects: made with one reference, deleted when the last one is released.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    // This one override serves every interface base, so references taken through different
    // interface pointers share a single count.
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count is copied because references_ cannot be read once the object has deleted
        // itself.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Virtual so that deleting from Release also destroys the derived members, and protected so
    // that outside code has to go through Release.
    virtual ~ComObject() = default;

private:
    // The first reference belongs to whoever called new, so a new object can be handed to a caller
    // without AddRef.
    ULONG references_ = 1;
};

class ImageObject final : public ComObject<IImage, IBitmapImage, IBasicBitmapOps> {
public:
    // The bitmap flag decides whether QueryInterface admits to the two bitmap interfaces; images
    // straight from a decoder pass false.
    ImageObject(std::shared_ptr<Picture> picture, bool bitmap) : picture_(std::move(picture)), bitmap_(bitmap) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered through the IImage base each time, because COM compares IUnknown
        // pointers for identity and this object has three such bases. The kImplementation branch
        // stores a plain ImageObject pointer, which CreateBitmapFromImage reads back as that type.
        if (iid == IID_IUnknown || iid == IID_IImage) *out = static_cast<IImage*>(this);
        else if (bitmap_ && iid == IID_IBitmapImage) *out = static_cast<IBitmapImage*>(this);
        else if (bitmap_ && iid == IID_IBasicBitmapOps) *out = static_cast<IBasicBitmapOps*>(this);
        else if (iid == kImplementation) *out = this;
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    HRESULT GetPhysicalDimension(SIZE* size) override {
        if (!size) return E_POINTER;
        *size = Physical();
        return S_OK;
    }

    HRESULT GetImageInfo(ImageInfo* info) override {
        if (!info) return E_POINTER;
        *info = ImageInfo{};
        info->PixelFormat = picture_->hasAlpha ? PixelFormat32bppPARGB : PixelFormat32bppRGB;
        // This is the picture's own size, not the decoded one: a 4000 x 3000 JPEG reduced by 8 to
        // 500 x 375 still reports 4000 x 3000.
        info->Width = static_cast<UINT>(picture_->wholeWidth);
        info->Height = static_cast<UINT>(picture_->wholeHeight);
        info->TileWidth = info->Width;
        info->TileHeight = 1;
        info->Xdpi = picture_->dpiX;
        info->Ydpi = picture_->dpiY;
        info->Flags = picture_->hasAlpha ? ImageFlagsHasAlpha : 0;
        return S_OK;
    }

    HRESULT Draw(HDC hdc, const RECT* dstRect, const RECT* srcRect) override {
        if (!dstRect) return E_POINTER;
        RECT src{0, 0, picture_->Width(), picture_->Height()};
        if (srcRect) {
            // Physical units back to decoded pixels, to the nearest pixel (callers map
            // pixels to physical units by truncation).
            SIZE phys = Physical();
            // Physical never returns a side below 1, so the division is sound. At 96 dpi a
            // 100-pixel side spans 2646 units; pixel 10 truncates to unit 264, and 264 * 100 /
            // 2646 = 9.98 rounds back to 10.
            double kx = double(picture_->Width()) / phys.cx, ky = double(picture_->Height()) / phys.cy;
            src = RECT{Round(srcRect->left * kx), Round(srcRect->top * ky), Round(srcRect->right * kx),
                       Round(srcRect->bottom * ky)};
        }
        // Tested after the mapping, since a thin source rectangle can round to nothing: in that
        // example units 0 to 5 both become pixel 0.
        if (src.right <= src.left || src.bottom <= src.top || dstRect->right <= dstRect->left ||
            dstRect->bottom <= dstRect->top)
            return E_INVALIDARG;
        return DrawPicture(*picture_, hdc, *dstRect, src) ? S_OK : E_FAIL;
    }

    // Gives the pixels held in memory, which are fewer than GetImageInfo reports when a JPEG was
    // decoded reduced.
    HRESULT GetDecodedSize(SIZE* size) override {
        if (!size) return E_POINTER;
        *size = SIZE{picture_->Width(), picture_->Height()};
        return S_OK;
    }

    HRESULT GetSize(SIZE* size) override { return GetDecodedSize(size); }

    // Opaque pixels carry alpha 255, so the premultiplied format describes them too, even where
    // GetImageInfo reports the RGB format.
    HRESULT GetPixelFormatID(PixelFormatID* format) override {
        if (!format) return E_POINTER;
        *format = PixelFormat32bppPARGB;
        return S_OK;
    }

    HRESULT Rotate(FLOAT angle, InterpolationHint, IBitmapImage** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // fmod keeps the sign, so -90 gives -1 turn and becomes 3 below, while 450 gives 1.
        double turns = std::fmod(static_cast<double>(angle), 360.0) / 90.0;
        if (turns < 0) turns += 4;
        double whole = std::round(turns);
        if (std::fabs(turns - whole) > 1e-4) return E_INVALIDARG;  // quarter turns only
        // The remainder catches angles just under a full circle: 359.999 rounds to 4 turns, which
        // means 0.
        std::shared_ptr<Picture> turned = picture_->Turned(static_cast<int>(whole) % 4);
        if (!turned) return E_OUTOFMEMORY;
        *out = new ImageObject(std::move(turned), true);
        return S_OK;
    }

    const std::shared_ptr<Picture>& picture() const { return picture_; }

private:

    // In 0.01 mm; resolutions a file may claim are held to a sane range. Above 1000 per
    // inch a pixel would span fewer than 2.54 units, and a pixel rectangle mapped to
    // physical units by truncation would no longer map back to the same pixels.
    SIZE Physical() const {
        // The whole size goes with the whole picture's resolution, so a reduced decode keeps its
        // physical size. 960 pixels at 96 dpi give 25400 units, or 254 mm.
        double dpiX = std::clamp(picture_->dpiX, 10.0, 1000.0), dpiY = std::clamp(picture_->dpiY, 10.0, 1000.0);
        return SIZE{std::max<LONG>(1, Round(picture_->wholeWidth * 2540.0 / dpiX)),
                    std::max<LONG>(1, Round(picture_->wholeHeight * 2540.0 / dpiY))};
    }

    std::shared_ptr<Picture> picture_;
    bool bitmap_;
};

// On a null picture the output is left alone, so callers must have cleared it first.
HRESULT Wrap(std::unique_ptr<Picture> picture, IImage** image) {
    if (!picture) return E_FAIL;
    *image = new ImageObject(std::move(picture), false);
    return S_OK;
}

class Factory final : public ComObject<IImagingFactory> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IImagingFactory) return E_NOINTERFACE;
        *out = static_cast<IImagingFactory*>(this);
        AddRef();
        return S_OK;
    }

    HRESULT CreateImageFromFile(const WCHAR* filename, IImage** image) override {
        return CreateImageFromFileAtSize(filename, 0, 0, image);
    }

    HRESULT CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag disposal, IImage** image) override {
        return CreateImageFromBufferAtSize(buffer, size, disposal, 0, 0, image);
    }

    HRESULT CreateImageFromFileAtSize(const WCHAR* filename, UINT width, UINT height, IImage** image) override {
        if (!filename || !image) return E_POINTER;
        *image = nullptr;
        std::vector<uint8_t> bytes;
        // The limit equals the largest accepted file, so a successful read here is a Whole one.
        if (ReadFileBytes(filename, kMaxFileBytes, &bytes) != FileRead::Whole) return E_FAIL;
        return Wrap(DecodePicture(bytes.data(), bytes.size(), Least(width, height)), image);
    }

    HRESULT CreateImageFromBufferAtSize(const void* buffer, UINT size, BufferDisposalFlag disposal, UINT width,
                                        UINT height, IImage** image) override {
        if (!image) return E_POINTER;
        *image = nullptr;
        if (!buffer || size == 0) return E_INVALIDARG;
        // The buffer stays the caller's to free, so a request for any other disposal is refused.
        if (disposal != BufferDisposalFlagNone) return E_NOTIMPL;
        return Wrap(DecodePicture(static_cast<const uint8_t*>(buffer), size, Least(width, height)), image);
    }

    HRESULT GetReducibleSizeFromFile(const WCHAR* filename, SIZE* size) override {
        if (!filename || !size) return E_POINTER;
        // A header is near the front; only one behind large metadata needs the whole file.
        std::vector<uint8_t> bytes;
        FileRead read = ReadFileBytes(filename, kHeaderBytes, &bytes);
        // Checking the signature first spares a large file that is no JPEG from being read in
        // full.
        if (read == FileRead::Failed || !HasJpegSignature(bytes.data(), bytes.size())) return E_FAIL;
        if (SUCCEEDED(GetReducibleSizeFromBuffer(bytes.data(), static_cast<UINT>(bytes.size()), size))) return S_OK;
        // A second attempt only makes sense when the first read was cut short; after a Whole read
        // the header itself is at fault.
        if (read == FileRead::Whole || ReadFileBytes(filename, kMaxFileBytes, &bytes) != FileRead::Whole) return E_FAIL;
        return GetReducibleSizeFromBuffer(bytes.data(), static_cast<UINT>(bytes.size()), size);
    }

    HRESULT GetReducibleSizeFromBuffer(const void* buffer, UINT size, SIZE* pictureSize) override {
        if (!pictureSize) return E_POINTER;
        if (!buffer || size == 0) return E_INVALIDARG;
        int width = 0, height = 0;
        if (!ReadJpegSize(static_cast<const uint8_t*>(buffer), size, &width, &height)) return E_FAIL;
        *pictureSize = SIZE{width, height};
        return S_OK;
    }

    HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormatID, InterpolationHint,
                                  IBitmapImage** bitmap) override {
        if (!image || !bitmap) return E_POINTER;
        *bitmap = nullptr;
        ImageObject* source = nullptr;
        // Only an ImageObject is expected to know this private identifier; an image that does not
        // answer it is refused.
        if (FAILED(image->QueryInterface(kImplementation, reinterpret_cast<void**>(&source)))) return E_INVALIDARG;
        // The share is taken before Release, so the pixels survive even if that drops the last
        // reference to the source.
        std::shared_ptr<Picture> picture = source->picture();
        source->Release();
        // Both sides zero ask for the picture's own size; a single zero is an error.
        if (width == 0 && height == 0) {
            width = static_cast<UINT>(picture->wholeWidth);
            height = static_cast<UINT>(picture->wholeHeight);
        }
        if (width == 0 || height == 0) return E_INVALIDARG;
        // The comparison uses the decoded size, so an image reduced to 500 x 375 is stretched when
        // its whole 4000 x 3000 is wanted. A width too large for int turns negative in the cast
        // and Create refuses it.
        if (width != UINT(picture->Width()) || height != UINT(picture->Height())) {
            picture = Scaled(*picture, static_cast<int>(width), static_cast<int>(height));
            if (!picture) return E_OUTOFMEMORY;
        }
        // Pictures are never changed once decoded, so a same-size bitmap shares its pixels.
        *bitmap = new ImageObject(std::move(picture), true);
        return S_OK;
    }

};

}  // namespace

}  // namespace imaging

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (clsid != CLSID_ImagingFactory) return REGDB_E_CLASSNOTREG;
    // Tested after the class, so an unknown class reports REGDB_E_CLASSNOTREG even without COM
    // initialised.
    if (!IsComInitialized()) return CO_E_NOTINITIALIZED;
    auto* factory = new imaging::Factory();
    HRESULT hr = factory->QueryInterface(iid, out);
    // Drops the reference from construction. After a successful query the caller's reference
    // remains; after a failed one the factory deletes itself here.
    factory->Release();
    return hr;
}
