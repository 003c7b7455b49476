// The sound manager: event gating by "SoundPref", music volume by "MusicPref", overlapping events, the
// music following the chosen ground, and one manager for the whole run.

#include "presentation/SoundManager.h"
#include "core/PrefKeys.h"
#include "screens/Screens.h"
#include "screens/SoundManagerResource.h"
#include "support/EngineFixture.h"

#include <map>

namespace kd::test {
namespace {

// Starts the engine on a screen that creates the manager, and keeps a plain pointer to it that the
// tests use without owning it.
class Sound : public EngineFixture {
protected:
    SoundManager* sound = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        registerSoundManager(*engine, assets);
        // Both screens create a manager, so going from A to B produces the second one that the
        // duplicate test needs.
        engine->registerScreen("A", [](Engine& e) { e.instantiate(resources::kSoundManager); });
        engine->registerScreen("B", [](Engine& e) { e.instantiate(resources::kSoundManager); });
        ASSERT_TRUE(engine->startOn("A"));
        frames(1);
        sound = run.sound.SoundInstance;
        ASSERT_NE(sound, nullptr);
        // Forgets what was played during start-up, so that played() lists only the sounds a test
        // causes.
        engine->audio().clearHistory();
    }
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const auto& p : engine->audio().history()) names.push_back(p.clip);
        return names;
    }
};

TEST_F(Sound, EventsPlayOnlyWhileSoundPrefIsExactlyOne) {
    // The values around 1 rule out a looser test such as "not zero" or "greater than zero".
    for (int value : {-1, 0, 2}) {
        prefs->setInt(keys::kSoundPref, value);
        sound->OnGoal();
        sound->OnButtonTap();
    }
    prefs->deleteKey(keys::kSoundPref);
    sound->OnStartWhistle();
    EXPECT_TRUE(played().empty());

    prefs->setInt(keys::kSoundPref, 1);
    sound->OnStartWhistle();
    ASSERT_EQ(played(), (std::vector<std::string>{"whistle"}));
    EXPECT_FLOAT_EQ(engine->audio().history().back().volume, 0.65f);
    // With nothing else playing, the event uses the manager's own source.
    EXPECT_TRUE(sound->selfAudioSource->isPlaying());
}

TEST_F(Sound, MusicVolumeFollowsMusicPrefAndKeepsRunningWhenSilent) {
    ASSERT_TRUE(sound->musicAudio->isPlaying()) << "the music runs from the start, silent while the key is absent";
    EXPECT_EQ(sound->musicAudio->volume(), 0.0f);

    prefs->setInt(keys::kMusicPref, 1);
    // The manager picks up a changed preference as frames run, so each change needs a frame before
    // the volume is read.
    frames(1);
    EXPECT_FLOAT_EQ(sound->musicAudio->volume(), 0.6f);

    prefs->setInt(keys::kMusicPref, 0);
    const float before = sound->musicAudio->time();
    frames(30);
    EXPECT_EQ(sound->musicAudio->volume(), 0.0f);
    EXPECT_TRUE(sound->musicAudio->isPlaying());
    EXPECT_GT(sound->musicAudio->time(), before) << "silenced, not stopped";

    prefs->setInt(keys::kMusicPref, 1);
    frames(1);
    // Set while the volume is 0.6, so leaving it alone can be told from silencing it.
    prefs->setInt(keys::kMusicPref, 2);
    frames(1);
    EXPECT_FLOAT_EQ(sound->musicAudio->volume(), 0.6f) << "other values leave the volume alone";
}

TEST_F(Sound, OverlappingEventsEachGetATemporarySourceThatGoesWhenItsClipEnds) {
    prefs->setInt(keys::kSoundPref, 1);
    sound->OnStartWhistle();
    // The whistle still occupies the manager's own source, so the goal sound gets a child object
    // named "sound".
    sound->OnGoal();
    EXPECT_EQ(played(), (std::vector<std::string>{"whistle", "goal"}));
    GameObject* extra = sound->gameObject().findChild("sound");
    ASSERT_NE(extra, nullptr);
    // The handle turns false when the object is destroyed, whereas the plain pointer must not be
    // used after that.
    ObjectHandle handle(extra);
    EXPECT_TRUE(extra->getComponent<AudioSource>()->isPlaying());

    runFor(2.4);
    EXPECT_TRUE(handle) << "kept while its 2.5 s clip plays";
    // 2.4 s and then 2.6 s in all fall on either side of the clip's 2.5 s.
    runFor(0.2);
    EXPECT_FALSE(handle);

    // The manager's own source is free again once the whistle is over, so no new object is made.
    sound->OnButtonTap();
    EXPECT_EQ(sound->gameObject().findChild("sound"), nullptr);
}

TEST_F(Sound, MusicSwitchesWithTheGroundAndIgnoresGroundsItHasNoMusicFor) {
    EXPECT_EQ(sound->musicAudio->clip->name, "music0");
    // Lets the first track get well past its beginning, so that the restart can be seen in the
    // play time.
    runFor(1.0);
    run.config.selectedFieldIndex = 2;
    frames(1);
    EXPECT_EQ(sound->musicAudio->clip->name, "music2");
    EXPECT_LT(sound->musicAudio->time(), 0.05f) << "restarted from its beginning";

    const std::size_t plays = engine->audio().history().size();
    frames(5);
    EXPECT_EQ(engine->audio().history().size(), plays) << "the same ground again changes nothing";

    run.config.selectedFieldIndex = 9;
    frames(1);
    EXPECT_EQ(sound->musicAudio->clip->name, "music2");
    // The index is remembered even though the music stays, so the manager's field and the playing
    // track can differ.
    EXPECT_EQ(sound->selectedFieldIndex, 9);
}

TEST_F(Sound, ASecondManagerRemovesItselfAndTheMusicPlaysOn) {
    runFor(1.0);
    const float before = sound->musicAudio->time();
    engine->loadScene("B");
    frames(3);
    // The first manager has survived the scene change, and it is the newcomer that gives way.
    EXPECT_EQ(run.sound.SoundInstance, sound);
    int managers = 0;
    // Destroyed objects may still be in the list, so they are left out of the count.
    for (const auto& o : engine->objects())
        if (!o->destroyed() && o->getComponent<SoundManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_GT(sound->musicAudio->time(), before) << "no restart";
}

TEST_F(Sound, ShotSoundsArePickedEvenly) {
    prefs->setInt(keys::kSoundPref, 1);
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i) {
        // Cleared before each shot, so the last entry is the clip this call picked.
        engine->audio().clearHistory();
        sound->OnShoot();
        ++counts[engine->audio().history().back().clip];
        frames(1);
    }
    ASSERT_EQ(counts.size(), 3u);
    // An even pick among three clips gives 3000 / 3 = 1000 each with a standard deviation of about
    // 26, so a margin of 120 leaves chance little room to fail the test.
    for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 120) << name;
}

} // namespace
} // namespace kd::test
