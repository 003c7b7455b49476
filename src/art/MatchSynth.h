#pragma once

// Building blocks of the match sounds and the ground music: a fixed-seed noise source, simple filters,
// oscillators and the finishing step that every clip goes through. Internal to src/art.

#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace kd::art::synth {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Every clip is scaled so its loudest sample sits here, under the 0.9 ceiling with room for rounding.
constexpr float kPeak = 0.89f;

inline int samplesFor(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Our own small generator (xorshift32) so a clip is the same on every run, whatever the game's
// random generator has been seeded with.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in −1 … 1.
    float white() { return static_cast<float>(bits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    // Uniform in a … b.
    float range(float a, float b) { return a + (b - a) * (white() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

// One-pole low-pass; `highPass` gives the part it removes.
class OnePole {
public:
    explicit OnePole(float cutoffHz = 1000.0f) { setCutoff(cutoffHz); }
    void setCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, kRate * 0.49f) / kRate); }
    float lowPass(float x) { return y_ += a_ * (x - y_); }
    float highPass(float x) { return x - lowPass(x); }

private:
    float a_ = 0.0f;
    float y_ = 0.0f;
};

// Band-pass biquad (constant peak gain), for formants and tuned noise.
class BandPass {
public:
    BandPass(float hz, float q) { set(hz, q); }
    void set(float hz, float q) {
        const float w = kTwoPi * std::clamp(hz, 20.0f, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float process(float x) {
        const float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

// A sine by recurrence: exact, and far cheaper per sample than std::sin.
class Sine {
public:
    Sine(float hz, float phase = 0.0f) {
        const float w = kTwoPi * hz / kRate;
        k_ = 2.0f * std::cos(w);
        y1_ = std::sin(phase - w);
        y2_ = std::sin(phase - 2.0f * w);
    }
    float next() {
        const float y = k_ * y1_ - y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float k_, y1_, y2_;
};

// Keeps an oscillator's phase in 0 … 1 for steps below one cycle; cheaper than std::floor, which is a
// library call on the baseline x86-64 target.
inline float advance(float& phase, float step) {
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    return phase;
}

// sin(2π · phase) for phase in 0 … 1, within 0.001 (a corrected parabola): cheap enough for every
// sample of a note whose pitch moves, where a recurrence cannot follow.
inline float fastSin(float phase) {
    const float p = 2.0f * phase - 1.0f; // sin(2π · phase) = −sin(π · p), p in −1 … 1
    const float q = 4.0f * p * (1.0f - std::abs(p));
    return -(0.225f * (q * std::abs(q) - q) + q);
}

// Attack, an exponential fall towards `sustain`, and a linear release after `held` seconds that ends
// in silence; stepped once per sample so no exponential is evaluated per sample.
class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float held = 1e9f, float release = 0.01f)
        : attack_(std::max(1, samplesFor(attack))), held_(held > 1e6f ? 1 << 30 : samplesFor(held)),
          release_(std::max(1, samplesFor(release))), sustain_(sustain),
          fall_(std::exp(-1.0f / (std::max(decay, 1e-4f) * kRate))) {}
    float next() {
        float level;
        if (i_ < attack_) {
            level = static_cast<float>(i_) / static_cast<float>(attack_);
        } else {
            level = sustain_ + (1.0f - sustain_) * decayed_;
            decayed_ *= fall_;
        }
        if (i_ > held_) level *= std::max(0.0f, 1.0f - static_cast<float>(i_ - held_) / static_cast<float>(release_));
        ++i_;
        return level;
    }

private:
    int attack_, held_, release_;
    float sustain_, fall_;
    float decayed_ = 1.0f;
    int i_ = 0;
};

// Rise over `attack` seconds, then fall exponentially with time constant `decay`; t in seconds.
inline float hit(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Short linear fades at both ends, then scales the loudest sample to kPeak.
inline AudioClipPtr finishClip(std::string name, std::vector<float> samples, float fadeIn = 0.002f,
                               float fadeOut = 0.02f) {
    const int n = static_cast<int>(samples.size());
    const int in = std::min(n, samplesFor(fadeIn)), out = std::min(n, samplesFor(fadeOut));
    for (int i = 0; i < in; ++i) samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : samples) s *= kPeak / peak;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->samples = std::move(samples);
    return clip;
}

} // namespace kd::art::synth
