#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/win/Clock.h"
#include "platform/win/InputRouter.h"

namespace {

bool ReadScript(std::vector<ScriptStep>* steps, int* exitStatus) {
    const char* path = std::getenv("QUILLMERE_SCRIPT");
    if (!path || !*path) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quillmere: cannot read the script %s\n", path);
        *exitStatus = 2;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseScript(text.str(), steps, &error)) {
        std::fprintf(stderr, "quillmere: %s: %s\n", path, error.c_str());
        *exitStatus = 2;
        return false;
    }
    return true;
}

bool DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

bool StartBackend(int* exitStatus) {
    std::vector<ScriptStep> steps;
    if (!ReadScript(&steps, exitStatus)) return false;
    const char* choice = std::getenv("QUILLMERE_BACKEND");
    std::string backend = choice && *choice ? choice : (DisplayNamed() ? "sdl" : "headless");
    if (backend != "sdl" && backend != "headless") {
        std::fprintf(stderr, "quillmere: QUILLMERE_BACKEND=%s is neither sdl nor headless\n", backend.c_str());
        *exitStatus = 1;
        return false;
    }
    if (backend == "sdl") {
        std::string why;
        if (SdlBackend::Instance().Open(&why)) {
            SdlBackend::Instance().Player().Append(std::move(steps));
            PlatformClock::UseVirtualTime(false);
            SetInputSource(&SdlBackend::Instance());
            return true;
        }
        if (choice && *choice) {
            std::fprintf(stderr, "quillmere: cannot open a window: %s\n", why.c_str());
            *exitStatus = 1;
            return false;
        }
        std::fprintf(stderr, "quillmere: no display (%s); running headless\n", why.c_str());
    }
    HeadlessBackend::Instance().Player().Append(std::move(steps));
    PlatformClock::UseVirtualTime(true);
    SetInputSource(&HeadlessBackend::Instance());
    return true;
}

void StopBackend() {
    SetInputSource(nullptr);
    SdlBackend::Instance().Close();
}
