#include "resources/Pictures.h"

#include <array>

#include "platform/win/Resource.h"

namespace {

// The pictures arrive with the UI styles; until then the table is empty and every
// lookup finds nothing, which the picture object treats as a missing resource.
const std::array<ResourceEntry, 0> kPictures{};

}  // namespace

void RegisterPictureResources() { RegisterResources(kPictures.data(), kPictures.size()); }
