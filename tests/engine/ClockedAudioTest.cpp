// The clock-keeping audio device of headless runs (and of windows without sound): voice clocks, looping,
// stopping, and the record of plays that tests read to hear what the game did.

#include "engine/audio/ClockedAudio.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClipPtr clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 44100;
    c->samples.assign(static_cast<std::size_t>(seconds * c->sampleRate), 0.25f);
    return c;
}

void advanceFrames(AudioDevice& audio, int frames) {
    for (int i = 0; i < frames; ++i) audio.advance(kFrame);
}

TEST(ClockedAudio, AVoicePlaysUntilItsClockPassesTheClipAndALoopWraps) {
    ClockedAudio audio;
    const auto whistle = clip("whistle", 0.5f);
    const std::uint64_t once = audio.play(whistle, 1.0f, false);
    const std::uint64_t looped = audio.play(whistle, 1.0f, true);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, once);

    advanceFrames(audio, 29); // 0.483 s
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_NEAR(audio.position(once), 29 * kFrame, 1e-4);

    advanceFrames(audio, 2); // 0.517 s
    EXPECT_FALSE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(looped));

    advanceFrames(audio, 14); // 0.75 s: a quarter second into the second pass
    EXPECT_TRUE(audio.isPlaying(looped));
    EXPECT_NEAR(audio.position(looped), 0.25f, 1e-3);
    advanceFrames(audio, 600);
    EXPECT_TRUE(audio.isPlaying(looped));
}

TEST(ClockedAudio, StopEndsOnlyThatVoiceAndIdsAreNeverReused) {
    ClockedAudio audio;
    const auto crowd = clip("crowd", 2.0f);
    const std::uint64_t a = audio.play(crowd, 0.5f, true);
    const std::uint64_t b = audio.play(crowd, 0.8f, false);
    audio.stop(a);
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_EQ(audio.position(a), 0.0f);
    EXPECT_TRUE(audio.isPlaying(b));

    const std::uint64_t c = audio.play(crowd, 1.0f, false);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(audio.isPlaying(a)) << "a new voice must not revive a stopped id";
    audio.setVolume(b, 0.3f);
    EXPECT_FLOAT_EQ(audio.volume(b), 0.3f);
}

TEST(ClockedAudio, TheBackendRecordsEveryPlayWithItsFrame) {
    Log log;
    log.setEcho(false);
    auto backend = makeHeadlessBackend(HeadlessBackendDef{.render = false}, log);
    AudioDevice& audio = backend->audio();
    const auto kick = clip("kick", 0.1f);
    const auto music = clip("music", 4.0f);

    audio.play(kick, 1.0f, false);
    advanceFrames(audio, 3);
    audio.play(music, 0.4f, true);
    EXPECT_EQ(audio.play(nullptr, 1.0f, false), 0u) << "nothing to play, nothing recorded";
    audio.play(kick, 0.7f, false);

    const auto& h = audio.history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].clip, "kick");
    EXPECT_EQ(h[0].frame, 0);
    EXPECT_EQ(h[1].clip, "music");
    EXPECT_FLOAT_EQ(h[1].volume, 0.4f);
    EXPECT_TRUE(h[1].loop);
    EXPECT_EQ(h[1].frame, 3);
    EXPECT_FLOAT_EQ(h[2].volume, 0.7f);
    EXPECT_FALSE(h[2].loop);
}

// A long session plays sounds without end: every device keeps only the latest plays, newest last.
TEST(ClockedAudio, TheRecordOfPlaysKeepsOnlyTheLatest) {
    ClockedAudio audio;
    const auto kick = clip("kick", 0.01f);
    const long plays = 2 * static_cast<long>(AudioDevice::kKeptSounds) + 7;
    for (long i = 0; i < plays; ++i) {
        audio.play(kick, 1.0f, false);
        audio.advance(kFrame);
    }

    const auto& h = audio.history();
    ASSERT_EQ(h.size(), AudioDevice::kKeptSounds);
    EXPECT_EQ(h.front().frame, plays - static_cast<long>(AudioDevice::kKeptSounds));
    EXPECT_EQ(h.back().frame, plays - 1);
    EXPECT_EQ(audio.playingCount(), 0) << "finished voices are dropped too";
}

} // namespace
} // namespace kd

namespace kd {
namespace {

// A ramp that never repeats a value within its length, held whole or made as it is read.
std::vector<float> ramp(std::size_t length) {
    std::vector<float> s(length);
    for (std::size_t i = 0; i < length; ++i) s[i] = -0.5f + static_cast<float>(i) / static_cast<float>(length);
    return s;
}

class RampStream final : public SampleStream {
public:
    RampStream(std::vector<float> samples, int& opened) : samples_(std::move(samples)) { ++opened; }
    void next(float* out, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = samples_[at_];
            at_ = (at_ + 1) % samples_.size();
        }
    }

private:
    std::vector<float> samples_;
    std::size_t at_ = 0;
};

AudioClipPtr streamedRamp(std::size_t length, int& opened) {
    auto c = std::make_shared<AudioClip>();
    c->name = "streamed";
    c->streamLength = static_cast<std::int64_t>(length);
    c->openStream = [length, &opened] { return std::make_unique<RampStream>(ramp(length), opened); };
    return c;
}

AudioClipPtr heldRamp(std::size_t length) {
    auto c = std::make_shared<AudioClip>();
    c->name = "held";
    c->samples = ramp(length);
    return c;
}

// What the mixer makes of a clip over `frames` frames of `step` seconds.
std::vector<std::int16_t> mixOf(const AudioClipPtr& clip, bool loop, int frames, float step) {
    ClockedAudio audio;
    audio.startMixing();
    audio.play(clip, 0.8f, loop);
    for (int i = 0; i < frames; ++i) audio.advance(step);
    std::vector<std::int16_t> out;
    audio.takeMixed(out);
    return out;
}

// A streamed clip is heard exactly as the same samples held whole: round the loop's end again and again,
// and to its end and no further when it does not loop, at frame lengths that are no whole number of samples
// (where a frame's first sample may be one the last frame ended on).
TEST(ClockedAudio, AStreamedClipMixesToTheSamplesOfTheSameClipHeldWhole) {
    constexpr std::size_t kLength = 10007; // 0.23 s
    for (const float step : {1.0f / 60.0f, 1.0f / 59.0f, 0.0171f}) {
        for (const bool loop : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (loop ? ", looped" : ", once"));
            int opened = 0;
            const auto held = mixOf(heldRamp(kLength), loop, 120, step);
            const auto streamed = mixOf(streamedRamp(kLength, opened), loop, 120, step);
            ASSERT_EQ(streamed.size(), held.size());
            EXPECT_EQ(streamed, held);
            // Made once, from the start, and read on in order.
            EXPECT_EQ(opened, 1);
        }
    }
}

// A mixer may ask again for a sample of the block before the one it is in; further back the stream starts
// again from the beginning. Either way the sample is the clip's, wrapped round its length.
TEST(StreamReader, StepsBackABlockWithoutStartingAgainAndFurtherFromTheStart) {
    constexpr std::size_t kLength = 3000;
    const std::vector<float> expected = ramp(kLength);
    int opened = 0;
    StreamReader reader(streamedRamp(kLength, opened));
    constexpr std::int64_t kBlock = StreamReader::kBlock;
    EXPECT_EQ(reader.at(2 * kBlock + 5), expected[2 * kBlock + 5]);
    EXPECT_EQ(reader.at(kBlock), expected[kBlock]);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reader.at(kBlock - 1), expected[kBlock - 1]);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(reader.at(5 * kLength + 7), expected[7]);
    EXPECT_EQ(opened, 2);
}

TEST(ClockedAudio, AStreamedClipIsMadeOnlyWhenItIsMixed) {
    int opened = 0;
    ClockedAudio audio;
    const std::uint64_t voice = audio.play(streamedRamp(44100, opened), 1.0f, true);
    advanceFrames(audio, 90);
    EXPECT_TRUE(audio.isPlaying(voice));
    EXPECT_NEAR(audio.position(voice), 0.5f, 1e-3f) << "a second and a half of a one-second loop";
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace kd
