// A two-player match played through the pointer, as two people would, replays to the same end.

#include "core/Tags.h"
#include "engine/Physics.h"
#include "support/BodyHash.h"
#include "support/MatchFixture.h"
#include "teams/PlayerAI.h"

namespace kd::test {
namespace {

class MatchReplay : public MatchFixture {
protected:
    // Plays `turns` turns, alternating sides, and hashes where every body ended and the score.
    std::uint64_t play(int turns) {
        store({{keys::kGameTime, 2}, {keys::kGameMode, 1}, {keys::kPlayer2Flag, 6}});
        startMatch();
        runFor(1.5);
        for (int turn = 0; turn < turns; ++turn) {
            const bool side1 = run.match.playersTurn;
            const auto& team = side1 ? run.teams.playerTeam : run.teams.player2Team;
            // The side to move flicks one of its units towards the ball.
            const Vec3 ball = engine->findWithTag(tags::kBall)->transform().position();
            flick(team[static_cast<std::size_t>(turn % 5)]->transform().position(), ball, 2.5f);
            // Rolling, hand-over, and a kick-off after a goal.
            runFor(run.match.goalHappened ? 3.5 : 4.0);
            while (run.match.goalHappened || run.match.shootHappened) frames(1);
        }
        // The stored value below was taken from this start value.
        BodyHash hash(1469598103934665603ull);
        hash.mixBodies(*engine, true);
        hash.mix(run.match.playerGoals);
        hash.mix(run.match.opponentGoals);
        return hash.value();
    }
};

TEST_F(MatchReplay, AScriptedTwoPlayerMatchEndsTheSameEveryTime) {
    const std::uint64_t first = play(12);
    // Both sides took their turns: every shot was counted for the side that made it.
    EXPECT_EQ(run.match.playerShoots + run.match.playerPasses, 6);
    EXPECT_EQ(run.match.opponentShoots + run.match.opponentPasses, 6);
    EXPECT_GE(run.match.playerGoals + run.match.opponentGoals, 1) << "the script was written to see at least one goal";

    makeEngine();
    registerGame(*engine, assets);
    EXPECT_EQ(play(12), first);
    // Changes only on purpose: physics, the layout's values, the rules of a turn or how a pull is measured.
    EXPECT_EQ(first, 0x4cebeed04d2cd250ull) << std::hex << "stored hash is out of date: 0x" << first;
}

} // namespace
} // namespace kd::test
