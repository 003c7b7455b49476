// Sound whose device opens on a thread of its own: frames run while it opens, the music started before
// it goes on on the device, the short sounds of that time are dropped, and every voice id keeps meaning
// the voice it was given for.

#include "engine/audio/DeferredAudio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/ClockedAudio.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kd {
namespace {

AudioClipPtr clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(c->sampleRate)), 0.25f);
    return c;
}

// An opener held until the test lets it go, with the device it made kept in sight.
class HeldOpener {
public:
    DeferredAudio::Opener opener(bool hasDevice) {
        return [this, hasDevice, go = release_.get_future().share()] {
            go.wait();
            DeferredAudio::Opened opened;
            if (hasDevice) {
                auto made = std::make_unique<ClockedAudio>();
                device = made.get();
                opened.device = std::move(made);
                opened.note = "audio: test device";
            } else {
                opened.note = "audio: no sound device (none here), playing silently";
            }
            return opened;
        };
    }
    void release() { release_.set_value(); }

    ClockedAudio* device = nullptr; // owned by the DeferredAudio, once opened

private:
    std::promise<void> release_;
};

// The headless backend with its sound swapped for one that opens late, as the window's does.
class LateSoundBackend final : public Backend {
public:
    LateSoundBackend(DeferredAudio::Opener open, Log& log)
        : inner_(makeHeadlessBackend(HeadlessBackendDef{.render = false}, log)),
          audio_(std::move(open), [&log](const std::string& line) { log.write(line); }) {}
    void pollEvents(std::vector<InputEvent>& out) override { inner_->pollEvents(out); }
    float frameSeconds(int targetFrameRate) override { return inner_->frameSeconds(targetFrameRate); }
    Renderer* renderer() override { return nullptr; }
    AudioDevice& audio() override { return audio_; }
    bool headless() const override { return true; }
    bool openUrl(const std::string&) override { return false; }
    DeferredAudio& late() { return audio_; }

private:
    std::unique_ptr<Backend> inner_;
    DeferredAudio audio_;
};

class DeferredAudioTest : public ::testing::Test {
protected:
    // A screen with a looping music source and a short sound, both started as the screen is built.
    void start(bool hasDevice) {
        log.setEcho(false);
        backend = std::make_unique<LateSoundBackend>(held.opener(hasDevice), log);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        engine->registerScreen("Sound", [this](Engine& e) {
            music = e.createObject("Music")->addComponent<AudioSource>();
            music->clip = clip("music", 2.0f);
            music->loop = true;
            music->setVolume(0.4f);
            music->playOnAwake = true;
            tap = e.createObject("Tap")->addComponent<AudioSource>();
            tap->clip = clip("tap", 1.0f);
            tap->playOnAwake = true;
        });
        ASSERT_TRUE(engine->startOn("Sound"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(false);
    }
    // Lets the opener finish and runs the frame that hands over.
    void open() {
        held.release();
        backend->late().waitForDevice();
        frames(1);
    }

    Log log;
    HeldOpener held;
    std::unique_ptr<LateSoundBackend> backend;
    std::unique_ptr<Engine> engine;
    AudioSource* music = nullptr;
    AudioSource* tap = nullptr;
};

TEST_F(DeferredAudioTest, FramesRunAndSoundsKeepTheirClocksWhileTheDeviceOpens) {
    start(true);
    frames(30);
    EXPECT_EQ(engine->time().frameCount, 30);
    EXPECT_FALSE(backend->late().deviceServes());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(tap->isPlaying()) << "half a second into a one-second sound";
    EXPECT_NEAR(tap->time(), 0.5f, 0.02f);
    frames(40);
    EXPECT_FALSE(tap->isPlaying());
    EXPECT_EQ(engine->audio().history().size(), 2u) << "both sounds count as played";
    held.release();
}

TEST_F(DeferredAudioTest, MusicGoesOnOnTheDeviceAndAShortSoundOfThatTimeIsDropped) {
    start(true);
    frames(10);
    open();
    ASSERT_TRUE(backend->late().deviceServes());
    ASSERT_NE(held.device, nullptr);
    EXPECT_TRUE(log.contains("audio: test device"));
    // The loop starts over on the device at the volume it had; the tap, a moment gone, does not.
    ASSERT_EQ(held.device->history().size(), 1u);
    EXPECT_EQ(held.device->history()[0].clip, "music");
    EXPECT_TRUE(held.device->history()[0].loop);
    EXPECT_FLOAT_EQ(held.device->history()[0].volume, 0.4f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(tap->isPlaying());

    // A sound started now plays on the device; its id is new and stopping it leaves the music alone.
    tap->play();
    EXPECT_EQ(held.device->playingCount(), 2);
    tap->stop();
    EXPECT_TRUE(music->isPlaying());
    music->setVolume(0.8f);
    EXPECT_EQ(held.device->playingCount(), 1);
    music->stop();
    EXPECT_EQ(held.device->playingCount(), 0);
    EXPECT_EQ(engine->audio().history().size(), 3u);
}

TEST_F(DeferredAudioTest, AnOldIdNeverReachesADeviceVoiceOfTheSameNumber) {
    start(true);
    // The music's first voice was 1 on the stand-in; it plays again as 3 and moves to the device, where it
    // is the first voice, 1 there.
    const std::uint64_t stale = 1;
    music->stop();
    music->play();
    open();
    ASSERT_EQ(held.device->playingCount(), 1);
    engine->audio().setVolume(stale, 0.0f);
    engine->audio().stop(stale);
    EXPECT_FALSE(engine->audio().isPlaying(stale));
    EXPECT_TRUE(music->isPlaying()) << "a stopped voice's id reached another voice";
    EXPECT_FLOAT_EQ(held.device->volume(1), 0.4f);
}

TEST_F(DeferredAudioTest, WithoutADeviceTheStandInGoesOnServingAndTheLogSaysSoOnce) {
    start(false);
    frames(5);
    open();
    frames(5);
    EXPECT_FALSE(backend->late().deviceServes());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(tap->isPlaying());
    const auto& lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "audio: no sound device (none here), playing silently"), 1);
}

TEST(DeferredAudio, GoesAwayWhileTheDeviceIsStillOpening) {
    HeldOpener held;
    auto audio = std::make_unique<DeferredAudio>(held.opener(true), nullptr);
    audio->play(clip("music", 1.0f), 1.0f, true);
    audio->advance(0.1f);
    // The opener finishes after the owner has begun to go; the device it made is closed with it.
    std::thread late([&held] { held.release(); });
    audio.reset();
    late.join();
    SUCCEED();
}

// Where no thread may start and sound may start only after a gesture (a browser page): the device opens
// on the caller's thread when asked, once, and the loop playing by then moves on to it.
TEST(DeferredAudioWhenAsked, OpensOnTheCallersThreadOnlyWhenAskedAndOnlyOnce) {
    int opened = 0;
    std::thread::id openedOn;
    ClockedAudio* device = nullptr;
    std::vector<std::string> notes;
    DeferredAudio audio(
        [&] {
            ++opened;
            openedOn = std::this_thread::get_id();
            DeferredAudio::Opened made;
            auto clocked = std::make_unique<ClockedAudio>();
            device = clocked.get();
            made.device = std::move(clocked);
            made.note = "audio: test device";
            return made;
        },
        [&notes](const std::string& line) { notes.push_back(line); }, DeferredAudio::Start::WhenAsked);
    const std::uint64_t music = audio.play(clip("music", 2.0f), 0.5f, true);
    for (int i = 0; i < 10; ++i) audio.advance(0.1f);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(audio.deviceServes());

    audio.openNow();
    audio.openNow();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    EXPECT_TRUE(audio.deviceServes());
    EXPECT_EQ(notes, (std::vector<std::string>{"audio: test device"}));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(audio.isPlaying(music)) << "the music goes on on the device";
    EXPECT_EQ(device->playingCount(), 1);
}

} // namespace
} // namespace kd
