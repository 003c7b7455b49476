// The CPU side: its set-up, its choice of shooter, its aim and the strength of its shots.

#include "engine/Physics.h"
#include "engine/UI.h"
#include "teams/CpuFixture.h"
#include "teams/FormationManager.h"
#include "teams/LineUpSlot.h"

#include <set>

namespace kd::test {
namespace {

// Each test calls begin(), which starts the match and lets 1.2 seconds pass so that the opening
// glide is over before any piece is placed. It also fetches the cpu and ball pointers again, so
// loops that build a new engine must call it on every pass.
class Cpu : public CpuFixture {};

TEST_F(Cpu, SetUpNamesNumbersAndDressesTheTeamAndNamesSideTwo) {
    begin({{keys::kOpponentFlag, 6}, {keys::kOpponentFormation, 4}});
    GlobalGameManager& gm = controller();
    ASSERT_EQ(run.teams.myTeam.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        GameObject* unit = run.teams.myTeam[i];
        EXPECT_EQ(unit->name(), "Opponent-Player-" + std::to_string(i + 1));
        EXPECT_EQ(unit->getComponent<LineUpSlot>()->unitIndex, static_cast<int>(i) + 1);
        EXPECT_EQ(unit->getComponent<MeshRenderer>()->material.mainTexture->name, gm.AllFlags[6]->name);
        const Vec3 slot = FormationManager::getPositionInFormation(4, static_cast<int>(i));
        // The CPU uses side 1's table with x negated: slot 4 of formation 4 is (-1.5, 4.75), so
        // the fifth unit must stand at (1.5, 4.75).
        EXPECT_NEAR(glm::distance(Vec2(unit->transform().position()), Vec2{-slot.x, slot.y}), 0.0f, 1e-3f);
    }
    EXPECT_EQ(gm.OpponentFlag->sprite, gm.AllFlags[6]);
    EXPECT_EQ(run.match.player2Name, gm.AllFlags[6]->name);
}

TEST_F(Cpu, ShootsTheNearestUnitBeyondTheBallAndTheLaterOfEquals) {
    begin();
    place(ball, {0.0f, 0.0f});
    // Units 1 and 3 stand 2 beyond the ball at the same distance; unit 0 is nearer but not beyond.
    spread({{0.5f, 1.0f}, {-2.0f, 2.0f}, {5.0f, 5.0f}, {2.0f, 2.0f}});
    EXPECT_EQ(cpu->chooseShooter(), run.teams.myTeam[3]);

    // Nobody beyond the ball: any unit may be drawn.
    spread({});
    std::set<GameObject*> drawn;
    // With even draws, the chance that 200 of them miss one of the five units is negligible, so a
    // smaller set means that some unit is never picked.
    for (int i = 0; i < 200; ++i) drawn.insert(cpu->chooseShooter());
    EXPECT_EQ(drawn.size(), 5u);
}

struct AimCase {
    Vec3 shooter;
    Vec3 ball;
    Vec3 expected;
};

// The aim moves away from the shooter's side of the ball, by s divided by a number that depends on
// the size of yd, the shooter's y minus the ball's. A shooter 2.5 below the ball therefore aims
// 0.625 above its centre.
TEST_F(Cpu, AimsAtTheBallOrBesideItByTheTable) {
    const Vec3 basket{-16.1f, -1.0f, -0.5f};
    // Angles above 10 degrees unless the three stand in line; s = 1.
    const AimCase cases[] = {
        {{5, -1, -0.5f}, {0, -1, -0.5f}, {0, -1, -0.5f}},       // in line with the goal: centre
        {{0, 0.5f, -0.5f}, {0, 0, -0.5f}, {0, 0, -0.5f}},       // yd 0.5: centre
        {{0, 0.75f, -0.5f}, {0, 0, -0.5f}, {0, -0.4f, -0.5f}},  // yd 0.75: 1 / 2.5 below
        {{0, 1.5f, -0.5f}, {0, 0, -0.5f}, {0, -0.5f, -0.5f}},   // 1 < a <= 2: 0.5
        {{0, -2.5f, -0.5f}, {0, 0, -0.5f}, {0, 0.625f, -0.5f}}, // yd -2.5: 1 / 1.6 above
        {{0, 4.0f, -0.5f}, {0, 0, -0.5f}, {0, -0.8f, -0.5f}},   // a > 3: 1 / 1.25
    };
    for (const AimCase& c : cases) {
        // Both are filled in by targetPoint and serve here only to explain a failing row.
        float angle = 0, yd = 0;
        const Vec3 aim = OpponentAI::targetPoint(c.shooter, c.ball, basket, 1.0f, angle, yd);
        EXPECT_NEAR(glm::distance(aim, c.expected), 0.0f, 1e-4f) << "yd " << yd << " angle " << angle;
    }
}

// The formula reduces to 16.4 × (power / 35 + 1), so the expected values stand for powers 9, 4 and
// 3: for team 4, 16.4 × (9 / 35 + 1) = 20.617. A change to a team's power changes its row.
struct PowerCase {
    int team;
    float impulse;
};

TEST_F(Cpu, StrikesWithTheTeamFactorTheCapAndHalfTheForce) {
    // 40 × (power / 35 + 1) × 0.82 / 2, power from "Player2Flag".
    const PowerCase cases[] = {{4, 20.617f}, {2, 18.274f}, {5, 17.806f}};
    for (const PowerCase& c : cases) {
        begin({{keys::kPlayer2Flag, c.team}});
        place(ball, {0.0f, 0.0f});
        // Only unit 0 stands above the ball, the rest being at y -9, so the choice of shooter is
        // certain and the log line must name Opponent-Player-1.
        spread({{3.0f, 2.0f}});
        run.match.round = 2;
        controller().roundTurnManager();
        engine->log().write("-- shot --");
        // The CPU waits at most 2.9 seconds, so 3 seconds include the strike and end while the
        // disc is still moving, which the speed check needs.
        runFor(3.0);
        GameObject* shooter = run.teams.myTeam[0];
        const float speed = glm::length(shooter->getComponent<Rigidbody>()->velocity());
        EXPECT_GT(speed, 0.0f);
        EXPECT_TRUE(engine->log().contains("Opponent-Player-1 shot the ball with a power of"));
        EXPECT_EQ(run.match.opponentPasses, 1) << "at most 24 is a pass";
        bool found = false;
        for (const auto& line : engine->log().lines())
            if (line.rfind("Opponent-Player-1 shot the ball with a power of ", 0) == 0) {
                // The strength is whatever follows the last space of the log line, so this parsing
                // depends on the number staying at the end.
                EXPECT_NEAR(std::stof(line.substr(line.rfind(' ') + 1)), c.impulse, 0.01f) << "team " << c.team;
                found = true;
            }
        EXPECT_TRUE(found);
        TearDown();
        SetUp();
    }
}

// Six engines, each made with a different number, sample the random wait. Time is read after whole
// frames, so the upper bound allows one extra frame of 1/60 second.
TEST_F(Cpu, WaitsBetweenOneAndThreeQuarterAndTwoPointNineSeconds) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        makeEngine(static_cast<std::uint32_t>(attempt + 11));
        registerGame(*engine, assets);
        begin();
        run.match.round = 2;
        controller().roundTurnManager();
        const double turnAt = engine->time().time;
        // A strike raises either the shot or the pass counter, so the sum catches both. The time
        // limit ends the loop if no strike comes, and the upper bound below then fails.
        while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().time < turnAt + 5.0)
            frames(1);
        const double waited = engine->time().time - turnAt;
        EXPECT_GE(waited, 1.75 - 1e-6);
        EXPECT_LE(waited, 2.9 + 1.0 / 60.0 + 1e-6);
    }
}

// The fixed strength is the usual formula without the team's part: 40 × 0.82 / 2 = 16.4. Team 4 is
// stored because its factor would give 20.617, so a factor applied by mistake would show.
TEST_F(Cpu, APenaltyKickWaitsLongerAndStrikesAtAFixedStrength) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        makeEngine(static_cast<std::uint32_t>(attempt + 3));
        registerGame(*engine, assets);
        begin({{keys::kIsPenalty, 1}, {keys::kPlayer2Flag, 4}});
        run.match.round = 2;
        controller().roundTurnManager();
        const double turnAt = engine->time().time;
        while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().time < turnAt + 10.0)
            frames(1);
        const double waited = engine->time().time - turnAt;
        EXPECT_GE(waited, 4.75 - 1e-6);
        EXPECT_LE(waited, 8.4 + 2.0 / 60.0);
        // The loop stops in the frame that counts the strike, so the strike's line must still be
        // the last one in the log.
        const std::string& line = engine->log().lines().back();
        ASSERT_NE(line.find(" shot the ball with a power of "), std::string::npos) << line;
        EXPECT_NEAR(std::stof(line.substr(line.rfind(' ') + 1)), 16.4f, 0.01f) << "no team factor in a shoot-out";
    }
}

// The first 3 seconds outlast the longest wait, so the strike has happened. The next 3.5 leave
// time for the roll, after which round 1 gives side 1 the turn.
TEST_F(Cpu, ACpuShotHandsTheTurnBackAfterTheRoll) {
    begin();
    run.match.round = 2;
    controller().roundTurnManager();
    runFor(3.0);
    EXPECT_TRUE(run.match.shootHappened);
    runFor(3.5);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_TRUE(run.match.playersTurn);
}

} // namespace
} // namespace kd::test
