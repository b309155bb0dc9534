#pragma once
// The three kinds of UI style, as the settings file stores them.

enum UIStyleType { kUIStyleSkinFile = 0, kUIStyleClassic = 1, kUIStyleModern = 2 };
