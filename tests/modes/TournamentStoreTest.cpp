// The tournament screen on a store that holds no bracket a tournament could have left: a level no tournament
// reaches, keys missing or naming no team. Each starts a fresh draw rather than a broken tournament.

#include "modes/TournamentFixture.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kd::test {
namespace {

TEST_F(Tournament, AStoredLevelNoTournamentReachesStartsAFreshDraw) {
    for (const int level : {-1, 4, 9}) {
        SCOPED_TRACE(level);
        freshStart();
        store({{keys::kPlayerFlag, 2}, {keys::kGameTime, 1}});
        storeBracket(level, 1, {9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9});
        open(screens::kTournament);
        EXPECT_EQ(run.tournament.torunamentLevel, 0);
        EXPECT_FALSE(prefs->hasKey(keys::kTorunamentLevel));
        EXPECT_FALSE(prefs->hasKey(keys::winnersLevelA(0)));
        EXPECT_EQ(stored(keys::tournamentTeams(0)), 2);
        tap("BtnStartGame");
        EXPECT_EQ(engine->activeSceneName(), screens::kGame) << "the quarter-final";
    }
}

// A bracket missing a key it needs, or naming no team there, would show the first team in every gap (eight
// copies of it for a bracket with no entrants) and send the human into a match against its own team.
TEST_F(Tournament, ABracketThatCannotBeReadBackStartsAFreshDraw) {
    struct Case {
        const char* what;
        int level;
        const char* key;          // the damaged key
        std::optional<int> value; // stored under it; none to delete it
        const char* says;
    };
    const Case cases[] = {
        {"no entrants at all", 1, nullptr, std::nullopt, "no TournamentTeams0"},
        {"one entrant missing", 1, "TournamentTeams3", std::nullopt, "no TournamentTeams3"},
        {"an entrant past the team list", 1, "TournamentTeams3", 999, "TournamentTeams3 = 999, no team"},
        {"a negative entrant", 2, "TournamentTeams6", -4, "TournamentTeams6 = -4, no team"},
        {"a semi-finalist missing", 2, "WinnersLevelA2", std::nullopt, "no WinnersLevelA2"},
        {"a finalist past the team list", 3, "WinnersLevelB1", 50, "WinnersLevelB1 = 50, no team"},
        {"the human's entry missing in the final", 3, "TournamentTeams0", std::nullopt, "no TournamentTeams0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        store({{keys::kPlayerFlag, 2}, {keys::kGameTime, 1}});
        const std::vector<int> winnersA{2, 3, 4, 7}, winnersB{2, 4};
        storeBracket(c.level, 1, {2, 0, 1, 3, 4, 5, 6, 7}, c.level >= 2 ? winnersA : std::vector<int>{},
                     c.level >= 3 ? winnersB : std::vector<int>{});
        if (!c.key) {
            for (int i = 0; i < 8; ++i) prefs->deleteKey(keys::tournamentTeams(i));
        } else if (c.value) {
            store({{c.key, *c.value}});
        } else {
            prefs->deleteKey(c.key);
        }
        open(screens::kTournament);
        EXPECT_EQ(run.tournament.torunamentLevel, 0);
        EXPECT_TRUE(engine->log().contains("tournament: stored bracket at level " + std::to_string(c.level) + " has " +
                                           c.says + "; new draw"));
        EXPECT_FALSE(prefs->hasKey(keys::kTorunamentLevel));
        EXPECT_FALSE(prefs->hasKey(keys::winnersLevelA(0)));
        const std::vector<int> entrants = storedList(keys::tournamentTeams, 8);
        EXPECT_EQ(entrants[0], 2);
        EXPECT_EQ(std::set<int>(entrants.begin(), entrants.end()).size(), 8u) << "eight different teams";
        EXPECT_EQ(bracket()[0], names(entrants));
        tap("BtnStartGame");
        ASSERT_EQ(engine->activeSceneName(), screens::kGame) << "the quarter-final";
        EXPECT_EQ(stored(keys::kPlayerFlag), 2);
        EXPECT_EQ(stored(keys::kOpponentFlag), entrants[1]);
    }
}

} // namespace
} // namespace kd::test
