// The page-turn sound: a soft paper rustle made of filtered noise. A first swish with a
// fast attack as the page lifts, a smaller one as it lands, a grainy texture for the
// paper, and a gentle level so that it never startles.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/ProgramFiles.h"

namespace art {

namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 0.30;
constexpr double kPeak = 0.30;  // of full scale
constexpr double kPi = 3.14159265358979;

// A fixed seed: every build makes the same sound.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

// A band-pass filter whose centre can move from sample to sample.
class BandPass {
public:
    double Step(double x, double centre, double q) {
        double w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        double y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A swish: rising over attack seconds from start, then dying away.
double Swish(double t, double start, double attack, double decay) {
    if (t < start) return 0;
    double d = t - start;
    return d < attack ? d / attack : std::exp(-(d - attack) / decay);
}

void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MakePageSound() {
    const int n = static_cast<int>(kRate * kSeconds);
    Noise noise;
    BandPass low, high;
    std::vector<double> s(static_cast<size_t>(n));
    double grain = 1, grainTarget = 1;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        if (i % 40 == 0) grainTarget = 0.45 + 0.55 * std::fabs(noise.Next());
        grain += (grainTarget - grain) * 0.08;
        double x = noise.Next();
        // The page's sweep lifts the rustle from a duller to a brighter band.
        double sweep = 1800 + 2600 * std::min(1.0, t / 0.12);
        double band = 0.7 * low.Step(x, sweep, 0.8) + 0.45 * high.Step(x, 6200, 1.2);
        double envelope = Swish(t, 0.0, 0.008, 0.055) + 0.55 * Swish(t, 0.105, 0.012, 0.045);
        s[static_cast<size_t>(i)] = band * envelope * grain;
    }
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    const int fade = kRate / 100;
    std::string pcm;
    for (int i = 0; i < n; ++i) {
        double v = s[static_cast<size_t>(i)] / peak * kPeak;
        if (i >= n - fade) v *= double(n - 1 - i) / fade;
        PutLe(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
    }
    std::string wav = "RIFF";
    PutLe(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, kRate, 4);
    PutLe(wav, kRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, static_cast<uint32_t>(pcm.size()), 4);
    return wav + pcm;
}

}  // namespace art
