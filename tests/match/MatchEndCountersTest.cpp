// The match end's counters at the top of their range, and its writes as one commit.

#include "support/MatchFixture.h"

#include <climits>

namespace kd::test {
namespace {

// Ends won tournament matches with wins, coins and level stored at or near INT32_MAX, to show that
// each counter stops at the limit instead of wrapping. Both starts get a new engine and a finished
// match with 3 goals.
class MatchEndCounters : public MatchFixture {};

TEST_F(MatchEndCounters, AWinAtTheTopOfTheRangeHoldsEveryCounterThere) {
    // From 40 below the limit a win has room for its 1 win and 1 level, but its 100 coins would
    // overshoot by 60, so only the money is held at the maximum.
    const std::int32_t near = INT32_MAX - 40;
    struct Start {
        std::int32_t wins, money, level;
    };
    for (const Start& start : {Start{INT32_MAX, INT32_MAX, INT32_MAX}, Start{near, near, near}}) {
        makeEngine();
        registerGame(*engine, assets);
        store({{keys::kGameTime, 1},
               {keys::kIsTournament, 1},
               {keys::kPlayerWins, start.wins},
               {keys::kPlayerMoney, start.money},
               {keys::kTorunamentLevel, start.level}});
        GlobalGameManager& gm = startMatch();
        frames(1);
        run.match.playerGoals = 3;
        run.match.gameIsFinished = true;
        run.tournament.roundOpen = true; // as the tournament's Start leaves it
        gm.manageGameFinishState();
        EXPECT_EQ(prefs->getInt(keys::kPlayerWins), start.wins == INT32_MAX ? INT32_MAX : near + 1);
        EXPECT_EQ(prefs->getInt(keys::kPlayerMoney), INT32_MAX);
        EXPECT_EQ(prefs->getInt(keys::kTorunamentLevel), start.level == INT32_MAX ? INT32_MAX : near + 1);
        EXPECT_EQ(prefs->getInt(keys::kTorunamentMatchResult), 1);
    }
}

} // namespace
} // namespace kd::test
