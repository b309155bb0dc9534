/*
 * Turns the environment into a running input source: the script is parsed first, then a backend is
 * picked by name from a table, and its start function takes over the steps, sets the clock mode
 * and registers the backend for input. A failure prints a line on standard error and sets the exit
 * status, which is left untouched on success. Shutdown detaches the input source and closes SDL.
 */
#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/win/Clock.h"
#include "platform/win/InputRouter.h"

namespace {

bool ReadScript(std::vector<ScriptStep>* steps, int* exitStatus) {
    const char* path = std::getenv("QUILLMERE_SCRIPT");
    // No script is not a failure: the steps stay empty and the run goes on.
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

// Starts the backend with the run's script: it becomes the input source and sets the
// clock the program runs on. False, with the reason, when it cannot run here.
using StartFunction = bool (*)(std::vector<ScriptStep>* steps, std::string* why);

// Opens SDL before taking the steps, so a failed start leaves them whole for StartHeadless to
// play.
bool StartSdl(std::vector<ScriptStep>* steps, std::string* why) {
    SdlBackend& sdl = SdlBackend::Instance();
    if (!sdl.Open(why)) return false;
    sdl.Player().Append(std::move(*steps));
    PlatformClock::UseVirtualTime(false);
    SetInputSource(&sdl);
    return true;
}

bool StartHeadless(std::vector<ScriptStep>* steps, std::string*) {
    HeadlessBackend& headless = HeadlessBackend::Instance();
    headless.Player().Append(std::move(*steps));
    PlatformClock::UseVirtualTime(true);
    SetInputSource(&headless);
    return true;
}

struct BackendEntry {
    const char* name;
    StartFunction start;
};

// Names are matched exactly, case included, and BackendNames lists them in this order: "sdl,
// headless".
const BackendEntry kBackends[] = {
    {"sdl", StartSdl},
    {"headless", StartHeadless},
};

const BackendEntry* FindBackend(const std::string& name) {
    for (const BackendEntry& b : kBackends) {
        if (name == b.name) return &b;
    }
    return nullptr;
}

std::string BackendNames() {
    std::string names;
    for (const BackendEntry& b : kBackends) names += std::string(names.empty() ? "" : ", ") + b.name;
    return names;
}

}  // namespace

bool StartBackend(int* exitStatus) {
    std::vector<ScriptStep> steps;
    if (!ReadScript(&steps, exitStatus)) return false;
    const char* choice = std::getenv("QUILLMERE_BACKEND");
    bool chosen = choice && *choice;
    // Without a chosen name this gives one of the two in the table, so the lookup below can fail
    // just for a name from the environment.
    std::string name = chosen ? choice : (DisplayNamed() ? "sdl" : "headless");
    const BackendEntry* backend = FindBackend(name);
    if (!backend) {
        std::fprintf(stderr, "quillmere: QUILLMERE_BACKEND=%s is none of %s\n", name.c_str(), BackendNames().c_str());
        *exitStatus = 1;
        return false;
    }
    std::string why;
    if (backend->start(&steps, &why)) return true;
    if (chosen) {
        std::fprintf(stderr, "quillmere: the %s backend cannot start: %s\n", name.c_str(), why.c_str());
        *exitStatus = 1;
        return false;
    }
    std::fprintf(stderr, "quillmere: no display (%s); running headless\n", why.c_str());
    return StartHeadless(&steps, &why);
}

void StopBackend() {
    // Detached first, so input is no longer asked of a backend that is closing.
    SetInputSource(nullptr);
    SdlBackend::Instance().Close();
}
