// A two-player match played through the pointer, as two people would, replays to the same end.

#include "engine/Physics.h"
#include "match/MatchFixture.h"
#include "teams/PlayerAI.h"

#include <cstring>

namespace kd::test {
namespace {

class MatchReplay : public MatchFixture {
protected:
    // The side to move flicks the unit of `team` at `slot` towards the ball: press on it, pull back
    // away from the ball, release.
    void flickTowardsBall(const std::vector<GameObject*>& team, std::size_t slot, float pull) {
        const Vec3 unit = team[slot]->transform().position();
        const Vec3 ball = engine->findWithTag("ball")->transform().position();
        flick(unit, unit - glm::normalize(ball - unit) * pull);
    }

    // Plays `turns` turns, alternating sides, and hashes where every body ended and the score.
    std::uint64_t play(int turns) {
        store({{keys::kGameTime, 2}, {keys::kGameMode, 1}, {keys::kPlayer2Flag, 6}});
        startMatch();
        runFor(1.5);
        for (int turn = 0; turn < turns; ++turn) {
            const bool side1 = GGM::playersTurn;
            const auto& team = side1 ? PlayerAI::playerTeam : PlayerAI::player2Team;
            flickTowardsBall(team, static_cast<std::size_t>(turn % 5), 3.0f);
            // Rolling, hand-over, and a kick-off after a goal.
            runFor(GGM::goalHappened ? 3.5 : 4.0);
            while (GGM::goalHappened || GGM::shootHappened) frames(1);
        }
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](const void* data, std::size_t n) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        for (const auto& o : engine->objects())
            if (!o->destroyed() && o->activeInHierarchy() && o->getComponent<Rigidbody>()) {
                const Vec3 p = o->transform().position();
                mix(&p.x, sizeof p.x);
                mix(&p.y, sizeof p.y);
            }
        mix(&GGM::playerGoals, sizeof(int));
        mix(&GGM::opponentGoals, sizeof(int));
        return hash;
    }
};

TEST_F(MatchReplay, AScriptedTwoPlayerMatchEndsTheSameEveryTime) {
    const std::uint64_t first = play(12);
    // Both sides took their turns: every shot was counted for the side that made it.
    EXPECT_EQ(GGM::playerShoots + GGM::playerPasses, 6);
    EXPECT_EQ(GGM::opponentShoots + GGM::opponentPasses, 6);
    EXPECT_GE(GGM::playerGoals + GGM::opponentGoals, 1) << "the script was written to see at least one goal";

    makeEngine();
    resetRun();
    registerGame(*engine, assets);
    EXPECT_EQ(play(12), first);
    // Changes only on purpose: physics, the layout's values or the rules of a turn.
    EXPECT_EQ(first, 0x1889875a716f52dcull) << std::hex << "stored hash is out of date: 0x" << first;
}

} // namespace
} // namespace kd::test
