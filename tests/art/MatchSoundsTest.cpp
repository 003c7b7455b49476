// The match's synthesised sound effects and the ground music loops.

#include "art/MatchSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kd::art {
namespace {

struct SoundCase {
    std::string name;
    std::function<AudioClipPtr()> make;
    float seconds; // about
};

std::vector<SoundCase> effectCases() {
    std::vector<SoundCase> cases{{"postHit", makePostHitClip, 0.4f},
                                 {"crowdCheer", makeCrowdCheerClip, 2.5f},
                                 {"crowdGroan", makeCrowdGroanClip, 2.0f},
                                 {"goal", makeGoalClip, 2.5f},
                                 {"errorBuzz", makeErrorBuzzClip, 0.35f}};
    for (int i = 0; i < kBallHitVariants; ++i)
        cases.push_back({"ballHit" + std::to_string(i), [i] { return makeBallHitClip(i); }, 0.15f});
    for (int i = 0; i < kShotVariants; ++i)
        cases.push_back({"shot" + std::to_string(i), [i] { return makeShotClip(i); }, 0.25f});
    return cases;
}

float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// What every clip owes the mixer: named, 44.1 kHz, finite, under the 0.9 ceiling but not faint, and
// the same samples each time it is made.
void expectWellFormed(const SoundCase& c, const AudioClip& clip) {
    EXPECT_EQ(clip.name, c.name);
    EXPECT_EQ(clip.sampleRate, 44100) << c.name;
    ASSERT_FALSE(clip.samples.empty()) << c.name;
    EXPECT_NEAR(clip.length(), c.seconds, c.seconds * 0.15f) << c.name;
    EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::isfinite(s); }))
        << c.name;
    const float peak = peakOf(clip.samples, 0, clip.samples.size());
    EXPECT_LE(peak, 0.9f) << c.name;
    EXPECT_GT(peak, 0.5f) << c.name << " is nearly silent";
    EXPECT_EQ(c.make()->samples, clip.samples) << c.name << " differs between runs";
}

TEST(MatchSounds, EffectsAreWellFormedAndStartAndEndInSilence) {
    for (const SoundCase& c : effectCases()) {
        const AudioClipPtr clip = c.make();
        ASSERT_TRUE(clip) << c.name;
        expectWellFormed(c, *clip);
        const auto& s = clip->samples;
        if (s.size() < 100) continue;
        constexpr std::size_t kMillisecond = 44;
        EXPECT_LT(std::abs(s.front()), 0.01f) << c.name << " starts with a click";
        EXPECT_LT(peakOf(s, s.size() - kMillisecond, s.size()), 0.02f) << c.name << " is cut off at the end";
    }
}

TEST(MatchSounds, VariantsDifferAndWrapAround) {
    for (int i = 0; i < kBallHitVariants; ++i)
        for (int j = i + 1; j < kBallHitVariants; ++j)
            EXPECT_NE(makeBallHitClip(i)->samples, makeBallHitClip(j)->samples) << i << " " << j;
    for (int i = 0; i < kShotVariants; ++i)
        for (int j = i + 1; j < kShotVariants; ++j)
            EXPECT_NE(makeShotClip(i)->samples, makeShotClip(j)->samples) << i << " " << j;
    EXPECT_EQ(makeBallHitClip(kBallHitVariants)->name, "ballHit0");
    EXPECT_EQ(makeShotClip(-1)->name, "shot" + std::to_string(kShotVariants - 1));
    EXPECT_EQ(makeBallHitClips().size(), static_cast<std::size_t>(kBallHitVariants));
    EXPECT_EQ(makeShotClips().size(), static_cast<std::size_t>(kShotVariants));
}

// The samples a fresh stream of a streamed clip makes first: `count` of them, read `piece` at a time.
std::vector<float> streamed(const AudioClip& clip, std::size_t count, std::size_t piece) {
    std::vector<float> out(count);
    const auto stream = clip.openStream();
    for (std::size_t at = 0; at < count; at += piece) stream->next(out.data() + at, std::min(piece, count - at));
    return out;
}

std::vector<float> loopOf(const AudioClip& clip) {
    return streamed(clip, static_cast<std::size_t>(clip.sampleCount()), 4096);
}

std::uint64_t fnv1a(const std::vector<float>& samples) {
    std::uint64_t h = 1469598103934665603ull;
    for (const float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        for (int k = 0; k < 4; ++k) {
            h ^= (bits >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(GroundMusic, EachGroundHasItsOwnSeamlessLoop) {
    ASSERT_GE(groundMusicCount(), 4);
    std::set<std::string> names;
    for (int g = 0; g < groundMusicCount(); ++g) {
        const AudioClipPtr clip = makeGroundMusic(g);
        ASSERT_TRUE(clip);
        const std::string name = "music" + std::to_string(g);
        EXPECT_EQ(clip->name, name);
        EXPECT_TRUE(names.insert(clip->name).second) << clip->name;
        EXPECT_EQ(clip->sampleRate, 44100) << name;
        EXPECT_GE(clip->length(), 8.0f) << name;
        EXPECT_LE(clip->length(), 16.0f) << name;
        // Made as it plays: nothing of it is held.
        ASSERT_TRUE(clip->streamed()) << name;
        EXPECT_TRUE(clip->samples.empty()) << name;

        const std::vector<float> s = loopOf(*clip);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); })) << name;
        // Scaled by the song's stored loudest sample: a song changed without it comes out too loud or soft.
        EXPECT_NEAR(peakOf(s, 0, s.size()), 0.89f, 1e-6f)
            << name << ": set the song's loudest to " << peakOf(s, 0, s.size()) / 0.89f << " × its value now";

        // Played looped, the last sample runs into the first: that step must be small and no bigger
        // than the steps inside the music, or the wrap clicks.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        const float wrap = std::abs(s.front() - s.back());
        EXPECT_LT(wrap, 0.03f) << name;
        EXPECT_LE(wrap, largestStep) << name;
        // No silent stretch at either end where a part should have carried round the join.
        constexpr std::size_t kTenth = 4410;
        EXPECT_GT(peakOf(s, 0, kTenth), 0.1f) << name << " starts silent";
        EXPECT_GT(peakOf(s, s.size() - kTenth, s.size()), 0.1f) << name << " ends silent";
    }
}

// The loops as they were when each was rendered whole into one buffer, every sample to the bit: the stream
// must make exactly those, in pieces of any size, every time round. Update a value only on purpose, when
// a song is meant to change.
TEST(GroundMusic, StreamsTheSamplesOfTheWholeLoopEveryTimeRound) {
    struct Loop {
        std::size_t samples;
        std::uint64_t hash;
    };
    constexpr std::array<Loop, 4> kLoops{{{672000, 0x1a7882a2f1718723ull},
                                          {635040, 0x6bf06f36b2603ca3ull},
                                          {604800, 0xb263f02ee347f89full},
                                          {470400, 0x4e6e4fb10e171756ull}}};
    ASSERT_EQ(static_cast<std::size_t>(groundMusicCount()), kLoops.size());
    for (int g = 0; g < groundMusicCount(); ++g) {
        SCOPED_TRACE("music" + std::to_string(g));
        const AudioClipPtr clip = makeGroundMusic(g);
        const Loop& expected = kLoops[static_cast<std::size_t>(g)];
        ASSERT_EQ(static_cast<std::size_t>(clip->sampleCount()), expected.samples);
        const std::vector<float> once = loopOf(*clip);
        EXPECT_EQ(fnv1a(once), expected.hash);

        // Twice round, in pieces that straddle the join at odd places: the second time is the first again.
        const std::vector<float> twice = streamed(*clip, 2 * expected.samples, 997);
        EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin()));
        EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin() + static_cast<std::ptrdiff_t>(once.size())));
    }
}

TEST(GroundMusic, GroundsWithoutMusicGetGroundZerosLoop) {
    const AudioClipPtr first = makeGroundMusic(0);
    const std::vector<float> firstLoop = loopOf(*first);
    for (int id : {-1, groundMusicCount(), 99}) {
        const AudioClipPtr clip = makeGroundMusic(id);
        EXPECT_EQ(clip->name, "music0") << id;
        EXPECT_EQ(loopOf(*clip), firstLoop) << id;
    }
}

} // namespace
} // namespace kd::art
