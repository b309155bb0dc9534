/*
 * Exercises PlaySoundW with WAV images built in memory. Without real time the requests are only
 * recorded, so the tests read them back from DeviceLog; inside an AudibleRun they go to the audio
 * device of the named SDL driver. The remaining cases cover images that must be refused and a
 * driver that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/DeviceLog.h"
#include "platform/device/Sound.h"
#include "platform/win/Clock.h"
#include "platform/win/ScopedRealTime.h"
#include "support/ScopedEnv.h"

namespace {

// A WAV image of n silent 16-bit mono samples at 8 kHz.
std::vector<uint8_t> Wav(uint32_t samples) {
    std::vector<uint8_t> w;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 80 samples give 36 + 160 = 196, while the
    // whole image is 204 bytes.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    // The 16-byte format chunk follows: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. The byte rate must stay the sample rate times the
    // frame size.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    w.resize(w.size() + samples * 2, 0);
    return w;
}

// Only the pointer's type changes, so the vector must outlive the use of the result and must not
// be resized meanwhile.
LPCWSTR AsSound(const std::vector<uint8_t>& bytes) { return reinterpret_cast<LPCWSTR>(bytes.data()); }

TEST(Sound, HeadlessRunsRecordEachRequest) {
    // The log is shared by the whole process; entries from earlier tests would upset the count of
    // three.
    DeviceLog::Clear();
    std::vector<uint8_t> wav = Wav(80);
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_PURGE));
    auto entries = DeviceLog::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].call, "PlaySoundW");
    // 0x5 is SND_ASYNC (1) with SND_MEMORY (4); the byte count is that of the whole image, header
    // included.
    EXPECT_EQ(entries[0].arguments, "flags=0x5 bytes=" + std::to_string(wav.size()));
    EXPECT_EQ(entries[1].arguments, "flags=0x0 bytes=0");
}

TEST(Sound, OnlyWavImagesInMemoryPlay) {
    std::vector<uint8_t> junk(64, 'x');
    EXPECT_FALSE(PlaySoundW(AsSound(junk), nullptr, SND_MEMORY | SND_ASYNC));
    std::vector<uint8_t> wav = Wav(10);
    EXPECT_FALSE(PlaySoundW(AsSound(wav), nullptr, SND_ASYNC));  // a name, not an image: no files
    // Bytes 4 to 7 hold the RIFF size, low byte first, which now reads 0x7F7F7FFF.
    wav[4] = 0xFF;
    wav[5] = wav[6] = wav[7] = 0x7F;  // claims far more than a page sound
    EXPECT_FALSE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    std::vector<uint8_t> broken = Wav(10);
    broken[12] = 'z';  // no "fmt " chunk
    EXPECT_FALSE(PlaySoundW(AsSound(broken), nullptr, SND_MEMORY | SND_ASYNC));
}

// A run in real time, with the audio driver given; the device is let go at its end.
class AudibleRun {
public:
    explicit AudibleRun(const char* driver) : driver_("SDL_AUDIODRIVER", driver) {}
    ~AudibleRun() { CloseSoundDevice(); }
    AudibleRun(const AudibleRun&) = delete;
    AudibleRun& operator=(const AudibleRun&) = delete;

private:
    // The destructor's body runs before the members go, so the device is closed while the driver
    // setting and real time still hold.
    qmtest::ScopedEnv driver_;
    qmtest::ScopedRealTime realTime_;
};

TEST(Sound, RealTimeRunsPlayThroughTheAudioDevice) {
    AudibleRun run("dummy");
    // At 8000 samples a second these last 0.1 and 0.05 seconds, which keeps the waiting call
    // short.
    std::vector<uint8_t> wav = Wav(800), other = Wav(400);
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(AsSound(other), nullptr, SND_MEMORY | SND_ASYNC));  // cuts off the first
    EXPECT_TRUE(PlaySoundW(AsSound(other), nullptr, SND_MEMORY));               // waits for its end
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
}

TEST(Sound, WithoutAnAudioDeviceNothingIsHeardAndNothingFails) {
    AudibleRun run("no-such-driver");
    std::vector<uint8_t> wav = Wav(80);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no audio device"), std::string::npos);
    EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device"));  // said once
    CloseSoundDevice();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PlaySoundW(AsSound(wav), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no audio device"), std::string::npos)
        << "a device let go is tried again";
}

}  // namespace
