// Aiming and shooting a human unit on the real match screen, driven by the pointer as a player would.

#include "support/MatchFixture.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "teams/TeamsManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kd::test {
namespace {

class AimingFixture : public MatchFixture {
protected:
    // A match whose units have finished lining up: they slide into place with their colliders off, so
    // a press would find nothing to hold before then.
    void begin(std::map<std::string, int> values = {}) {
        values.emplace(keys::kGameTime, 1);
        values.emplace(keys::kSoundPref, 1);
        store(values);
        gm = &startMatch();
        runFor(1.5);
        engine->audio().clearHistory();
    }

    // The same on a new engine, as a fresh run of the application, for one case of a table after another.
    void beginAfresh(std::map<std::string, int> values = {}) {
        makeEngine();
        registerGame(*engine, assets);
        begin(std::move(values));
    }

    static Vec3 offset(float length, float degrees) {
        const float r = glm::radians(degrees);
        return Vec3{std::cos(r) * length, std::sin(r) * length, 0.0f};
    }
    void pointer(InputEvent::Kind kind, const Vec3& world) {
        engine->queueInput(InputEvent{kind, Vec2(engine->mainCamera()->worldToScreenPoint(world)), 0, {}, {}});
        frames(1);
    }
    // Presses on the unit's centre and pulls the pointer `length` away at `degrees` counter-clockwise
    // from +x, then holds it; the drag step of the move's own frame measures the pull.
    void pull(GameObject* unit, float length, float degrees) {
        const Vec3 at = unit->transform().position();
        pointer(InputEvent::Kind::MouseDown, at);
        pointer(InputEvent::Kind::MouseMove, at + offset(length, degrees));
    }
    void release() {
        engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, engine->input().mousePosition(), 0, {}, {}});
        frames(1);
    }
    // P pressed and let go: pauses a running match, resumes a paused one.
    void togglePause() {
        for (const auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
            engine->queueInput(InputEvent{kind, {}, 0, {}, "p"});
            frames(1);
        }
    }
    // Force of a shot of side 1's team `team` pulled `length` (up to the cap).
    static float shotForce(int team, float length) {
        const float power = TeamsManager::getTeamSettings(team).power;
        return 9.0f * std::min(length, 3.0f) * (power / 35.0f + 1.0f) / 1.25f;
    }

    GameObject* tagged(const char* tag) { return engine->findWithTag(tag); }
    bool shown(const char* tag) { return tagged(tag)->getComponent<MeshRenderer>()->enabled(); }
    // The arrow, the ring, the aim arrow and the aim point always show and hide together.
    bool aimShown() {
        const bool arrow = shown("helperArrow");
        EXPECT_EQ(shown("shootCircle"), arrow);
        EXPECT_EQ(shown("aimArrowBody"), arrow);
        EXPECT_EQ(shown("mouseHelperEnd"), arrow);
        return arrow;
    }

    int linesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : engine->log().lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // The number after the last log line that starts with `prefix`.
    std::optional<float> lastValue(const std::string& prefix) const {
        const auto& lines = engine->log().lines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return std::stof(it->substr(prefix.size()));
        return std::nullopt;
    }
    int shotSounds() const {
        int n = 0;
        for (const auto& p : engine->audio().history())
            for (const auto& clip : run.sound.SoundInstance->ShootClip) n += p.clip == clip->name ? 1 : 0;
        return n;
    }
    static Vec3 velocityOf(GameObject* unit) { return unit->getComponent<Rigidbody>()->velocity(); }
    int shotsAndPasses() const {
        return run.match.playerShoots + run.match.playerPasses + run.match.opponentShoots + run.match.opponentPasses;
    }

    GlobalGameManager* gm = nullptr;
};

// --- a full shot, from the pull to the impulse --------------------------------------------------------

struct ShotCase {
    const char* name;
    int team;        // "PlayerFlag"
    float length;    // of the pull, world units
    float degrees;   // its direction, counter-clockwise from +x
    float scale;     // of the arrow and the ring
    float aimLength; // of the aim arrow: the team's aim ÷ 2.5 + 1.5
    float force;     // |impulse|
    bool shot;       // counted as a shot, else as a pass
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class Shooting : public AimingFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shooting, APullShowsTheAimAndTheReleaseShootsTheOtherWay) {
    const ShotCase& c = GetParam();
    begin({{keys::kPlayerFlag, c.team}});
    GameObject* unit = engine->find("PlayerUnit-4");
    auto* control = unit->getComponent<playerController>();
    const Vec3 centre = unit->transform().position();
    const Vec3 toPointer = offset(1.0f, c.degrees);

    pull(unit, c.length, c.degrees);
    ASSERT_TRUE(aimShown());
    EXPECT_NEAR(control->currentDistance, c.length, 1e-3f);
    EXPECT_NEAR(control->pwr, 9.0f * std::min(c.length, 3.0f), 1e-2f);

    // The arrow turns towards the pointer; arrow and ring grow with the pull.
    Transform& arrow = tagged("helperArrow")->transform();
    EXPECT_NEAR(glm::dot(arrow.right(), toPointer), 1.0f, 1e-4f);
    EXPECT_NEAR(arrow.localScale().x, c.scale, 2e-3f);
    EXPECT_NEAR(tagged("shootCircle")->transform().localScale().y, c.scale, 2e-3f);
    EXPECT_NEAR(glm::distance(Vec2(tagged("shootCircle")->transform().position()), Vec2(centre)), 0.0f, 1e-4f);

    // The aim arrow points the way the unit will go and starts outside the disc.
    Transform& aim = tagged("aimArrow")->transform();
    const Vec3 aimWay = glm::normalize(aim.transformPoint(Vec3{1, 0, 0}) - aim.position());
    EXPECT_NEAR(glm::dot(aimWay, -toPointer), 1.0f, 1e-4f);
    EXPECT_NEAR(aim.localScale().x, -c.aimLength, 1e-4f);
    EXPECT_GT(glm::dot(aim.position() - centre, -toPointer), pitch::kDiscRadius - 0.05f);

    // The aim point mirrors the pointer through the unit, uncapped.
    const Vec3 aimPoint = tagged("mouseHelperEnd")->transform().position();
    EXPECT_NEAR(glm::distance(aimPoint, centre - toPointer * c.length), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(aimPoint.z, -0.5f);

    release();
    EXPECT_FALSE(aimShown());
    EXPECT_NEAR(lastValue("currentDistance: ").value_or(-1.0f), c.length, 1e-3f);
    EXPECT_NEAR(lastValue("shoot power: ").value_or(-1.0f), c.force, 2e-3f);
    const Vec3 v = velocityOf(unit);
    EXPECT_NEAR(glm::length(v), c.force / unit->getComponent<Rigidbody>()->mass(), 2e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), -toPointer), 1.0f, 1e-4f) << "away from the pointer";
    EXPECT_EQ(run.match.playerShoots, c.shot ? 1 : 0);
    EXPECT_EQ(run.match.playerPasses, c.shot ? 0 : 1);
    EXPECT_EQ(run.match.opponentShoots + run.match.opponentPasses, 0);
    EXPECT_EQ(shotSounds(), 1);
    EXPECT_FALSE(run.turn.canShoot);
    EXPECT_TRUE(run.match.shootHappened) << "the shot sequence has started";
}

INSTANTIATE_TEST_SUITE_P(Aiming, Shooting,
                         ::testing::Values(
                             // The shortest pull that shoots: pwr 6.75.
                             ShotCase{"ShortestPull", 0, 0.7502f, 30.0f, 4.032f, 2.7f, 6.4819f, false},
                             ShotCase{"FullPullPower9", 4, 3.0f, 180.0f, 9.725f, 2.3f, 27.1543f, true},
                             ShotCase{"FullPullPower5", 1, 3.0f, 90.0f, 9.725f, 3.5f, 24.6857f, true},
                             ShotCase{"FullPullPower3IsAPass", 3, 3.0f, 250.0f, 9.725f, 3.9f, 23.4514f, false},
                             // Power stops growing at 3; the aim point does not.
                             ShotCase{"PullOf5ShootsLike3", 4, 5.0f, 315.0f, 9.725f, 2.3f, 27.1543f, true},
                             // Either side of 24, which still counts as a pass.
                             ShotCase{"JustUnder24", 0, 2.76f, 135.0f, 9.2563f, 2.7f, 23.8464f, false},
                             ShotCase{"JustOver24", 0, 2.80f, 0.0f, 9.3360f, 2.7f, 24.192f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pulls and releases that must not shoot ------------------------------------------------------------

using Aiming = AimingFixture;

TEST_F(Aiming, APullShorterThanThreeQuartersShowsNothingAndItsReleaseCancels) {
    begin();
    GameObject* unit = engine->find("PlayerUnit-4");

    // Held on the very centre: no length, no direction, nothing shown.
    pull(unit, 0.0f, 0.0f);
    EXPECT_FALSE(aimShown());
    EXPECT_EQ(unit->getComponent<playerController>()->shootDirectionVector, Vec3{0.0f});
    EXPECT_FALSE(glm::any(glm::isnan(tagged("mouseHelperEnd")->transform().position())));
    release();

    pull(unit, 0.7498f, 45.0f);
    EXPECT_FALSE(aimShown());
    release();
    EXPECT_NEAR(lastValue("currentDistance: ").value_or(-1.0f), 0.7498f, 1e-3f);
    EXPECT_EQ(linesStartingWith("shoot power: "), 0);
    EXPECT_EQ(velocityOf(unit), Vec3{0.0f});
    EXPECT_EQ(shotsAndPasses(), 0);
    EXPECT_EQ(shotSounds(), 0);
    EXPECT_FALSE(run.match.shootHappened);
    EXPECT_TRUE(run.turn.canShoot);

    // The turn goes on: a proper pull still shoots.
    pull(unit, 2.0f, 45.0f);
    EXPECT_TRUE(aimShown());
    release();
    EXPECT_EQ(run.match.playerPasses, 1);
    EXPECT_GT(glm::length(velocityOf(unit)), 1.0f);
}

TEST_F(Aiming, ASecondReleaseInTheSameTurnChangesNothing) {
    begin();
    GameObject* first = engine->find("PlayerUnit-4");
    GameObject* second = engine->find("PlayerUnit-5");
    // Pulled right, so the unit runs left into open grass.
    pull(first, 1.0f, 0.0f);
    release();
    ASSERT_EQ(run.match.playerPasses, 1);
    ASSERT_EQ(linesStartingWith("shoot power: "), 1);

    // Another unit while the first one rolls: no aim, no shot.
    pull(second, 3.0f, 90.0f);
    EXPECT_FALSE(aimShown());
    release();
    EXPECT_EQ(velocityOf(second), Vec3{0.0f});

    // The shooter itself: its new press drops the pull of 1 it shot with, and the spent shot keeps the
    // new pull from being measured.
    runFor(2.0);
    const Vec3 rolling = velocityOf(first);
    pull(first, 3.0f, 270.0f);
    EXPECT_FALSE(aimShown());
    release();
    EXPECT_EQ(lastValue("currentDistance: ").value_or(-1.0f), 0.0f);
    EXPECT_LE(glm::length(velocityOf(first)), glm::length(rolling) + 1e-4f) << "no second impulse";

    EXPECT_EQ(linesStartingWith("shoot power: "), 1);
    EXPECT_EQ(shotsAndPasses(), 1);
    EXPECT_EQ(shotSounds(), 1);
    // One shot sequence: the turn passes to side 2 once the pieces have rolled.
    runFor(1.6);
    EXPECT_EQ(run.match.round, 2);
    EXPECT_TRUE(run.match.opponentsTurn);
}

// A tap on a unit that has shot before: the press starts a new pull, so a release before any pull is
// measured is a cancelled shot, not the last shot again.
TEST_F(Aiming, ATapWithoutAPullAfterAShotCancels) {
    for (const bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "press and release in one frame" : "release on the next frame");
        beginAfresh();
        GameObject* unit = engine->find("PlayerUnit-4");
        pull(unit, 3.0f, 0.0f);
        release();
        ASSERT_EQ(run.match.playerShoots, 1);

        // Side 1's turn again, with the shooter standing still wherever it stopped.
        runFor(3.6);
        run.turn.opponentCanShoot = false;
        gm->setNewRound(2);
        ASSERT_TRUE(run.match.playersTurn && run.turn.canShoot);
        unit->getComponent<Rigidbody>()->setVelocity(Vec3{0.0f});
        frames(1);

        const Vec2 at = Vec2(engine->mainCamera()->worldToScreenPoint(unit->transform().position()));
        engine->queueInput(InputEvent{InputEvent::Kind::MouseDown, at, 0, {}, {}});
        if (!sameFrame) frames(1);
        engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, at, 0, {}, {}});
        frames(1);

        EXPECT_FALSE(aimShown());
        EXPECT_NEAR(lastValue("currentDistance: ").value_or(-1.0f), 0.0f, 1e-6f);
        EXPECT_EQ(linesStartingWith("shoot power: "), 1);
        EXPECT_EQ(velocityOf(unit), Vec3{0.0f});
        EXPECT_EQ(shotsAndPasses(), 1);
        EXPECT_EQ(shotSounds(), 1);
        EXPECT_TRUE(run.turn.canShoot) << "the turn goes on";
    }
}

TEST_F(Aiming, AgainstTheCpuSideOneCannotAimOnTheCpusTurn) {
    begin();
    GameObject* unit = engine->find("PlayerUnit-4");

    // The shot clock runs out while the player is still pulling: the pull freezes and the release
    // only takes the aim away.
    pull(unit, 2.0f, 200.0f);
    ASSERT_TRUE(aimShown());
    gm->setNewRound(1);
    ASSERT_TRUE(run.match.opponentsTurn);
    frames(2);
    release();
    EXPECT_FALSE(aimShown());
    EXPECT_EQ(linesStartingWith("currentDistance: "), 0);
    EXPECT_EQ(velocityOf(unit), Vec3{0.0f});

    // A fresh pull on the CPU's turn shows nothing and shoots nothing.
    pull(engine->find("PlayerUnit-5"), 3.0f, 100.0f);
    EXPECT_FALSE(aimShown());
    release();
    EXPECT_FALSE(aimShown());
    EXPECT_EQ(linesStartingWith("shoot power: "), 0);
    EXPECT_EQ(shotsAndPasses(), 0);
}

// With the turn and the shot still the human's, a goal being celebrated or the final whistle stops
// every pull: whether it began before or after, it shows nothing and its release shoots nothing.
TEST_F(Aiming, NoShotDuringAGoalOrAfterTheFinalWhistle) {
    struct Case {
        const char* name;
        int gameMode;
        int round;
        const char* unit;
        bool whistle;   // else a goal
        bool pullFirst; // the pull is under way when play stops
    };
    const Case cases[] = {
        {"goal, side 1", 0, 1, "PlayerUnit-4", false, false},
        {"goal during the pull", 0, 1, "PlayerUnit-4", false, true},
        {"goal, two players, side 2", 1, 2, "Player2Unit-4", false, false},
        {"whistle, side 1", 0, 1, "PlayerUnit-4", true, false},
        {"whistle during the pull", 1, 2, "Player2Unit-4", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAfresh({{keys::kGameMode, c.gameMode}});
        GameObject* unit = engine->find(c.unit);
        const auto stopPlay = [&] {
            if (c.whistle) {
                while (!run.match.gameIsFinished) frames(1);
                return;
            }
            // The ball of an earlier shot rolls into the goal that the side to move attacks.
            GameObject* ball = engine->findWithTag("ball");
            const char* goal = c.round == 1 ? "opponentGoalTrigger" : "playerGoalTrigger";
            const Vec3 mouth = engine->findWithTag(goal)->transform().position();
            ball->transform().setPosition(Vec3{mouth.x, mouth.y, ball->transform().position().z});
            for (int i = 0; i < 10 && !run.match.goalHappened; ++i) frames(1);
            // The teams glide back to their formations with their colliders off; the pause goes on
            // after that, with units that can be pressed again.
            runFor(1.8);
            ASSERT_TRUE(run.match.goalHappened);
        };
        if (c.whistle) {
            while (engine->time().timeSinceLevelLoad < 179.0) frames(1);
            run.turn.opponentCanShoot = false;
        }
        run.match.round = c.round;
        gm->roundTurnManager();
        ASSERT_TRUE(run.turn.canShoot);

        if (c.pullFirst) {
            pull(unit, 3.0f, 90.0f);
            ASSERT_TRUE(aimShown());
            stopPlay();
        } else {
            stopPlay();
            pull(unit, 3.0f, 90.0f);
            EXPECT_FALSE(aimShown());
        }
        const int before = shotsAndPasses();
        release();
        EXPECT_FALSE(aimShown());
        EXPECT_EQ(linesStartingWith("shoot power: "), 0);
        EXPECT_EQ(velocityOf(unit), Vec3{0.0f});
        EXPECT_EQ(shotsAndPasses(), before);
    }
}

// A release shoots with the pull as the pointer left it: the last move counts at once, also one made in
// the release's own frame.
TEST_F(Aiming, AReleaseShootsWithThePullUpToTheLastMove) {
    struct Case {
        const char* name;
        std::vector<float> moves; // pull lengths, one frame each
        bool liftWithLastMove;    // the last move and the release come in one frame
    };
    const Case cases[] = {
        {"one move, released on the next frame", {2.0f}, false},
        {"three moves, released on the next frame", {0.8f, 1.4f, 2.0f}, false},
        {"the last move in the release's frame", {1.0f, 2.0f}, true},
    };
    const float degrees = 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginAfresh();
        GameObject* unit = engine->find("PlayerUnit-4");
        const Vec3 centre = unit->transform().position();
        pointer(InputEvent::Kind::MouseDown, centre);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const Vec3 to = centre + offset(c.moves[i], degrees);
            if (i + 1 < c.moves.size() || !c.liftWithLastMove) {
                pointer(InputEvent::Kind::MouseMove, to);
                continue;
            }
            engine->queueInput(InputEvent{InputEvent::Kind::MouseMove, screenOf(to), 0, {}, {}});
            pointer(InputEvent::Kind::MouseUp, to);
        }
        if (!c.liftWithLastMove) release();

        EXPECT_NEAR(lastValue("currentDistance: ").value_or(-1.0f), 2.0f, 1e-3f);
        EXPECT_NEAR(lastValue("shoot power: ").value_or(-1.0f), shotForce(0, 2.0f), 2e-3f);
        const Vec3 v = velocityOf(unit);
        EXPECT_NEAR(glm::length(v) * unit->getComponent<Rigidbody>()->mass(), shotForce(0, 2.0f), 2e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(v), -offset(1.0f, degrees)), 1.0f, 1e-4f);
        EXPECT_EQ(run.match.playerPasses, 1);
    }
}

// Pausing gives up a pull under way: nothing shows under the pause panel and the release shoots nothing,
// whether the finger lifts while paused or once play goes on. The next press pulls afresh.
TEST_F(Aiming, APullHeldWhenTheGamePausesIsGivenUp) {
    for (const bool liftWhilePaused : {true, false}) {
        SCOPED_TRACE(liftWhilePaused ? "lifted while paused" : "lifted after resuming");
        beginAfresh();
        GameObject* unit = engine->find("PlayerUnit-4");
        const Vec3 centre = unit->transform().position();
        pull(unit, 2.5f, 120.0f);
        frames(1); // held
        ASSERT_TRUE(aimShown());

        togglePause();
        EXPECT_EQ(engine->time().timeScale, 0.0f);
        EXPECT_FALSE(aimShown()) << "given up with the pause";
        pointer(InputEvent::Kind::MouseMove, centre + offset(3.0f, 120.0f));
        EXPECT_FALSE(aimShown()) << "the finger pulls on under the panel";
        if (liftWhilePaused) {
            release();
            togglePause();
        } else {
            togglePause();
            pointer(InputEvent::Kind::MouseMove, centre + offset(2.8f, 110.0f));
            EXPECT_FALSE(aimShown()) << "held on after resuming";
            release();
        }
        runFor(0.5);
        EXPECT_EQ(engine->time().timeScale, 1.0f);
        EXPECT_FALSE(aimShown());
        EXPECT_EQ(linesStartingWith("shoot power: "), 0);
        EXPECT_EQ(velocityOf(unit), Vec3{0.0f});
        EXPECT_EQ(shotsAndPasses(), 0);
        EXPECT_FALSE(run.match.shootHappened);
        EXPECT_TRUE(run.turn.canShoot) << "the turn goes on";

        pull(unit, 2.0f, 120.0f);
        EXPECT_TRUE(aimShown());
        release();
        EXPECT_NEAR(lastValue("shoot power: ").value_or(-1.0f), shotForce(0, 2.0f), 2e-3f);
        EXPECT_EQ(run.match.playerPasses, 1);
    }
}

TEST_F(Aiming, TwoPlayersEachAimOnlyOnTheirOwnTurnsAndSideTwosShotsCountForSideTwo) {
    begin({{keys::kGameMode, 1}, {keys::kPlayerFlag, 0}, {keys::kPlayer2Flag, 8}}); // team 8: power 8, aim 7
    GameObject* side2 = engine->find("Player2Unit-4");
    ASSERT_TRUE(side2->activeInHierarchy());
    ASSERT_TRUE(run.match.playersTurn);

    pull(side2, 3.0f, 0.0f);
    EXPECT_FALSE(aimShown()) << "side 1 is to move";
    release();
    EXPECT_EQ(velocityOf(side2), Vec3{0.0f});
    EXPECT_EQ(linesStartingWith("currentDistance: "), 0);

    gm->setNewRound(1);
    ASSERT_TRUE(run.match.opponentsTurn);
    ASSERT_TRUE(run.turn.canShoot);
    pull(engine->find("PlayerUnit-4"), 3.0f, 0.0f);
    EXPECT_FALSE(aimShown()) << "side 2 is to move";
    release();

    pull(side2, 3.0f, 0.0f);
    ASSERT_TRUE(aimShown());
    EXPECT_NEAR(tagged("aimArrow")->transform().localScale().x, -(7.0f / 2.5f + 1.5f), 1e-4f) << "side 2's aim";
    release();
    EXPECT_NEAR(lastValue("shoot power: ").value_or(-1.0f), 26.5371f, 2e-3f);
    EXPECT_NEAR(glm::length(velocityOf(side2)), 26.5371f, 2e-3f);
    EXPECT_EQ(run.match.opponentShoots, 1);
    EXPECT_EQ(run.match.playerShoots + run.match.playerPasses, 0);

    // Side 2's shot sequence hands the turn to side 1.
    runFor(3.6);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_TRUE(run.match.playersTurn);

    gm->setNewRound(1);
    pull(engine->find("Player2Unit-5"), 1.0f, 180.0f);
    release();
    EXPECT_NEAR(lastValue("shoot power: ").value_or(-1.0f), 8.8457f, 2e-3f);
    EXPECT_EQ(run.match.opponentPasses, 1);
    EXPECT_EQ(run.match.opponentShoots, 1);
    EXPECT_EQ(run.match.playerShoots + run.match.playerPasses, 0);
}

// --- the selection rings ------------------------------------------------------------------------------

struct RingCase {
    const char* name;
    int gameMode;
    int round;
    bool goal;
    bool sideOneRings;
    bool sideTwoRings; // two-player matches only
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class SelectionRings : public AimingFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(SelectionRings, MarkTheUnitsOfTheSideToMoveUnlessAGoalIsBeingCelebrated) {
    const RingCase& c = GetParam();
    begin({{keys::kGameMode, c.gameMode}});
    run.match.round = c.round;
    gm->roundTurnManager();
    run.match.goalHappened = c.goal;
    frames(1);
    const auto ringShown = [](GameObject* unit) {
        GameObject* ring = unit->getComponent<playerController>()->selectionCircle;
        return ring->getComponent<MeshRenderer>()->enabled();
    };
    for (GameObject* unit : engine->findGameObjectsWithTag("Player")) {
        EXPECT_EQ(ringShown(unit), c.sideOneRings) << unit->name();
    }
    if (c.gameMode == 1) {
        for (GameObject* unit : engine->findGameObjectsWithTag("Player_2")) {
            EXPECT_EQ(ringShown(unit), c.sideTwoRings) << unit->name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Aiming, SelectionRings,
                         ::testing::Values(RingCase{"OwnTurn", 0, 1, false, true, false},
                                           RingCase{"CpusTurn", 0, 2, false, false, false},
                                           RingCase{"GoalOnOwnTurn", 0, 1, true, false, false},
                                           RingCase{"TwoPlayersSideOne", 1, 1, false, true, false},
                                           RingCase{"TwoPlayersSideTwo", 1, 2, false, false, true},
                                           RingCase{"TwoPlayersGoal", 1, 2, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kd::test
