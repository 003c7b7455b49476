/*
 * Synthesises four short sound effects sample by sample. Each maker takes a silent buffer from
 * emptyClip, fills it with sines and, in all but the tick, seeded noise under decaying envelopes,
 * then passes it to finish for fading and scaling. Because finish sets the final peak, the gains
 * inside a maker only balance its layers against each other. Oscillator phase, noise and filters
 * are local to each call, so the makers can run in any order.
 */
#include "art/SoundArt.h"

#include "art/MatchSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace kd::art {

namespace {

using synth::kTwoPi;
constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);

using synth::BandPass;
using synth::Noise;
using synth::OnePole;

std::shared_ptr<AudioClip> emptyClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    // Rounded rather than truncated, so a product landing just under a whole number does not lose
    // a sample; 0.6 s gives 26460.
    clip->samples.assign(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
    return clip;
}

// Raised-cosine fades at both ends, then scales the clip so its loudest sample is `peak`.
AudioClipPtr finish(std::shared_ptr<AudioClip> clip, float fadeIn, float fadeOut, float peak) {
    auto& s = clip->samples;
    const auto ramp = [](std::size_t i, std::size_t n) {
        return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n));
    };
    // The + 1 keeps the ramp's divisor above zero even for a zero fade, and min stops a fade from
    // running past a short clip. At 0.004 s this is 176 + 1 samples.
    const std::size_t in = std::min(s.size(), static_cast<std::size_t>(fadeIn * kSampleRate) + 1);
    const std::size_t out = std::min(s.size(), static_cast<std::size_t>(fadeOut * kSampleRate) + 1);
    for (std::size_t i = 0; i < in; ++i) s[i] *= ramp(i, in);
    // Counts back from the end, so the very last sample is multiplied by ramp(0) = 0.
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= ramp(i, out);
    // Measured after the fades, since they may have lowered the loudest sample; a silent clip
    // skips the division.
    float loudest = 0.0f;
    for (float x : s) loudest = std::max(loudest, std::abs(x));
    if (loudest > 0.0f)
        for (float& x : s) x *= peak / loudest;
    return clip;
}

} // namespace

AudioClipPtr makeWhistleClip() {
    constexpr float kSeconds = 0.6f;
    constexpr float kLow = 2150.0f, kHigh = 2580.0f; // the two tones the pea flips between
    constexpr float kTrillHz = 17.0f;
    constexpr float kVibratoHz = 6.0f, kVibratoDepth = 0.012f;
    auto clip = emptyClip("whistle", kSeconds);
    Noise noise(0x57A1u);
    BandPass breath(2400.0f, 3.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // A soft square between the tones: the pea never snaps from one to the other.
        const float flip = 0.5f + 0.5f * std::tanh(3.0f * std::sin(kTwoPi * kTrillHz * t));
        // Blowing starts a little flat and settles as the pressure builds.
        const float settle = 1.0f - 0.05f * std::exp(-t / 0.03f);
        // At t = 0 flip is 0.5 and settle 0.95, so the note starts near 2247 Hz.
        const float f =
            (kLow + (kHigh - kLow) * flip) * (1.0f + kVibratoDepth * std::sin(kTwoPi * kVibratoHz * t)) * settle;
        // Phase is accumulated because the frequency keeps changing; sin(2πft) would jump with f.
        // Wrapping at a full turn preserves float precision and leaves the whole-number harmonics
        // below intact.
        phase = std::fmod(phase + kTwoPi * f * kDt, kTwoPi);
        const float tone = std::sin(phase) + 0.22f * std::sin(2.0f * phase) + 0.05f * std::sin(3.0f * phase);
        const float body = tone * (0.78f + 0.22f * flip);
        const float air = breath.process(noise.white()) * 0.9f;
        const float attack = 1.0f - std::exp(-t / 0.012f);
        // Holds at 1 until 0.51 s, then falls linearly to 0 at 0.6 s.
        const float release = std::clamp((kSeconds - t) / 0.09f, 0.0f, 1.0f);
        const float sustain = 1.0f - 0.15f * t / kSeconds;
        clip->samples[i] = (body + air) * attack * release * sustain;
    }
    return finish(clip, 0.004f, 0.01f, 0.75f);
}

AudioClipPtr makeKickClip() {
    constexpr float kSeconds = 0.15f;
    auto clip = emptyClip("kick", kSeconds);
    Noise noise(0x4B1Cu);
    OnePole scuff(2200.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The pitch drops fast from a knock to a thump, which is what makes it read as a hit.
        const float f = 55.0f + 130.0f * std::exp(-t / 0.022f);
        phase = std::fmod(phase + kTwoPi * f * kDt, kTwoPi);
        const float thump = std::sin(phase) * std::exp(-t / 0.045f);
        // One draw feeds both noise layers; a second draw would shift the sequence and change the
        // clip.
        const float n = noise.white();
        const float burst = scuff.lowPass(n) * 1.6f * std::exp(-t / 0.010f);
        const float snap = n * 0.25f * std::exp(-t / 0.0025f);
        clip->samples[i] = thump + burst + snap;
    }
    return finish(clip, 0.001f, 0.02f, 0.85f);
}

AudioClipPtr makeKnockClip() {
    constexpr float kSeconds = 0.09f;
    auto clip = emptyClip("knock", kSeconds);
    Noise noise(0x6E0Cu);
    OnePole soften(5000.0f);
    // Inharmonic partials of a hard hollow shell, each with its own decay (Hz, seconds, weight).
    constexpr float kModes[3][3] = {{640.0f, 0.020f, 1.0f}, {1370.0f, 0.012f, 0.55f}, {2410.0f, 0.006f, 0.3f}};
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        float x = 0.0f;
        // Fixed frequencies need no running phase. Higher modes die sooner: after 20 ms the first
        // keeps 37% of its level, the third under 4%.
        for (const auto& mode : kModes) x += mode[2] * std::sin(kTwoPi * mode[0] * t) * std::exp(-t / mode[1]);
        x += soften.lowPass(noise.white()) * 0.8f * std::exp(-t / 0.003f);
        clip->samples[i] = x;
    }
    return finish(clip, 0.0008f, 0.015f, 0.7f);
}

AudioClipPtr makeTickClip() {
    constexpr float kSeconds = 0.035f;
    auto clip = emptyClip("tick", kSeconds);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The octave fades twice as fast, so the brightness sits mostly in the onset.
        clip->samples[i] = std::sin(kTwoPi * 1900.0f * t) * std::exp(-t / 0.006f) +
                           0.3f * std::sin(kTwoPi * 3800.0f * t) * std::exp(-t / 0.003f);
    }
    return finish(clip, 0.0008f, 0.008f, 0.5f);
}

} // namespace kd::art
