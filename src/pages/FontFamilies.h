#pragma once
// The font families the font pages offer: every family of the system, with the fonts of
// the program's "\Fonts" folder once they are added for the run, less the families for
// vertical text (named with a leading "@"). Names are matched as the text painter's
// font lookup matches them: ignoring the case of Latin letters.

#include <deque>
#include <string>

// The families in the order the system lists them.
void ListFontFamilies(std::deque<std::u16string>& out);
// The position of face among names (the last one when it is there more than once), or -1.
int FindFontFamily(const std::deque<std::u16string>& names, const std::u16string& face);
