// The clock-keeping audio device of headless runs (and of windows without sound): voice clocks, looping,
// stopping, and the record of plays that tests read to hear what the game did.

#include "engine/audio/ClockedAudio.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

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
