// `--audio-out`: the mixed sound of a headless run, as a tester listens to it: the kick-off whistle where
// the match starts, the music only when "MusicPref" lets it play, silence while the match is paused.

#include "app/Program.h"
#include "art/SoundArt.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "platform/SqlitePreferences.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kd {
namespace {

using test::TempDir;

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

Wav readWav(const std::string& path) {
    const std::string bytes = test::readBytes(path);
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return wav;
    EXPECT_EQ(littleEndian(bytes, 4, 4), bytes.size() - 8);
    wav.channels = static_cast<int>(littleEndian(bytes, 22, 2));
    wav.rate = static_cast<int>(littleEndian(bytes, 24, 4));
    wav.bits = static_cast<int>(littleEndian(bytes, 34, 2));
    const std::uint32_t data = littleEndian(bytes, 40, 4);
    EXPECT_EQ(data, bytes.size() - 44);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, at, 2)));
    return wav;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// A match started directly, its store seeded as the menu and the ground screen leave it.
class AudioOutTest : public ::testing::Test {
protected:
    struct Run {
        Wav wav;
        long whistleFrame = -1; // the audio frame the first whistle started on
    };

    Run run(int musicPref, const std::string& script = "") {
        const std::string dir = scratch.file("data");
        std::filesystem::create_directories(dir);
        {
            auto store = SqlitePreferences::open(SqlitePreferencesDef{.path = SqlitePreferences::pathIn(dir)});
            for (const auto& [key, value] : {std::pair{keys::kDefaultPref, 1}, std::pair{keys::kSoundPref, 1},
                                             std::pair{keys::kMusicPref, musicPref}, std::pair{keys::kGameTime, 1},
                                             std::pair{keys::kOpponentFlag, 1}})
                store->setInt(key, value);
        }
        std::vector<std::string> args{"--headless", "--screen",    "Game-vx",
                                      "--seconds",  "3",           "--data-dir",
                                      dir,          "--audio-out", scratch.file("run.wav")};
        if (!script.empty()) {
            test::writeBytes(scratch.file("input.txt"), script);
            args.insert(args.end(), {"--input", scratch.file("input.txt")});
        }
        auto parsed = Program::parse(args);
        EXPECT_TRUE(std::holds_alternative<Options>(parsed));
        Program program(std::get<Options>(parsed));
        Run result;
        program.onFinished = [&](Engine& engine) {
            for (const PlayedSound& played : engine.audio().history())
                if (played.clip == "whistle" && result.whistleFrame < 0) result.whistleFrame = played.frame;
        };
        EXPECT_EQ(program.run().exitCode, 0);
        result.wav = readWav(scratch.file("run.wav"));
        return result;
    }

    // The first sample of audio frame `frame` at the default step.
    static std::size_t sampleOfFrame(long frame) {
        return static_cast<std::size_t>(std::llround(frame * static_cast<double>(1.0f / 60.0f) * kMixerRate));
    }

    TempDir scratch;
};

TEST_F(AudioOutTest, TheKickOffWhistleSoundsAtTheMatchStartAndNothingElseWithoutMusic) {
    const Run r = run(0);
    EXPECT_EQ(r.wav.rate, kMixerRate);
    EXPECT_EQ(r.wav.channels, 1);
    EXPECT_EQ(r.wav.bits, 16);
    // 180 frames of 1/60 s: three seconds.
    EXPECT_EQ(r.wav.samples.size(), sampleOfFrame(180));

    // The whistle plays as the match starts, and the mix holds it from that frame on, sample for sample, at
    // the sound manager's volume.
    ASSERT_GE(r.whistleFrame, 0);
    EXPECT_LE(r.whistleFrame, 1);
    const std::size_t start = sampleOfFrame(r.whistleFrame);
    const AudioClipPtr whistle = art::makeWhistleClip();
    ASSERT_EQ(whistle->sampleRate, kMixerRate);
    ASSERT_LT(start + whistle->samples.size(), r.wav.samples.size());
    for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(r.wav.samples[i], 0) << "before the whistle, sample " << i;
    int mismatches = 0;
    for (std::size_t i = 0; i < whistle->samples.size(); ++i) {
        const long expected = std::lround(whistle->samples[i] * 0.65f * 32767.0f);
        if (std::abs(r.wav.samples[start + i] - expected) > 1) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(rms(r.wav.samples, start, start + whistle->samples.size()), 1000.0);
    // Then side 1 thinks about its first shot: with "MusicPref" 0 there is nothing to hear.
    EXPECT_EQ(rms(r.wav.samples, start + whistle->samples.size(), r.wav.samples.size()), 0.0);
}

TEST_F(AudioOutTest, MusicPlaysUnderneathUntilThePauseMutesEverything) {
    // P pauses on its release, at frame 90 (1.5 s).
    const Run r = run(1, "89 key p down\n90 key p up\n");
    ASSERT_GE(r.whistleFrame, 0);
    const AudioClipPtr whistle = art::makeWhistleClip();
    const std::size_t whistleEnd = sampleOfFrame(r.whistleFrame) + whistle->samples.size();
    const std::size_t paused = sampleOfFrame(92);
    ASSERT_LT(whistleEnd, paused);
    EXPECT_GT(rms(r.wav.samples, whistleEnd, sampleOfFrame(89)), 300.0) << "the music";
    EXPECT_EQ(rms(r.wav.samples, paused, r.wav.samples.size()), 0.0) << "paused";
    EXPECT_GT(r.wav.samples.size(), paused + kMixerRate);
}

} // namespace
} // namespace kd
