#pragma once
// The script's frame recording ("frames DIR" ... "frames off"): while it is on, every
// frame presented to the screen is saved as DIR/00001.png, DIR/00002.png, ... A frame is
// what the screen shows when the program sleeps (an animation draws a frame and sleeps)
// or waits for input, whenever it differs from the last frame saved; the screen as it is
// when the recording starts is the first.

#include <string>

namespace FrameRecording {

// Starts recording into the folder (made when missing); false when it cannot be made.
// A recording already on goes on in the new folder, numbered from 1 again.
bool Start(const std::string& folder);
void Stop();
bool IsOn();
// The screen is presented: saved when it changed since the last frame.
void Present();
// Frames saved since the recording started.
int FrameCount();

}  // namespace FrameRecording
