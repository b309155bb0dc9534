#pragma once
// The built-in pictures of the UI styles: "GIF" resources by id (large-screen ids, and
// the small-screen ones at id + 100), registered with the platform at start-up.

void RegisterPictureResources();
