#include "resources/Pictures.h"

#include "platform/win/Resource.h"

// The table the art generator writes at build time.
extern const ResourceEntry kBuiltInPictures[];
extern const size_t kBuiltInPictureCount;

const ResourceEntry* BuiltInPictures(size_t* count) {
    *count = kBuiltInPictureCount;
    return kBuiltInPictures;
}

void RegisterPictureResources() { RegisterResources(kBuiltInPictures, kBuiltInPictureCount); }
