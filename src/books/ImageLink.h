#pragma once
// A picture referenced from a book's text: its source as written, its size as the
// page asks for it and, once loaded, its encoded bytes. Copies share the bytes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/win/WinTypes.h"

struct ImageLink {
    ImageLink() = default;
    ImageLink(const std::string& source_, uint32_t displayWidth_, uint32_t displayHeight_)
        : source(source_), displayWidth(displayWidth_), displayHeight(displayHeight_) {}

    // Replaces the bytes (the old ones go with their last holder).
    void SetData(BYTE* bytes, uint32_t size);
    const BYTE* Data() const { return data.get(); }
    // The display size of the natural size shrunk, never enlarged, into the box with
    // the aspect ratio kept; 0 and nothing set while the natural size is unknown.
    int FitInto(uint32_t maxWidth, uint32_t maxHeight);

    std::string source;  // the "src" value
    uint32_t naturalWidth = 0;  // 0 until the picture is decoded
    uint32_t naturalHeight = 0;
    uint32_t displayWidth = 0;  // the "width" and "height" attributes, 0 without them
    uint32_t displayHeight = 0;
    // Shared rather than owned by one copy, so that a copy never frees what another
    // still shows.
    std::shared_ptr<BYTE[]> data;
    uint32_t dataSize = 0;
};

// The pictures of a page by source, each source once. Elements never move, so links
// may point at them.
typedef std::map<std::string, ImageLink> ImageMap;
