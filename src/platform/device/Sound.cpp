/*
 * Plays WAV images from memory through a single SDL queue device. PlaySoundW logs the request,
 * checks and decodes the image into Samples and hands them to the one Player, which keeps its
 * device open between sounds and reopens it only when the format changes. Under virtual time the
 * same checks run, but PlaySoundW leaves Player alone. A failure to open the device is remembered
 * until CloseSoundDevice.
 */
#include "platform/device/Sound.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/device/DeviceLog.h"
#include "platform/win/Clock.h"

namespace {

// Sounds larger than this are not page sounds; they are refused.
constexpr uint32_t kMaxWavBytes = 64u << 20;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The size of a WAV image from its RIFF header; 0 when it is none.
size_t WavSize(const void* sound) {
    const uint8_t* p = static_cast<const uint8_t*>(sound);
    // No length comes with the pointer, so the caller must provide at least twelve readable bytes,
    // and after that as many as the header states.
    if (SDL_memcmp(p, "RIFF", 4) != 0 || SDL_memcmp(p + 8, "WAVE", 4) != 0) return 0;
    uint32_t body = Le32(p + 4);
    if (body < 4 || body > kMaxWavBytes) return 0;
    // The size field does not count the eight bytes before the body, so a field of 36 means an
    // image of 44 bytes.
    return size_t(body) + 8;
}

struct Samples {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~Samples() {
        if (data) SDL_FreeWAV(data);
    }
};

bool Load(const void* wav, size_t size, Samples* out) {
    SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
    // The 1 makes SDL close rw itself, also when decoding fails.
    return rw && SDL_LoadWAV_RW(rw, 1, &out->spec, &out->data, &out->length);
}

class Player {
public:
    static Player& Instance() {
        // Never deleted, so no destructor of it can call SDL while the process exits.
        static Player* player = new Player();
        return *player;
    }

    void Stop() {
        if (device_) SDL_ClearQueuedAudio(device_);
    }

    void Close() {
        // The device is closed before the subsystem it belongs to.
        if (device_) SDL_CloseAudioDevice(device_);
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
        spec_ = SDL_AudioSpec{};
        failed_ = false;
    }

    void Play(const Samples& s, bool wait) {
        if (!Open(s.spec)) return;
        SDL_ClearQueuedAudio(device_);
        // SDL copies the samples into its queue, so the caller may free them once Play returns.
        SDL_QueueAudio(device_, s.data, s.length);
        // SDL opens a device paused; without this the queue would not be played.
        SDL_PauseAudioDevice(device_, 0);
        if (!wait) return;
        Uint32 deadline = SDL_GetTicks() + Milliseconds(s) + 1000;
        while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_TICKS_PASSED(deadline, SDL_GetTicks()) == SDL_FALSE)
            SDL_Delay(5);
    }

private:
    // Example: 16-bit stereo has frames of 4 bytes, so 176400 bytes at 44100 Hz give 176400 * 1000
    // / 4 / 44100 = 1000. The product is taken in 64 bits because length * 1000 can overflow 32,
    // and an unset format gives 0.
    static Uint32 Milliseconds(const Samples& s) {
        Uint32 frame = SDL_AUDIO_BITSIZE(s.spec.format) / 8 * s.spec.channels;
        return frame && s.spec.freq ? Uint32(uint64_t(s.length) * 1000 / frame / s.spec.freq) : 0;
    }

    bool Open(const SDL_AudioSpec& want) {
        if (device_ && want.freq == spec_.freq && want.format == spec_.format && want.channels == spec_.channels)
            return true;
        if (device_) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        // After a failure later sounds are dropped here at once, in whatever format, instead of
        // trying the device each time.
        if (failed_) return false;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed();
        // With no changes allowed (the last 0), SDL converts to what the hardware takes, so want
        // is the true format of the queue and can be kept in spec_.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) return Failed();
        spec_ = want;
        return true;
    }

    bool Failed() {
        if (!failed_) std::fprintf(stderr, "quillmere: no audio device (%s); sounds are not played\n", SDL_GetError());
        failed_ = true;
        return false;
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool failed_ = false;
};

}  // namespace

void CloseSoundDevice() { Player::Instance().Close(); }

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    bool stop = !sound || (flags & SND_PURGE);
    size_t size = !stop && (flags & SND_MEMORY) ? WavSize(sound) : 0;
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, "flags=0x%x bytes=%zu", static_cast<unsigned>(flags), size);
    DeviceLog::Record("PlaySoundW", arguments);
    // Headless runs keep virtual time: nothing is heard, the request is only recorded.
    bool audible = !PlatformClock::IsVirtual();
    if (stop) {
        if (audible) Player::Instance().Stop();
        return TRUE;
    }
    Samples samples;
    // Decoding comes before the audible test, so a damaged image gives FALSE in headless runs too.
    if (!size || !Load(sound, size, &samples)) return FALSE;
    if (audible) Player::Instance().Play(samples, !(flags & SND_ASYNC));
    return TRUE;
}
