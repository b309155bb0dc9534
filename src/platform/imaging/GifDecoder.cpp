// GIF through giflib: the first frame on its logical screen, with its transparent
// colour as alpha; what the frame does not cover stays transparent. Records are read
// one by one (not slurped), so that sizes are checked before anything is allocated.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t n = std::min(static_cast<size_t>(std::max(length, 0)), r->size - r->offset);
    std::memcpy(out, r->data + r->offset, n);
    r->offset += n;
    return static_cast<int>(n);
}

// Reads an extension, noting the transparent index of a graphic control block.
bool ReadExtension(GifFileType* gif, int* transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) *transparent = (block[1] & 1) ? block[4] : -1;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

// The rows of the frame in the order the file stores them.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
    return order;
}

std::unique_ptr<Picture> ReadFirstFrame(GifFileType* gif) {
    int transparent = -1;
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) != GIF_OK) return nullptr;
        if (type == EXTENSION_RECORD_TYPE && !ReadExtension(gif, &transparent)) return nullptr;
    } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) return nullptr;
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || d.Width <= 0 || d.Height <= 0 || int64_t(d.Width) * d.Height > kMaxPixels)
        return nullptr;
    int width = gif->SWidth > 0 ? gif->SWidth : d.Width;
    int height = gif->SHeight > 0 ? gif->SHeight : d.Height;
    auto picture = Picture::Create(width, height);
    if (!picture) return nullptr;
    picture->format = SourceFormat::Gif;
    std::vector<GifPixelType> line(d.Width);
    for (int fy : RowOrder(d.Height, d.Interlace)) {
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return nullptr;
        int y = d.Top + fy;
        if (y < 0 || y >= height) continue;
        uint32_t* row = picture->Row(y);
        for (int fx = 0; fx < d.Width; ++fx) {
            int x = d.Left + fx, index = line[fx];
            if (x < 0 || x >= width || index == transparent) continue;
            const GifColorType& c = map->Colors[index < map->ColorCount ? index : 0];
            row[x] = 0xFF000000u | (uint32_t(c.Red) << 16) | (c.Green << 8) | c.Blue;
        }
    }
    picture->Premultiply();
    return picture;
}

}  // namespace

std::unique_ptr<Picture> DecodeGif(const uint8_t* data, size_t size) {
    Reader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    if (!gif) return nullptr;
    std::unique_ptr<Picture> picture = ReadFirstFrame(gif);
    DGifCloseFile(gif, &error);
    return picture;
}

}  // namespace imaging
