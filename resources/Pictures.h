#pragma once
// The built-in pictures of the UI styles: "GIF" resources by id (large-screen ids, and
// the small-screen ones at id + 100), drawn by the art generator at build time and
// registered with the platform at start-up.

#include <cstddef>

struct ResourceEntry;

void RegisterPictureResources();
// The table that start-up registers.
const ResourceEntry* BuiltInPictures(size_t* count);
