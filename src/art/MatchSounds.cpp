#include "art/MatchSounds.h"

#include "art/MatchSynth.h"

#include <array>
#include <string>

namespace kd::art {

using namespace synth;

namespace {

float secondsAt(int i) { return static_cast<float>(i) / kRate; }

int wrapVariant(int variant, int count) { return ((variant % count) + count) % count; }

// --- crowds -----------------------------------------------------------------------------------------

// A vowel as its three lowest formants, Hz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kAah{760.0f, 1150.0f, 2500.0f};
constexpr Vowel kOoh{360.0f, 820.0f, 2300.0f};
constexpr Vowel kOhh{520.0f, 880.0f, 2450.0f};

struct CrowdDef {
    float seconds = 2.5f;
    std::uint32_t seed = 1;
    int voices = 28;
    float swell = 0.45f;      // seconds to full voice
    float hold = 1.2f;        // seconds at full voice before the fade
    float pitchGlide = 0.06f; // each voice's pitch change over the clip, a fraction (negative falls)
    Vowel from = kOoh;        // the crowd's vowel at the start …
    Vowel to = kAah;          // … and at the end
    float voice = 0.16f;      // level of the near voices …
    float noise = 0.55f;      // … and of the hiss of thousands of far ones under them
    int claps = 0;
};

// Many people at once: voices with their own pitch, vibrato and timing summed into one bus that is
// shaped by moving formant filters (filtering the sum is the same as filtering each voice, and costs
// one filter instead of dozens), over a bed of filtered noise.
std::vector<float> crowd(const CrowdDef& def) {
    const int n = samplesFor(def.seconds);
    Noise rng(def.seed);
    std::vector<float> bus(static_cast<std::size_t>(n), 0.0f);

    // Pitch and level change slowly, so they are worked out once per block and the inner loop only
    // steps the phase.
    constexpr int kBlock = 32;
    for (int v = 0; v < def.voices; ++v) {
        const bool high = rng.white() > 0.1f;
        const float base = high ? rng.range(200.0f, 330.0f) : rng.range(105.0f, 170.0f);
        const float start = rng.range(0.0f, def.swell * 0.9f);
        const float attack = rng.range(0.12f, 0.45f);
        const float tail = def.seconds - def.swell - def.hold;
        const float end = std::min(def.seconds, def.swell + def.hold + rng.range(0.0f, tail));
        const float vibRate = rng.range(4.5f, 6.5f), vibDepth = rng.range(0.008f, 0.02f);
        const float level = rng.range(0.5f, 1.0f) / (high ? 1.0f : 0.8f);
        float phase = rng.range(0.0f, 1.0f);
        for (int b = 0; b < n; b += kBlock) {
            const float t = secondsAt(b);
            if (t < start) continue;
            const float age = t - start;
            const float release = std::clamp((def.seconds - t) / std::max(def.seconds - end, 0.05f), 0.0f, 1.0f);
            const float amp = level * std::min(age / attack, 1.0f) * (t < end ? 1.0f : release);
            if (amp <= 0.0f) continue;
            const float glide = 1.0f + def.pitchGlide * (t / def.seconds);
            const float vib = fastSin(vibRate * age - std::floor(vibRate * age));
            const float hz = base * glide * (1.0f + vibDepth * vib);
            const float inc = hz / kRate;
            const int stop = std::min(n, b + kBlock);
            for (int i = b; i < stop; ++i)
                // A pulse: richer than a sine, softer than a saw; the formants make it a voice.
                bus[static_cast<std::size_t>(i)] += amp * (advance(phase, inc) < 0.35f ? 1.0f : -0.55f);
        }
    }

    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    BandPass f1(def.from.f1, 5.0f), f2(def.from.f2, 6.0f), f3(def.from.f3, 8.0f);
    BandPass hissLow(700.0f, 0.7f), hissHigh(2200.0f, 0.9f);
    OnePole smooth(5000.0f);
    for (int b = 0; b < n; b += kBlock) {
        const float m = static_cast<float>(b) / static_cast<float>(n);
        f1.set(def.from.f1 + (def.to.f1 - def.from.f1) * m, 5.0f);
        f2.set(def.from.f2 + (def.to.f2 - def.from.f2) * m, 6.0f);
        f3.set(def.from.f3 + (def.to.f3 - def.from.f3) * m, 8.0f);
        const int stop = std::min(n, b + kBlock);
        for (int i = b; i < stop; ++i) {
            const float t = secondsAt(i);
            const float x = bus[static_cast<std::size_t>(i)];
            const float voiced = f1.process(x) + 0.7f * f2.process(x) + 0.25f * f3.process(x);
            const float w = rng.white();
            const float bed = def.noise * (hissLow.process(w) + 0.6f * hissHigh.process(w));
            const float shape = std::min(t / def.swell, 1.0f) *
                                std::clamp((def.seconds - t) / (def.seconds - def.swell - def.hold), 0.0f, 1.0f);
            out[static_cast<std::size_t>(i)] = smooth.lowPass((def.voice * voiced + bed) * shape);
        }
    }

    // Hand claps scattered through the loud part: short bursts of band-passed noise.
    for (int c = 0; c < def.claps; ++c) {
        const int at = samplesFor(rng.range(def.swell * 0.5f, def.swell + def.hold));
        const float gain = rng.range(0.15f, 0.4f);
        BandPass tone(rng.range(1100.0f, 2000.0f), 1.2f);
        for (int i = 0; i < samplesFor(0.03f) && at + i < n; ++i) {
            const float t = secondsAt(i);
            out[static_cast<std::size_t>(at + i)] += gain * hit(t, 0.001f, 0.006f) * tone.process(rng.white());
        }
    }
    return out;
}

// A stadium air horn: a brassy major third, scooping up into pitch, slightly overdriven.
void addAirHorn(std::vector<float>& out, float from, float length, float gain) {
    const int start = samplesFor(from), n = samplesFor(length);
    const std::array<float, 4> hz{349.2f, 351.0f, 440.0f, 442.5f};
    std::array<float, 4> phase{0.0f, 0.3f, 0.6f, 0.1f};
    OnePole tone(2600.0f), tone2(2600.0f);
    for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
        const float t = secondsAt(i);
        const float scoop = 1.0f - 0.06f * std::exp(-t / 0.035f);
        float s = 0.0f;
        for (std::size_t k = 0; k < hz.size(); ++k) {
            s += 2.0f * advance(phase[k], hz[k] * scoop / kRate) - 1.0f;
        }
        const float env = std::min(t / 0.02f, 1.0f) * std::clamp((length - t) / 0.08f, 0.0f, 1.0f);
        const float brassy = std::tanh(1.8f * tone2.lowPass(tone.lowPass(s * 0.35f)));
        out[static_cast<std::size_t>(start + i)] += gain * env * brassy;
    }
}

} // namespace

AudioClipPtr makePostHitClip() {
    const int n = samplesFor(0.4f);
    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    // A hollow steel tube: free-bar mode ratios, each a close pair so the ring beats a little, higher
    // modes dying sooner.
    struct Mode {
        float ratio, gain, decay;
    };
    constexpr std::array<Mode, 5> kModes{{{1.0f, 1.0f, 0.16f},
                                          {2.756f, 0.75f, 0.10f},
                                          {5.404f, 0.45f, 0.055f},
                                          {8.933f, 0.30f, 0.03f},
                                          {13.34f, 0.18f, 0.018f}}};
    constexpr float kBase = 640.0f;
    for (const Mode& m : kModes) {
        Sine a(kBase * m.ratio), b(kBase * m.ratio * 1.004f, 1.3f);
        for (int i = 0; i < n; ++i) {
            const float env = hit(secondsAt(i), 0.0008f, m.decay);
            out[static_cast<std::size_t>(i)] += m.gain * env * (a.next() + 0.6f * b.next());
        }
    }
    // The ball's own knock under the ring.
    Noise rng(0x9057u);
    BandPass knock(900.0f, 1.5f);
    Sine thud(150.0f);
    for (int i = 0; i < samplesFor(0.06f); ++i) {
        const float t = secondsAt(i);
        out[static_cast<std::size_t>(i)] +=
            1.2f * hit(t, 0.0005f, 0.004f) * knock.process(rng.white()) + 0.8f * hit(t, 0.001f, 0.02f) * thud.next();
    }
    return finishClip("postHit", std::move(out), 0.0005f, 0.03f);
}

AudioClipPtr makeBallHitClip(int variant) {
    variant = wrapVariant(variant, kBallHitVariants);
    struct Knock {
        float pitch, drop, decay, click;
    };
    constexpr std::array<Knock, kBallHitVariants> kKnocks{
        {{285.0f, 0.25f, 0.030f, 2200.0f}, {250.0f, 0.30f, 0.036f, 1800.0f}, {320.0f, 0.22f, 0.026f, 2600.0f}}};
    const Knock& k = kKnocks[static_cast<std::size_t>(variant)];
    const int n = samplesFor(0.15f);
    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    Noise rng(0xB411u + static_cast<std::uint32_t>(variant) * 101u);
    BandPass click(k.click, 1.8f);
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = secondsAt(i);
        // A hollow plastic body: its pitch sags as the knock dies, with a weaker overtone above it.
        const float hz = k.pitch * (1.0f - k.drop * (1.0f - std::exp(-t / 0.02f)));
        advance(phase, hz / kRate);
        const float body = std::sin(kTwoPi * phase) + 0.3f * std::sin(kTwoPi * 2.3f * phase);
        out[static_cast<std::size_t>(i)] =
            hit(t, 0.0008f, k.decay) * body + 0.9f * hit(t, 0.0003f, 0.004f) * click.process(rng.white());
    }
    return finishClip("ballHit" + std::to_string(variant), std::move(out), 0.0005f, 0.02f);
}

AudioClipPtr makeShotClip(int variant) {
    variant = wrapVariant(variant, kShotVariants);
    struct Flick {
        float thump, sweepFrom, sweepTo, whoosh;
    };
    constexpr std::array<Flick, kShotVariants> kFlicks{
        {{150.0f, 2600.0f, 700.0f, 0.16f}, {130.0f, 2200.0f, 600.0f, 0.20f}, {170.0f, 3000.0f, 850.0f, 0.13f}}};
    const Flick& f = kFlicks[static_cast<std::size_t>(variant)];
    const int n = samplesFor(0.25f);
    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    Noise rng(0x5407u + static_cast<std::uint32_t>(variant) * 977u);
    BandPass snap(4200.0f, 1.2f), air(f.sweepFrom, 1.4f);
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = secondsAt(i);
        // The finger's snap, the disc's thump as it is struck, and the air it pushes as it slides off.
        const float w = rng.white();
        const float click = hit(t, 0.0003f, 0.003f) * snap.process(w);
        advance(phase, f.thump * (1.0f - 0.4f * std::min(t / 0.05f, 1.0f)) / kRate);
        const float thump = hit(t, 0.001f, 0.03f) * std::sin(kTwoPi * phase);
        if (i % 32 == 0) air.set(f.sweepFrom + (f.sweepTo - f.sweepFrom) * std::min(t / f.whoosh, 1.0f), 1.4f);
        const float whoosh = hit(t, 0.015f, f.whoosh * 0.5f) * air.process(w);
        out[static_cast<std::size_t>(i)] = 1.1f * click + 0.9f * thump + 0.8f * whoosh;
    }
    return finishClip("shot" + std::to_string(variant), std::move(out), 0.0005f, 0.03f);
}

std::vector<AudioClipPtr> makeBallHitClips() {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < kBallHitVariants; ++i) clips.push_back(makeBallHitClip(i));
    return clips;
}

std::vector<AudioClipPtr> makeShotClips() {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < kShotVariants; ++i) clips.push_back(makeShotClip(i));
    return clips;
}

AudioClipPtr makeErrorBuzzClip() {
    constexpr float kBuzz = 0.12f, kSecond = 0.19f;
    const int n = samplesFor(0.35f), length = samplesFor(kBuzz);
    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    // One buzz, written twice: a slightly detuned pair of saws makes it rasp, and starting both copies
    // from the same phases keeps the second from beating differently from the first.
    std::vector<float> buzz(static_cast<std::size_t>(length));
    OnePole tone(1300.0f), tone2(1300.0f);
    Envelope env(0.004f, 1.0f, 1.0f, kBuzz - 0.012f, 0.012f);
    float a = 0.0f, b = 0.5f;
    for (float& s : buzz) {
        const float saw = (2.0f * advance(a, 116.0f / kRate) - 1.0f) + (2.0f * advance(b, 117.8f / kRate) - 1.0f);
        s = env.next() * tone2.lowPass(tone.lowPass(saw));
    }
    for (int i = 0; i < length; ++i) {
        out[static_cast<std::size_t>(i)] += buzz[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(samplesFor(kSecond) + i)] += buzz[static_cast<std::size_t>(i)];
    }
    return finishClip("errorBuzz", std::move(out), 0.001f, 0.02f);
}

AudioClipPtr makeCrowdCheerClip() {
    CrowdDef def;
    def.seconds = 2.5f;
    def.seed = 0xC4EE5u;
    def.swell = 0.5f;
    def.hold = 1.1f;
    def.pitchGlide = 0.08f;
    def.from = kOoh;
    def.to = kAah;
    def.claps = 90;
    return finishClip("crowdCheer", crowd(def), 0.01f, 0.05f);
}

AudioClipPtr makeCrowdGroanClip() {
    CrowdDef def;
    def.seconds = 2.0f;
    def.seed = 0x6205u;
    def.swell = 0.18f;
    def.hold = 0.45f;
    // Everyone sinks together: the groan falls by almost a fourth.
    def.pitchGlide = -0.24f;
    def.from = kOhh;
    def.to = kOoh;
    def.voice = 0.22f;
    def.noise = 0.3f;
    return finishClip("crowdGroan", crowd(def), 0.01f, 0.05f);
}

AudioClipPtr makeGoalClip() {
    CrowdDef def;
    def.seconds = 2.5f;
    def.seed = 0x60A1u;
    def.voices = 32;
    def.swell = 0.25f;
    def.hold = 1.4f;
    def.pitchGlide = 0.12f;
    def.from = kAah;
    def.to = kAah;
    def.voice = 0.15f;
    def.noise = 0.7f;
    def.claps = 60;
    std::vector<float> out = crowd(def);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    addAirHorn(out, 0.12f, 0.75f, 0.8f * peak);
    return finishClip("goal", std::move(out), 0.01f, 0.05f);
}

} // namespace kd::art
