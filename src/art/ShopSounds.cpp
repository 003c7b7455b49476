#include "art/ShopSounds.h"

#include "art/MatchSynth.h"

#include <cmath>
#include <vector>

namespace kd::art {

AudioClipPtr makeCoinsClip() {
    using namespace synth;
    constexpr float kSeconds = 0.6f;
    // Each coin: when it lands, its ring, and how loud; two inharmonic partials make it read as metal.
    struct Coin {
        float at, hz, gain;
    };
    constexpr Coin kCoins[] = {{0.0f, 2093.0f, 1.0f}, {0.09f, 2637.0f, 0.8f}, {0.2f, 3136.0f, 0.9f}};
    std::vector<float> samples(static_cast<std::size_t>(samplesFor(kSeconds)), 0.0f);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        float s = 0.0f;
        for (const Coin& c : kCoins) {
            const float u = t - c.at;
            if (u < 0.0f) continue;
            const float ring = std::sin(kTwoPi * c.hz * u) + 0.45f * std::sin(kTwoPi * c.hz * 2.76f * u);
            s += c.gain * hit(u, 0.002f, 0.09f) * ring;
        }
        samples[i] = s;
    }
    return finishClip("coins", std::move(samples), 0.001f, 0.05f);
}

} // namespace kd::art
