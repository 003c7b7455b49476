// The pause menu on both match screens, driven by keys and taps as a player would: what each key and
// button does paused and unpaused, time standing still and coming back where it was, the sound muted
// and restored, the ways out, and a paused shot that ends as an unpaused one.

#include "core/Tags.h"
#include "engine/Physics.h"
#include "engine/audio/ClockedAudio.h"
#include "presentation/SoundManager.h"
#include "support/PauseFixture.h"
#include "units/BallManager.h"

#include <algorithm>
#include <vector>

namespace kd::test {
namespace {

using PM = PauseManager;

struct Step {
    enum Kind { KeyDown, KeyUp, Click, Tap } kind;
    std::string name; // the key, or the button clicked
    Vec2 at{0.0f};    // where a tap lands
};

// Over the pitch's corner, clear of every button of the panels and the HUD.
constexpr Vec2 kBesideThePanel{200.0f, 90.0f};

struct Outcome {
    bool paused = false;
    const char* screen = nullptr; // another screen opened; null: the same one
    bool reloaded = false;        // the same screen, built afresh
    bool formations = false;      // the formation panel is up
    int request = 0;              // formationChangeRequestID afterwards
};

struct Row {
    const char* what;
    bool pausedBefore;
    std::vector<Step> steps;
    Outcome after;
    bool matchOnly = false; // the shoot-out has no formation panel
    int gameMode = 0;
    int tournament = 0;
};

const std::vector<Row>& rows() {
    using S = Step;
    static const std::vector<Row> table = {
        {"P goes down", false, {{S::KeyDown, "p"}}, {.paused = true}},
        {"P goes down", true, {{S::KeyDown, "p"}}, {.paused = false}},
        {"P goes down and up", false, {{S::KeyDown, "p"}, {S::KeyUp, "p"}}, {.paused = true}},
        {"Escape goes down", false, {{S::KeyDown, "escape"}}, {.paused = false}},
        {"Escape goes down", true, {{S::KeyDown, "escape"}}, {.paused = true}},
        {"Escape goes down and up", false, {{S::KeyDown, "escape"}, {S::KeyUp, "escape"}}, {.paused = true}},
        {"Escape goes down and up", true, {{S::KeyDown, "escape"}, {S::KeyUp, "escape"}}, {.paused = false}},
        {"R goes down", false, {{S::KeyDown, "r"}}, {.reloaded = true}},
        {"R goes down", true, {{S::KeyDown, "r"}}, {.reloaded = true}},
        {"a tap on the HUD's pause button", false, {{S::Click, PM::kPauseBtn}}, {.paused = true}},
        {"a tap on the HUD's pause button", true, {{S::Click, PM::kPauseBtn}}, {.paused = false}},
        {"Resume", true, {{S::Click, PM::kResumeBtn}}, {.paused = false}},
        {"Restart", true, {{S::Click, PM::kRestartBtn}}, {.reloaded = true}},
        {"Menu", true, {{S::Click, PM::kMenuBtn}}, {.screen = screens::kMenu}},
        {"Tournament", true, {{S::Click, PM::kContinueTournamentBtn}}, {.screen = screens::kTournament}, false, 0, 1},
        {"a tap beside the panel's buttons", true, {{S::Tap, "", kBesideThePanel}}, {.paused = true}},
        {"Formation",
         true,
         {{S::Click, PM::kP1FormationBtn}},
         {.paused = true, .formations = true, .request = 1},
         true},
        {"P2 formation",
         true,
         {{S::Click, PM::kP2FormationBtn}},
         {.paused = true, .formations = true, .request = 2},
         true,
         1},
        {"Done",
         true,
         {{S::Click, PM::kP1FormationBtn}, {S::Click, PM::kDoneBtn}},
         {.paused = true, .request = 1},
         true},
        {"P with the formation panel up",
         true,
         {{S::Click, PM::kP1FormationBtn}, {S::KeyDown, "p"}},
         {.paused = false, .request = 1},
         true},
    };
    return table;
}

class PauseKeysAndButtons : public PauseFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseKeysAndButtons, DoWhatTheyShouldPausedAndUnpaused) {
    const std::string screen = GetParam();
    for (const Row& row : rows()) {
        if (row.matchOnly && screen != screens::kGame) continue;
        SCOPED_TRACE(std::string(row.what) + (row.pausedBefore ? ", paused" : ", playing"));
        // Each row on a fresh copy of the screen, the last one's keys let go and left as a player would
        // leave it.
        for (const char* held : {"p", "escape", "r"}) key(held, false);
        if (engine->findObjectOfType<PauseManager>()) pause().UnPauseGame();
        run.formationRequest = FormationRequest{};
        open(screen, {{keys::kGameMode, row.gameMode}, {keys::kIsTournament, row.tournament}});
        if (row.pausedBefore) press("p");
        ASSERT_EQ(pause().isPaused, row.pausedBefore);
        const double playedBefore = engine->time().timeSinceLevelLoad;

        for (const Step& step : row.steps) {
            if (step.kind == Step::Click) {
                ASSERT_TRUE(shown(step.name)) << step.name << " is not on the screen";
                click(step.name);
            } else if (step.kind == Step::Tap) {
                tapAt(step.at);
            } else {
                key(step.name, step.kind == Step::KeyDown);
            }
        }

        const Outcome& want = row.after;
        EXPECT_EQ(engine->activeSceneName(), want.screen ? want.screen : screen);
        if (want.screen) {
            // Every way out unpauses first: the next screen starts with sound and running time.
            EXPECT_FLOAT_EQ(engine->listenerVolume(), 1.0f);
            EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
            continue;
        }
        EXPECT_EQ(engine->time().timeSinceLevelLoad < 0.1, want.reloaded) << "played " << playedBefore << " s before";
        PauseManager& pm = pause();
        EXPECT_EQ(pm.isPaused, want.paused);
        EXPECT_EQ(pm.currentPage, want.paused ? PM::Page::PAUSE : PM::Page::PLAY);
        EXPECT_FLOAT_EQ(engine->time().timeScale, want.paused ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(engine->listenerVolume(), want.paused ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(dynamic_cast<ClockedAudio&>(engine->audio()).listenerVolume(), want.paused ? 0.0f : 1.0f);
        EXPECT_EQ(pm.pausePlane && pm.pausePlane->activeSelf(), want.paused);
        EXPECT_EQ(pm.formationPlane && pm.formationPlane->activeSelf(), want.formations);
        EXPECT_EQ(run.formationRequest.formationChangeRequestID, want.request);
        // Hidden with their panel, the 3-D buttons cannot be tapped while the match runs.
        if (!want.paused) {
            EXPECT_FALSE(shown(PM::kResumeBtn));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothMatchScreens, PauseKeysAndButtons, ::testing::Values(screens::kGame, screens::kPenalty),
                         [](const auto& info) {
                             return std::string(info.param) == screens::kGame ? "Match" : "ShootOut";
                         });

class Pause : public PauseFixture {};

TEST_F(Pause, TimeStandsStillAndComesBackAtTheScaleItHad) {
    GlobalGameManager& gm = open(screens::kGame);
    engine->time().timeScale = 0.5f;
    frames(1);
    const double clock = engine->time().timeSinceLevelLoad;
    const float bar = gm.p1TimeBarCurrentScale;
    press("p");
    EXPECT_FLOAT_EQ(pause().savedTimeScale, 0.5f);
    frames(120);
    EXPECT_NEAR(engine->time().timeSinceLevelLoad, clock + 0.5 / 60.0, 1e-9) << "only the frame P went down on counts";
    EXPECT_FLOAT_EQ(gm.p1TimeBarCurrentScale, bar - 0.5f / 60.0f / gm.p1ShootTime);
    EXPECT_EQ(gm.remainingTime, "02 : 59");
    press("p");
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.5f);

    // Leaving a screen that was never paused keeps the time scale in force, so a screen that refuses
    // to open leaves the match running.
    makeEngine();
    registerGame(*engine, assets);
    open(screens::kGame);
    EXPECT_FLOAT_EQ(pause().savedTimeScale, 0.0f);
    pause().UnPauseGame();
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
}

// The panels are made at the screen's first pause, once: a match played through without a pause never
// holds their art, and pausing again shows the same panel.
TEST_F(Pause, ThePanelsAreMadeAtTheFirstPauseAndOnlyThen) {
    open(screens::kGame);
    frames(60);
    EXPECT_EQ(engine->find("PausePanel"), nullptr);
    EXPECT_EQ(engine->find("FormationPanel"), nullptr);
    press("p");
    GameObject* panel = pause().pausePlane;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine->find("PausePanel"), panel);
    EXPECT_NE(pause().formationPlane, nullptr);
    EXPECT_TRUE(shown(PM::kResumeBtn));
    press("p");
    EXPECT_FALSE(panel->activeSelf());
    press("p");
    EXPECT_EQ(pause().pausePlane, panel);
    EXPECT_TRUE(shown(PM::kResumeBtn));
}

// The veils that dim the view behind the panels are one colour all over: a soft-edged picture stretched
// over the view lightens a band along its borders, and one colour is drawn as a plain fill.
TEST_F(Pause, TheVeilsBehindThePanelsAreOneColourAllOver) {
    const auto expectOneColour = [this](const char* name) {
        SCOPED_TRACE(name);
        GameObject* veil = engine->find(name);
        ASSERT_NE(veil, nullptr);
        const TexturePtr texture = veil->getComponent<MeshRenderer>()->material.mainTexture;
        ASSERT_NE(texture, nullptr);
        texture->paint();
        ASSERT_FALSE(texture->rgba.empty());
        for (std::size_t i = 4; i < texture->rgba.size(); ++i) ASSERT_EQ(texture->rgba[i], texture->rgba[i % 4]) << i;
        EXPECT_GT(texture->rgba[3], 0);
    };
    open(screens::kGame);
    frames(2);
    press("p");
    expectOneColour("PauseBackdropFace");
    click(PM::kP1FormationBtn);
    expectOneColour("FormationBackdropFace");
}

struct SoundSettings {
    int sound, music;
};

// The pause mutes through the listener alone: the stored settings and the music's own volume are left
// as they were, whatever they hold, so resuming brings back exactly what played before.
TEST_F(Pause, ResumingBringsBackTheSoundTheStoredSettingsGive) {
    for (const SoundSettings s : {SoundSettings{1, 1}, {0, 0}, {1, 0}, {0, 1}, {2, 2}, {1, 7}, {-3, 2}}) {
        SCOPED_TRACE("SoundPref " + std::to_string(s.sound) + ", MusicPref " + std::to_string(s.music));
        makeEngine();
        registerGame(*engine, assets);
        open(screens::kGame, {{keys::kSoundPref, s.sound}, {keys::kMusicPref, s.music}});
        SoundManager& sound = *run.sound.SoundInstance;
        const float music = sound.musicAudio->volume();
        EXPECT_FLOAT_EQ(music, s.music == 1 ? SoundManager::kMusicVolume : s.music == 0 ? 0.0f : 1.0f);

        press("p");
        frames(30);
        EXPECT_FLOAT_EQ(engine->listenerVolume(), 0.0f);
        EXPECT_FLOAT_EQ(sound.musicAudio->volume(), music);
        press("p");
        frames(2);
        EXPECT_FLOAT_EQ(engine->listenerVolume(), 1.0f);
        EXPECT_FLOAT_EQ(dynamic_cast<ClockedAudio&>(engine->audio()).listenerVolume(), 1.0f);
        EXPECT_FLOAT_EQ(sound.musicAudio->volume(), music);
        EXPECT_TRUE(sound.musicAudio->isPlaying());
        EXPECT_EQ(prefs->getInt(keys::kSoundPref), s.sound);
        EXPECT_EQ(prefs->getInt(keys::kMusicPref), s.music);

        engine->audio().clearHistory();
        sound.OnGoal();
        EXPECT_EQ(engine->audio().history().size(), s.sound == 1 ? 1u : 0u) << "effects play as the setting says";
    }
}

TEST_F(Pause, RestartStartsTheMatchAfreshWithTimeAndSoundOn) {
    for (const char* screen : {screens::kGame, screens::kPenalty}) {
        SCOPED_TRACE(screen);
        makeEngine();
        registerGame(*engine, assets);
        open(screen, {{keys::kSoundPref, 1}}, 4.0);
        run.match.playerGoals = 3;
        run.match.opponentGoals = 2;
        run.match.round = 2;
        run.match.shootHappened = true;
        press("p");
        click(PM::kRestartBtn);

        GlobalGameManager& fresh = controller();
        EXPECT_EQ(engine->activeSceneName(), screen);
        EXPECT_LT(engine->time().timeSinceLevelLoad, 0.1);
        EXPECT_EQ(run.match.playerGoals, 0);
        EXPECT_EQ(run.match.opponentGoals, 0);
        EXPECT_EQ(run.match.round, 1);
        EXPECT_FALSE(run.match.shootHappened);
        EXPECT_FALSE(run.match.gameIsFinished);
        EXPECT_EQ(fresh.remainingTime, "03 : 00");
        EXPECT_FALSE(pause().isPaused);
        EXPECT_FALSE(pause().pausePlane && pause().pausePlane->activeSelf());
        EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(engine->listenerVolume(), 1.0f);
        if (screen == std::string(screens::kPenalty)) {
            EXPECT_EQ(run.penalty.penaltyRound, 1);
        }
    }
}

// After the final whistle the result panel's buttons leave through the pause menu too, so a match
// paused on its result panel still hands the next screen its sound.
TEST_F(Pause, TheResultPanelLeavesThroughThePauseMenu) {
    struct Way {
        const char* button;
        const char* opens;
    };
    for (const Way way : {Way{"BtnMenu", screens::kMenu}, Way{"BtnRestart", screens::kGame},
                          Way{"BtnContinueTournament", screens::kTournament}}) {
        SCOPED_TRACE(way.button);
        makeEngine();
        registerGame(*engine, assets);
        GlobalGameManager& gm = open(screens::kGame, {{keys::kIsTournament, 1}});
        run.match.gameIsFinished = true;
        gm.manageGameFinishState();
        press("p");
        ASSERT_FLOAT_EQ(engine->listenerVolume(), 0.0f);
        click(way.button);
        EXPECT_EQ(engine->activeSceneName(), way.opens);
        EXPECT_LT(engine->time().timeSinceLevelLoad, 0.1) << "a new screen";
        EXPECT_FLOAT_EQ(engine->listenerVolume(), 1.0f);
    }
}

// Where every body is and how it moves, by object name.
using Snapshot = std::vector<std::tuple<std::string, Vec3, Vec3>>;

class PausedShot : public PauseFixture {
protected:
    Snapshot snapshot() {
        Snapshot s;
        for (const auto& o : engine->objects())
            if (!o->destroyed() && o->activeInHierarchy())
                if (auto* body = o->getComponent<Rigidbody>())
                    s.emplace_back(o->name(), o->transform().position(), body->velocity());
        return s;
    }

    // Paused for `frames` frames, with taps over the pitch and on the formation panel (formation 0 kept,
    // so a goal would line up alike). The frame P goes down on still runs; the one Escape comes up on,
    // which resumes, does not.
    void pauseFor(int paused) {
        key("p", true);
        speedsAtPause.push_back(ballSpeed());
        const Snapshot frozen = snapshot();
        tapAt(kBesideThePanel);
        click(PM::kP1FormationBtn);
        click(IngameFormation::buttonName(0));
        click(PM::kDoneBtn);
        frames(paused - 8);
        EXPECT_EQ(snapshot(), frozen) << "nothing moves while paused";
        key("p", false);
        key("escape", true);
        key("escape", false);
    }

    // Side 1's fourth unit flicked hard at the ball, and the match run on for 8 s, with a pause of 90
    // frames beginning at each of `pauseAt` (frames of running time after the flick); a snapshot every
    // 30 frames of running time.
    std::vector<Snapshot> play(const std::vector<int>& pauseAt) {
        makeEngine(5);
        registerGame(*engine, assets);
        open(screens::kGame, {{keys::kSoundPref, 1}, {keys::kMusicPref, 1}}, 1.5);
        const Vec3 unit = run.teams.playerTeam[3]->transform().position();
        const Vec3 ball = engine->findWithTag(tags::kBall)->transform().position();
        flick(unit, ball, 2.5f);
        EXPECT_TRUE(run.match.shootHappened);

        std::vector<Snapshot> taken;
        for (int running = 1; running <= 480; ++running) {
            if (std::find(pauseAt.begin(), pauseAt.end(), running) != pauseAt.end())
                pauseFor(90);
            else
                frames(1);
            if (running % 30 == 0) taken.push_back(snapshot());
        }
        return taken;
    }
    float ballSpeed() { return glm::length(engine->findWithTag(tags::kBall)->getComponent<Rigidbody>()->velocity()); }
    std::vector<float> speedsAtPause;
};

TEST_F(PausedShot, EndsExactlyAsTheSameShotUnpaused) {
    const std::vector<Snapshot> straight = play({});
    const double clock = engine->time().timeSinceLevelLoad;
    const int shots =
        run.match.playerShoots + run.match.playerPasses + run.match.opponentShoots + run.match.opponentPasses;
    EXPECT_GE(shots, 2) << "the run was written to see the CPU answer";

    // Paused with the ball in full flight, rolling slowly (where a per-frame rule slows it), and while
    // the CPU waits to shoot and after its shot.
    const std::vector<Snapshot> paused = play({20, 75, 260, 450});
    ASSERT_EQ(speedsAtPause.size(), 4u);
    EXPECT_GT(speedsAtPause[0], BallManager::kFastSpeed);
    EXPECT_GT(speedsAtPause[1], 0.0f);
    EXPECT_LT(speedsAtPause[1], BallManager::kFastSpeed) << "slow enough for the per-frame friction";
    EXPECT_EQ(speedsAtPause[2], 0.0f);
    EXPECT_GT(speedsAtPause[3], 0.0f);
    EXPECT_DOUBLE_EQ(engine->time().timeSinceLevelLoad, clock);
    EXPECT_EQ(run.match.playerShoots + run.match.playerPasses + run.match.opponentShoots + run.match.opponentPasses,
              shots);
    ASSERT_EQ(paused.size(), straight.size());
    for (std::size_t i = 0; i < straight.size(); ++i) EXPECT_EQ(paused[i], straight[i]) << "snapshot " << i;
}

} // namespace
} // namespace kd::test
