// The human teams' line-up: slots, names, numbers, dress, header flag, and the opening glide.

#include "engine/Physics.h"
#include "engine/UI.h"
#include "support/MatchFixture.h"
#include "teams/FormationManager.h"
#include "teams/PlayerAI.h"

namespace kd::test {
namespace {

class LineUp : public MatchFixture {
protected:
    // Drops the depth, so positions are compared in the plane of the pitch only.
    static Vec2 at(GameObject* unit) { return Vec2(unit->transform().position()); }
};

// Only the game time is stored, so team and formation must come from their defaults. Unit names
// and unitIndex count from 1, while the team list and the formation slots count from 0.
TEST_F(LineUp, AFreshInstallPlaysTeamZeroInFormationZero) {
    store({{keys::kGameTime, 1}});
    GlobalGameManager& gm = startMatch();
    frames(1);
    ASSERT_EQ(run.teams.playerTeam.size(), 5u);
    EXPECT_EQ(run.teams.playerFlag, 0);
    EXPECT_EQ(run.teams.playerFormation, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        GameObject* unit = run.teams.playerTeam[i];
        EXPECT_EQ(unit->name(), "PlayerUnit-" + std::to_string(i + 1));
        EXPECT_EQ(unit->getComponent<playerController>()->unitIndex, static_cast<int>(i) + 1);
        EXPECT_EQ(unit->getComponent<MeshRenderer>()->material.mainTexture->name, gm.AllFlags[0]->name);
    }
    EXPECT_EQ(gm.selfFlag->sprite, gm.AllFlags[0]);
    EXPECT_EQ(run.match.player1Name, gm.AllFlags[0]->name);
}

TEST_F(LineUp, TheTeamsGlideIntoTheirFormationsInOneSecond) {
    // Two players; "Player2Flag" never stored, so the second human plays team 1.
    store({{keys::kGameTime, 1}, {keys::kGameMode, 1}, {keys::kPlayerFormation, 2}, {keys::kPlayerFlag, 4}});
    startMatch();
    // The units are piled up in the centre before the first frame so that they have a way to go;
    // units already in their slots would pass the final check without any glide.
    for (GameObject* unit : engine->findGameObjectsWithTag("Player")) unit->transform().setPosition({0, 0, -0.5f});
    frames(1);
    EXPECT_EQ(run.teams.player2Flag, 1);
    EXPECT_EQ(run.teams.player2Formation, 0);
    EXPECT_EQ(run.teams.player2Team.front()->name(), "Player2Unit-1");
    runFor(0.5);
    EXPECT_GT(glm::distance(at(run.teams.playerTeam[0]), Vec2(FormationManager::getPositionInFormation(2, 0))), 0.5f)
        << "half way there";
    // Together with the half second above this makes 1.05 seconds, just past the end of the glide,
    // so the units must now stand exactly in their slots.
    runFor(0.55);
    for (int slot = 0; slot < 5; ++slot) {
        const Vec3 own = FormationManager::getPositionInFormation(2, slot);
        // This is still side 1's position; x is negated in the comparison below. Slot 1 of
        // formation 0, at (-10, 4.25), puts the second human's unit at (10, 4.25).
        const Vec3 mirrored = FormationManager::getPositionInFormation(0, slot);
        EXPECT_NEAR(glm::distance(at(run.teams.playerTeam[static_cast<std::size_t>(slot)]), Vec2(own)), 0.0f, 1e-3f);
        EXPECT_NEAR(
            glm::distance(at(run.teams.player2Team[static_cast<std::size_t>(slot)]), Vec2{-mirrored.x, mirrored.y}),
            0.0f, 1e-3f);
    }
}

// In a two-player match the HUD names side 2 after the team its discs wear, not after the CPU's key.
TEST_F(LineUp, TheSecondHumansTeamNamesAndFlagsSideTwoInTheHud) {
    struct Case {
        std::map<std::string, int> stored;
        int team;
    };
    // Both cases store 9 as the CPU's team, so a HUD that read that key would show flag 9 instead
    // of 7 or 1.
    const Case cases[] = {
        {{{keys::kPlayer2Flag, 7}, {keys::kOpponentFlag, 9}}, 7},
        {{{keys::kOpponentFlag, 9}}, 1}, // never chosen: the second human's default team
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        makeEngine();
        registerGame(*engine, assets);
        store({{keys::kGameTime, 1}, {keys::kGameMode, 1}, {keys::kPlayerFlag, 3}});
        // Adds the case's keys to those stored just above; the two-player mode must survive this
        // second call.
        store(c.stored);
        GlobalGameManager& gm = startMatch();
        frames(2);
        const SpritePtr& flag = gm.AllFlags[static_cast<std::size_t>(c.team)];
        EXPECT_EQ(run.teams.player2Team.front()->getComponent<MeshRenderer>()->material.mainTexture->name, flag->name);
        EXPECT_EQ(gm.OpponentFlag->sprite, flag);
        EXPECT_EQ(run.match.player2Name, flag->name);
        EXPECT_EQ(textOf(gm.playerTwoName), flag->name);
        EXPECT_EQ(gm.selfFlag->sprite, gm.AllFlags[3]);
    }
}

// The whole team is passed in, yet only its first unit may move. Its collider is off during the
// move and must come back on at the end, or the disc would stay out of play for collisions.
TEST_F(LineUp, GoToPositionMovesOnlyTheFirstUnit) {
    store({{keys::kGameTime, 1}, {keys::kGameMode, 1}});
    startMatch();
    // Lets the one-second opening glide finish first, so that it cannot move the units while this
    // routine is being measured.
    runFor(1.2);
    auto* players = engine->findWithTag("playerAI")->getComponent<PlayerAI>();
    const Vec2 second = at(run.teams.playerTeam[1]);
    players->startRoutine(players->goToPosition(run.teams.playerTeam, {-5.0f, -1.0f, 3.0f}, 1.0f));
    // No frame has run since startRoutine, so the log line and the disabled collider show that the
    // routine runs at once up to its first wait.
    EXPECT_TRUE(engine->log().contains("PlayerUnit-1 position is fixed."));
    EXPECT_FALSE(run.teams.playerTeam[0]->getComponent<Collider>()->enabled());
    EXPECT_TRUE(run.teams.playerTeam[1]->getComponent<Collider>()->enabled());
    runFor(1.05);
    EXPECT_NEAR(glm::distance(at(run.teams.playerTeam[0]), Vec2{-5.0f, -1.0f}), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(run.teams.playerTeam[0]->transform().position().z, -0.5f) << "keeps its own depth";
    // Exact equality is intended: the second unit must not have moved at all, not even by a
    // rounding error.
    EXPECT_EQ(at(run.teams.playerTeam[1]), second);
    EXPECT_TRUE(run.teams.playerTeam[0]->getComponent<Collider>()->enabled());
}

// An id past the end of the flag list must not be used as an index. Both the discs' texture and
// the side's name fall back to entry 0, so the two still agree.
TEST_F(LineUp, AStoredTeamOutsideTheListWearsTheFirstFlag) {
    store({{keys::kGameTime, 1}, {keys::kPlayerFlag, 99}});
    GlobalGameManager& gm = startMatch();
    frames(1);
    EXPECT_EQ(run.teams.playerTeam[0]->getComponent<MeshRenderer>()->material.mainTexture->name, gm.AllFlags[0]->name);
    EXPECT_EQ(run.match.player1Name, gm.AllFlags[0]->name);
}

} // namespace
} // namespace kd::test
