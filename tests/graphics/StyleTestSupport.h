#pragma once
// Scopes for the UI style tests: a screen of a given size and a current style put
// back as it was.

#include <string>

#include "graphics/PictureBytes.h"
#include "graphics/UIStyle.h"
#include "platform/gdi/ScreenBuffer.h"

namespace qmtest {

class ScreenSize {
public:
    ScreenSize(int width, int height)
        : width_(ScreenBuffer::Instance().Width()), height_(ScreenBuffer::Instance().Height()) {
        ScreenBuffer::Instance().Resize(width, height);
    }
    ~ScreenSize() { ScreenBuffer::Instance().Resize(width_, height_); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int width_, height_;
};

// Leaves a fresh style of the type that was current (tests change the current one).
class CurrentStyleScope {
public:
    CurrentStyleScope() : type_(GetCurrentUIStyleType()), path_(GetCurrentUIStyle()->GetSkinFilePath()) {}
    ~CurrentStyleScope() {
        CreateUIStyle(type_ == kUIStyleClassic ? kUIStyleModern : kUIStyleClassic, nullptr);
        CreateUIStyle(type_, path_.c_str());
    }
    CurrentStyleScope(const CurrentStyleScope&) = delete;
    CurrentStyleScope& operator=(const CurrentStyleScope&) = delete;

private:
    int type_;
    std::u16string path_;
};

}  // namespace qmtest
