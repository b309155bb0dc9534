#include "resources/Pictures.h"

#include <cstddef>

#include "platform/win/Resource.h"

// The table the art generator writes at build time.
extern const ResourceEntry kBuiltInPictures[];
extern const size_t kBuiltInPictureCount;

void RegisterPictureResources() { RegisterResources(kBuiltInPictures, kBuiltInPictureCount); }
