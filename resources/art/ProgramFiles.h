#pragma once
// The program's data files made by the generator: the main menu's banner (an animated
// GIF) and the page-turn sound (a WAV file).

#include <string>

namespace art {

std::string MakeBanner();
std::string MakePageSound();

}  // namespace art
