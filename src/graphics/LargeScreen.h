#pragma once
// Which set of built-in pictures and default frame counts suits the screen.

// True when the longer side of the screen is at least 640 pixels.
bool IsLargeScreen();
