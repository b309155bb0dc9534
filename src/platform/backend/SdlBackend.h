#pragma once
// The SDL backend: a real window showing the device screen, scaled to fit with its
// aspect kept; the mouse is the pen, the keyboard gives device keys (README: "Keys in a
// window"), typed text goes to the focused control, the window's focus is the program's
// foreground, and its title is the main window's caption. Time is real.

#include <string>

#include "platform/backend/Script.h"
#include "platform/win/InputRouter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlBackend : public InputSource {
public:
    static SdlBackend& Instance();

    // Opens the window; false with the reason when there is no usable display.
    bool Open(std::string* why);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    ScriptPlayer& Player() { return player_; }

    void Poll() override;
    void WaitIdle(DWORD timeoutMs) override;
    void RaiseWindow() override;
    void Minimize() override;

    // Shows what changed on the device screen.
    void Present();
    // The host key's device key, 0 when it has none.
    static UINT MapKey(int sdlKeycode, int sdlModifiers = 0);
    SDL_Window* Window() const { return window_; }

private:
    void Handle(const SDL_Event& event);
    void PumpEvents();
    void UpdateTitle();
    bool MakeTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    unsigned generation_ = 0;
    bool redraw_ = true;
    std::string title_;
    uint64_t lastPump_ = 0;
    ScriptPlayer player_;
    bool hadScript_ = false;
    int endRounds_ = 0;
};
