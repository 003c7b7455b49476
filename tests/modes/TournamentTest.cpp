// The eight-team tournament on the real screens: the draw, the coin tosses, the bracket the screen
// shows, Start and Back, the keys, the prize, and the way through the menu, the configuration screens
// and the matches (won or lost through the match controller) and back, also across a restart.

#include "modes/TournamentFixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace kd::test {
namespace {

// --- the draw ------------------------------------------------------------------------------------------

TEST_F(Tournament, TheDrawPutsTheHumanFirstBesideSevenDifferentCpuTeamsFromTheFirstEight) {
    struct Case {
        int human;
        std::vector<int> pool; // ascending; position i must never receive pool[i - 1]
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7}},  {3, {0, 1, 2, 4, 5, 6, 7}},
        {7, {0, 1, 2, 3, 4, 5, 6}},  {9, {0, 1, 2, 3, 4, 5, 6}}, // from outside the pool: team 7 sits out
        {31, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("human team " + std::to_string(c.human));
        // Each case gets its own seed, 11 for team 0 up to 42 for team 31, so the five cases do
        // not all run on the same sequence of random numbers.
        freshStart(static_cast<std::uint32_t>(c.human) + 11);
        store({{keys::kPlayerFlag, c.human}});
        open(screens::kTournament);
        std::set<std::vector<int>> draws;
        // Every visit at level 0 draws afresh; R reloads the screen.
        for (int visit = 0; visit < 12; ++visit) {
            const std::vector<int> teams = storedList(keys::tournamentTeams, 8);
            ASSERT_EQ(teams[0], c.human);
            // The sort works on a copy, because the order in `teams` is still needed below to
            // check that every team has moved. Sorted, the seven CPU teams must equal the pool
            // exactly, which rules out a duplicate, a missing team and the human's own team in one
            // comparison.
            std::vector<int> cpu(teams.begin() + 1, teams.end());
            std::sort(cpu.begin(), cpu.end());
            ASSERT_EQ(cpu, c.pool) << "seven different CPU teams, never the human's";
            // The pool is the unshuffled order, so a team still in its starting place means the
            // shuffle did not move it. With the human on team 3, pool[3] is 4, so position 4 may
            // hold any pool team but 4.
            for (int i = 1; i < 8; ++i)
                ASSERT_NE(teams[static_cast<std::size_t>(i)], c.pool[static_cast<std::size_t>(i - 1)])
                    << "the shuffle leaves no team in its place (position " << i << ")";
            const auto shown = bracket();
            ASSERT_EQ(shown[0][0], art::teamInfo(c.human).name);
            ASSERT_EQ(std::vector<std::string>(shown[0].begin() + 1, shown[0].end()),
                      names(std::vector<int>(teams.begin() + 1, teams.end())));
            // At level 0 no round has been decided, so the columns for the semi-finalists, the
            // finalists and the champion must be blank; bracket() reports a position as "" when
            // its image is disabled or has no sprite.
            for (std::size_t column = 1; column < 4; ++column)
                for (const std::string& later : shown[column]) ASSERT_EQ(later, "") << "column " << column;
            draws.insert(teams);
            key("r", true);
            key("r", false);
        }
        // The set drops repeated draws, so more than 8 means at least 9 different ones in 12
        // visits. That leaves room for up to three chance repeats but fails if a reload kept the
        // old draw.
        EXPECT_GT(draws.size(), 8u) << "each visit draws again";
    }
}

// --- the rounds the human does not play ------------------------------------------------------------

TEST_F(Tournament, ACoinTossedRoundFillsTheNextColumnFromTheRightPairings) {
    // The pairings are 4-0, 6-2, 7-1 and 3-5. No team id equals its own position, so code that
    // mixed up a position with a team id would give wrong winners here. With a list such as 0, 1,
    // 2 it would go unnoticed.
    const std::vector<int> teams{4, 0, 6, 2, 7, 1, 3, 5};
    // The sets outlive the loops and gather results over all 16 runs, eight seeds with the human
    // winning and losing, because a single run shows just one side of each coin.
    std::array<std::set<int>, 4> tossed; // the results seen for each quarter-final
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
        for (const int result : {1, 0}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", the human's result " + std::to_string(result));
            freshStart(seed);
            // No winners are passed, so the store holds the entrants, the level and the human's
            // result alone. The remaining three quarter-final results and all four winners have to
            // come from opening the screen.
            storeBracket(1, result, teams);
            open(screens::kTournament);
            const std::vector<int> results = storedList(keys::matchResultsLevelA, 4);
            EXPECT_EQ(results[0], result) << "the human's own quarter-final";
            std::vector<int> winners;
            for (int k = 0; k < 4; ++k) {
                const int r = results[static_cast<std::size_t>(k)];
                ASSERT_TRUE(r == 0 || r == 1);
                tossed[static_cast<std::size_t>(k)].insert(r);
                // Pairing k is played between positions 2k and 2k + 1, and result 1 means the
                // first of them won. For k = 2 and a result of 0 the winner is teams[5], which is
                // team 1.
                winners.push_back(teams[static_cast<std::size_t>(r == 1 ? 2 * k : 2 * k + 1)]);
            }
            EXPECT_EQ(storedList(keys::winnersLevelA, 4), winners);
            auto shown = bracket();
            EXPECT_EQ(shown[0], names(teams));
            EXPECT_EQ(shown[1], names(winners));
            EXPECT_EQ(shown[2], (std::vector<std::string>{"", ""}));

            // Another visit, with the coins further on, shows the same winners.
            key("r", true);
            // A round is tossed once: when its results are already stored, the screen must read
            // them back. Tossing again on each visit would let a player change the other half of
            // the bracket by leaving and returning.
            EXPECT_EQ(storedList(keys::matchResultsLevelA, 4), results);
            EXPECT_EQ(bracket(), shown);

            // After the semi-final its second pairing is tossed from the four semi-finalists.
            store({{keys::kTorunamentLevel, 2}, {keys::kTorunamentMatchResult, 1 - result}});
            key("r", false);
            key("r", true);
            const std::vector<int> semis = storedList(keys::matchResultsLevelB, 2);
            // The human's latest result is kept under one key whatever the round, so the flipped
            // value shows that the semi-final took the new result and not the one left from the
            // quarter-final.
            EXPECT_EQ(semis[0], 1 - result);
            // The same rule one column on: semi-final 0 is between winners 0 and 1, semi-final 1
            // between winners 2 and 3. If the semi-final results are 1 and 0, the finalists are
            // winners[0] and winners[3].
            const std::vector<int> finalists{winners[semis[0] == 1 ? 0u : 1u], winners[semis[1] == 1 ? 2u : 3u]};
            EXPECT_EQ(storedList(keys::winnersLevelB, 2), finalists);
            shown = bracket();
            EXPECT_EQ(shown[1], names(winners));
            EXPECT_EQ(shown[2], names(finalists));
            EXPECT_EQ(shown[3], std::vector<std::string>{""});
        }
    // The count starts at pairing 1 because pairing 0 is the human's own match, whose result was
    // stored and not tossed. Two values in each set mean that the coin fell both ways for that
    // pairing.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(tossed[static_cast<std::size_t>(k)].size(), 2u) << "pairing " << k;
}

TEST_F(Tournament, TheChampionIsTheHumanAfterAWonFinalAndTheOtherFinalistAfterALostOne) {
    for (const int result : {1, 0}) {
        SCOPED_TRACE(result);
        freshStart();
        // The rounds fit together: 2-5, 0-1, 3-4 and 6-7 give 2, 0, 3 and 6, and those give the
        // finalists 2 and 6. The champion has no key of its own, so the last column follows from
        // the finalists and the human's last result.
        storeBracket(3, result, {2, 5, 0, 1, 3, 4, 6, 7}, {2, 0, 3, 6}, {2, 6});
        open(screens::kTournament);
        EXPECT_EQ(bracket()[3], std::vector<std::string>{art::teamInfo(result == 1 ? 2 : 6).name});
        EXPECT_EQ(textOf("BtnStartGameLabel"), result == 1 ? "COLLECT" : "FINISH");
        EXPECT_FALSE(engine->findAny("QuitGroup")->activeSelf()) << "nothing left to quit";
    }
}

// --- Start, Back and the prize ---------------------------------------------------------------------------

TEST_F(Tournament, AWonFinalPaysFiveThousandOnceAndRemovesEveryTournamentKey) {
    store({{keys::kPlayerMoney, 250}, {keys::kIsTournament, 1}});
    storeBracket(3, 1, {2, 5, 0, 1, 3, 4, 6, 7}, {2, 0, 3, 6}, {2, 6});
    store({{keys::matchResultsLevelA(0), 1}, {keys::matchResultsLevelB(0), 1}});
    open(screens::kTournament);
    // Cleared after the screen has opened, so that the money writes counted below come from the
    // taps and not from the setup.
    recorder->writes.clear();
    // A second tap while the first one's bump runs is not taken.
    click("BtnStartGame");
    click("BtnStartGame");
    runFor(0.4);
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
    EXPECT_EQ(stored(keys::kPlayerMoney), 5250);
    // The balance alone would show a prize paid twice, but not a second write of the same 5250, so
    // the writes are counted as well.
    const auto moneyWrites = std::count_if(recorder->writes.begin(), recorder->writes.end(),
                                           [](const auto& w) { return w.first == keys::kPlayerMoney; });
    EXPECT_EQ(moneyWrites, 1);
    EXPECT_EQ(keysLeft(), std::vector<std::string>{});

    // The next tournament starts with the team choice and a fresh draw, and pays nothing on its way.
    tap("BtnTurnament");
    ASSERT_EQ(engine->activeSceneName(), screens::kConfig);
    EXPECT_NE(engine->find("p1TeamSel"), nullptr);
    EXPECT_EQ(stored(keys::kPlayerMoney), 5250);
}

TEST_F(Tournament, AChampionsPrizeStopsAtTheTopOfTheCoinCount) {
    // Only 647 coins fit below 2147483647, the largest 32-bit signed value. Adding the full 5000
    // would overflow, so the prize has to be cut to what still fits.
    store({{keys::kPlayerMoney, 2147483000}});
    storeBracket(3, 1, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 4, 6}, {0, 4});
    open(screens::kTournament);
    tap("BtnStartGame");
    EXPECT_EQ(stored(keys::kPlayerMoney), 2147483647);
}

TEST_F(Tournament, StartAfterALossAndBackEndTheTournamentWhileTheBackKeyKeepsIt) {
    struct Case {
        const char* what;
        int level, result;
        const char* input; // a button to tap, or a key
        bool keysKept;
    };
    const Case cases[] = {
        {"Start, out in the quarter-final", 1, 0, "BtnStartGame", false},
        {"Start, out in the semi-final", 2, 0, "BtnStartGame", false},
        {"Start, final lost", 3, 0, "BtnStartGame", false},
        {"Quit before the semi-final", 1, 1, "BtnBack", false},
        {"Quit before the quarter-final", 0, 0, "BtnBack", false},
        {"back key", 2, 1, "escape", true},
        {"header's back arrow", 1, 1, "BtnLeave", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        store({{keys::kPlayerMoney, 40}, {keys::kIsTournament, 1}});
        // Every case stores both winner lists whatever its level, so all 22 tournament keys are
        // present before the screen opens and a key left out of the reset would be found.
        storeBracket(c.level, c.result, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 4, 6}, {0, 4});
        open(screens::kTournament);
        const auto before = bracket();
        if (std::string(c.input) == "escape")
            key("escape", true);
        else
            tap(c.input);
        frames(1);
        EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
        EXPECT_EQ(stored(keys::kPlayerMoney), 40);
        // Empty must match the case exactly in both directions: an ended tournament leaves no key
        // behind, and a kept one still has its keys for the way back from the menu.
        EXPECT_EQ(keysLeft().empty(), !c.keysKept);

        // The menu's tournament button: back to the same bracket, or a new tournament from the team choice.
        tap("BtnTurnament");
        if (c.keysKept) {
            ASSERT_EQ(engine->activeSceneName(), screens::kTournament);
            EXPECT_EQ(bracket(), before);
        } else {
            ASSERT_EQ(engine->activeSceneName(), screens::kConfig);
            EXPECT_NE(engine->find("p1TeamSel"), nullptr);
            // The second selector exists but is inactive, since a tournament asks for the human's
            // team alone and the opponents come from the draw.
            EXPECT_FALSE(engine->findAny("p2TeamSel")->activeSelf());
        }
    }
}

TEST_F(Tournament, StartOpensTheHumansMatchOfTheRoundAgainstItsOpponent) {
    struct Case {
        int level;
        int human, opponent;
        const char* round;
    };
    // An opponent of -1 means it is not known in advance, because level 0 draws when the screen
    // opens. The other two follow from the bracket stored below: 3 meets 6 among the winners 3, 6,
    // 1, 4, and then 1 in the final.
    const Case cases[] = {{0, 3, -1, "NEXT: QUARTER-FINAL"}, {1, 3, 6, "NEXT: SEMI-FINAL"}, {2, 3, 1, "NEXT: FINAL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        freshStart();
        // The game mode is stored as 1 on purpose: the 0 expected after Start then has to have
        // been written, and cannot be a missing key or an old value.
        store({{keys::kPlayerFlag, 3},
               {keys::kGameMode, 1},
               {keys::kIsTournament, 1},
               {keys::kGameTime, 1},
               {keys::kSoundPref, 1}});
        if (c.level > 0) storeBracket(c.level, 1, {3, 0, 6, 7, 1, 2, 4, 5}, {3, 6, 1, 4}, {3, 1});
        open(screens::kTournament);
        const int opponent = c.level == 0 ? stored(keys::tournamentTeams(1)) : c.opponent;
        EXPECT_EQ(textOf("NextMatchRound"), c.round);
        const auto upper = [](std::string name) {
            // The cast to unsigned char is required: std::toupper has undefined behaviour for a
            // negative char other than EOF, which a non-ASCII letter in a team name can be where
            // char is signed.
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return name;
        };
        const std::string versus = upper(art::teamInfo(c.human).name) + "  v  " + upper(art::teamInfo(opponent).name);
        EXPECT_EQ(textOf("NextMatchTeams"), versus);
        EXPECT_EQ(textOf("BtnStartGameLabel"), "PLAY");

        // The button swells and settles back first (two halves of 1/11 s), with the tap sound when it
        // acts; meanwhile no further tap is taken.
        click("BtnStartGame");
        // Few enough frames to catch the button still swollen, before the tap has acted. This is
        // why click() is used here and not tap(), which would run on past the screen change.
        frames(4);
        EXPECT_GT(engine->find("BtnStartGame")->transform().localScale().x, 1.02f);
        EXPECT_FALSE(manager().canTap);
        EXPECT_EQ(taps(), 0);
        // The two halves of the bump take about 0.18 s together, so 0.25 s is enough for it to end
        // and for the match to open.
        runFor(0.25);
        ASSERT_EQ(engine->activeSceneName(), screens::kGame);
        EXPECT_EQ(taps(), 1);
        EXPECT_EQ(stored(keys::kPlayerFlag), c.human);
        EXPECT_EQ(stored(keys::kOpponentFlag), opponent);
        EXPECT_EQ(stored(keys::kGameMode), 0);
        EXPECT_EQ(on<Image>("Player2Flag")->sprite->name, art::teamInfo(opponent).name) << "the CPU plays it";
        EXPECT_EQ(run.match.gameMode, GameMode::AgainstCpu);
    }
}

// --- the whole way, as a player goes it ----------------------------------------------------------------

TEST_F(Tournament, ANewPlayerGoesFromTheMenuThroughAWholeTournamentToThePrize) {
    open(screens::kMenu);
    tap("BtnTurnament");
    ASSERT_EQ(engine->activeSceneName(), screens::kConfig);
    click("P1TeamRight"); // Argentina
    tap("BtnStart");
    ASSERT_EQ(engine->activeSceneName(), screens::kStadium);
    tap("BtnStart");
    ASSERT_EQ(engine->activeSceneName(), screens::kTournament);
    const std::vector<int> drawn = storedList(keys::tournamentTeams, 8);
    EXPECT_EQ(drawn[0], 1);

    const char* rounds[] = {"NEXT: QUARTER-FINAL", "NEXT: SEMI-FINAL", "NEXT: FINAL"};
    std::vector<std::vector<std::string>> seen;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(rounds[round]);
        EXPECT_EQ(textOf("NextMatchRound"), rounds[round]);
        seen.push_back(bracket()[static_cast<std::size_t>(round)]);
        tap("BtnStartGame");
        ASSERT_EQ(engine->activeSceneName(), screens::kGame);
        EXPECT_EQ(stored(keys::kPlayerFlag), 1);
        runFor(1.0);
        finishMatch(2, 1);
        // The level rises as the match ends, before Continue is tapped, so the bracket is already
        // up to date in the store. It is 1 after the quarter-final and 3 after the final.
        EXPECT_EQ(stored(keys::kTorunamentLevel), round + 1);
        tap("BtnContinueTournament");
        ASSERT_EQ(engine->activeSceneName(), screens::kTournament);
        const auto shown = bracket();
        EXPECT_EQ(shown[0], names(drawn)) << "the draw stays as it was";
        // The human is entrant 0 and so plays pairing 0 in every round, which makes position 0 of
        // the next column the human's after each win. After the final that is the single position
        // of the champion's column.
        EXPECT_EQ(shown[static_cast<std::size_t>(round + 1)][0], art::teamInfo(1).name) << "the human goes through";
    }
    EXPECT_EQ(textOf("NextMatchRound"), "CHAMPIONS!");
    EXPECT_EQ(stored(keys::kPlayerMoney), 300) << "100 a won match";
    tap("BtnStartGame");
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
    // The prize comes on top of the match money: 300 + 5000.
    EXPECT_EQ(stored(keys::kPlayerMoney), 5300);
    EXPECT_EQ(keysLeft(), std::vector<std::string>{});
    EXPECT_EQ(textOf("playerMoney"), "5300");
}

TEST_F(Tournament, ALostOrDrawnMatchEndsTheTournament) {
    // The 1-1 is here because a knockout round needs a winner: a draw counts as the human's
    // defeat, just as 0-2 does.
    for (const auto& [goalsFor, goalsAgainst] : {std::pair{0, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(goalsFor) + "-" + std::to_string(goalsAgainst));
        freshStart();
        store({{keys::kIsTournament, 1}, {keys::kGameTime, 1}});
        open(screens::kTournament);
        tap("BtnStartGame");
        finishMatch(goalsFor, goalsAgainst);
        tap("BtnContinueTournament");
        ASSERT_EQ(engine->activeSceneName(), screens::kTournament);
        EXPECT_EQ(textOf("NextMatchRound"), "KNOCKED OUT");
        // The opponent in the quarter-final was entrant 1, the other half of pairing 0, and takes
        // the first place in the second column.
        EXPECT_EQ(bracket()[1][0], art::teamInfo(stored(keys::tournamentTeams(1))).name) << "the opponent goes on";
        tap("BtnStartGame");
        EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
        EXPECT_EQ(keysLeft(), std::vector<std::string>{});
        tap("BtnTurnament");
        EXPECT_EQ(engine->activeSceneName(), screens::kConfig);
    }
}

TEST_F(Tournament, AMatchPlayedAgainAfterItsEndLeavesTheBracketAsItWas) {
    store({{keys::kIsTournament, 1}, {keys::kGameTime, 1}});
    open(screens::kTournament);
    tap("BtnStartGame");
    finishMatch(3, 0);
    ASSERT_EQ(stored(keys::kTorunamentLevel), 1);
    // Twice again, lost this time: neither counts.
    for (int again = 0; again < 2; ++again) {
        tap("BtnRestart");
        ASSERT_EQ(engine->activeSceneName(), screens::kGame);
        finishMatch(0, 4);
        // Had a replay counted, the level would have gone on to 2 and the result would have
        // dropped to 0 with the 0-4.
        EXPECT_EQ(stored(keys::kTorunamentLevel), 1);
        EXPECT_EQ(stored(keys::kTorunamentMatchResult), 1);
        EXPECT_NE(engine->find("BtnContinueTournament"), nullptr) << "the way back to the bracket stays";
    }
    tap("BtnContinueTournament");
    EXPECT_EQ(textOf("NextMatchRound"), "NEXT: SEMI-FINAL");
}

// --- leaving the game ----------------------------------------------------------------------------------

TEST_F(Tournament, RestartingTheGameMidTournamentShowsTheSameBracket) {
    store({{keys::kIsTournament, 1}, {keys::kGameTime, 1}});
    open(screens::kTournament);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("after match " + std::to_string(level));
        tap("BtnStartGame");
        finishMatch(1, 0);
        tap("BtnContinueTournament");
        const auto shown = bracket();
        const std::string next = textOf("NextMatchRound");

        // A new run on the same store, in through the menu as a player would come back.
        startEngine(static_cast<std::uint32_t>(level) * 7);
        open(screens::kMenu);
        tap("BtnTurnament");
        ASSERT_EQ(engine->activeSceneName(), screens::kTournament);
        EXPECT_EQ(bracket(), shown);
        EXPECT_EQ(textOf("NextMatchRound"), next);
        store({{keys::kGameTime, 1}});
    }
}

TEST_F(Tournament, TheTeamScreenForwardsToATournamentUnderWayWithoutBuildingItsSelectors) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        startEngine();
        // These two keys are all the forwarding depends on. No entrants are stored, so this test
        // looks at which screen opens and not at the bracket on it.
        store({{keys::kIsTournament, 1}, {keys::kTorunamentLevel, level}});
        open(screens::kConfig);
        // Checked straight after open(), so the change must happen while the team screen is being
        // opened. The lookups below confirm that none of its parts was left behind in the
        // tournament screen.
        EXPECT_EQ(engine->activeSceneName(), screens::kTournament) << "before any frame";
        for (const char* part : {"ConfigController", "p1TeamSel", "p2TeamSel", "p1TeamLock", "BtnStart"})
            EXPECT_EQ(engine->findAny(part), nullptr) << part;
        frames(1);
        EXPECT_EQ(engine->activeSceneName(), screens::kTournament);
    }
    // Outside a tournament, or before its first match, the team screen is built as always.
    for (const auto& [tournament, level] : {std::pair{0, 2}, std::pair{1, 0}}) {
        startEngine();
        store({{keys::kIsTournament, tournament}, {keys::kTorunamentLevel, level}});
        open(screens::kConfig);
        EXPECT_EQ(engine->activeSceneName(), screens::kConfig);
        EXPECT_NE(engine->findAny("p1TeamSel"), nullptr);
    }
}

// --- the keys and the log ------------------------------------------------------------------------------

TEST_F(Tournament, WAndLCountAMatchWithoutPlayingItUntilTheFinalIsPlayed) {
    struct Case {
        int level;
        const char* key;
        int level2, result2; // stored afterwards; -1 = absent
    };
    // At level 3 all matches are over, so both keys must change nothing. The bracket for that
    // level is stored with result 0, so a W that still counted would show up as a 1.
    const Case cases[] = {{0, "w", 1, 1}, {1, "l", 2, 0}, {2, "w", 3, 1}, {3, "w", 3, 0}, {3, "l", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at level " + std::to_string(c.level));
        freshStart();
        if (c.level > 0) storeBracket(c.level, c.level == 3 ? 0 : 1, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 4, 6}, {0, 4});
        open(screens::kTournament);
        key(c.key, true);
        key(c.key, false);
        EXPECT_EQ(stored(keys::kTorunamentLevel), c.level2);
        EXPECT_EQ(stored(keys::kTorunamentMatchResult), c.result2);
        EXPECT_EQ(run.tournament.torunamentLevel, c.level2) << "the screen was built again";
    }
}

TEST_F(Tournament, PWritesTheBracketToTheLog) {
    // The ids differ from their positions in most places, so the log has to print the stored teams
    // and not the loop index: 5-0, 1-2, 3-4 and 6-7 give 5, 2, 4 and 6, then 5 and 4.
    storeBracket(2, 1, {5, 0, 1, 2, 3, 4, 6, 7}, {5, 2, 4, 6}, {5, 4});
    open(screens::kTournament);
    key("p", true);
    const std::vector<std::string> expected{
        "Team 0 Flag Index = 5",      "Team 1 Flag Index = 0",      "Team 2 Flag Index = 1",
        "Team 3 Flag Index = 2",      "Team 4 Flag Index = 3",      "Team 5 Flag Index = 4",
        "Team 6 Flag Index = 6",      "Team 7 Flag Index = 7",      "Winners A 0 Flag Index = 5",
        "Winners A 1 Flag Index = 2", "Winners A 2 Flag Index = 4", "Winners A 3 Flag Index = 6",
        "Winners B 0 Flag Index = 5", "Winners B 1 Flag Index = 4"};
    const auto& lines = engine->log().lines();
    // Opening the screen may have logged lines of its own, so the search finds where the dump
    // begins. From there the fourteen lines must follow one another in this order with nothing in
    // between.
    const auto first = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())), expected);
}

// --- one event, one commit -------------------------------------------------------------------------------

TEST_F(Tournament, EachEventOfTheTournamentCommitsItsKeysTogether) {
    using Keys = std::vector<std::string>;
    // Deleted keys are recorded in a commit like written ones, so the reset appears as the full
    // key list in its fixed order. Changing the order of deletion means changing tournamentKeys()
    // too.
    const Keys reset = tournamentKeys();
    const auto plus = [](Keys a, const Keys& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    Keys entrants, quarterFinals;
    for (int i = 0; i < 8; ++i) entrants.push_back(keys::tournamentTeams(i));
    // All four results come before all four winners. The commits are compared as ordered lists, so
    // writing result and winner in turn for each pairing would fail.
    for (int k = 0; k < 4; ++k) quarterFinals.push_back(keys::matchResultsLevelA(k));
    for (int k = 0; k < 4; ++k) quarterFinals.push_back(keys::winnersLevelA(k));
    struct Case {
        const char* what;
        int level, result;
        const char* input; // a button, a key, or null when opening the screen is the event
        Keys keys;         // the first commit, in the order written
    };
    // The draw lists the entrant keys twice, once deleted by the reset and once written. The prize
    // has the money and the reset in a single commit, so the store never holds a paid prize beside
    // a tournament that could pay it again.
    const Case cases[] = {
        {"the draw", 0, 0, nullptr, plus(reset, entrants)},
        {"the coin toss", 1, 1, nullptr, quarterFinals},
        {"Start", 0, 0, "BtnStartGame", {keys::kPlayerFlag, keys::kOpponentFlag, keys::kGameMode}},
        {"the prize", 3, 1, "BtnStartGame", plus({keys::kPlayerMoney}, reset)},
        {"Quit", 1, 1, "BtnBack", reset},
        {"W", 1, 1, "w", {keys::kTorunamentMatchResult, keys::kTorunamentLevel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        store({{keys::kDefaultPref, 1}, {keys::kGameTime, 1}});
        // Winners are passed just for the rounds already decided. At level 1 there are none, which
        // leaves the quarter-finals to be tossed when the screen opens.
        storeBracket(c.level, c.result, {0, 1, 2, 3, 4, 5, 6, 7},
                     c.level > 1 ? std::vector<int>{0, 2, 4, 6} : std::vector<int>{},
                     c.level > 2 ? std::vector<int>{0, 4} : std::vector<int>{});
        if (c.input) {
            open(screens::kTournament);
            // Opening the screen can commit a draw or a coin toss of its own. Clearing both
            // records here makes batches[0] the commit of the tap or key; where opening is itself
            // the event, nothing is cleared after it.
            recorder->writes.clear();
            recorder->batches.clear();
            // rfind with position 0 can match at the very start only, so this is a prefix test:
            // names beginning with Btn are tapped, anything else is pressed as a key.
            if (std::string(c.input).rfind("Btn", 0) == 0)
                tap(c.input);
            else
                key(c.input, true);
        } else {
            open(screens::kTournament);
        }
        ASSERT_FALSE(recorder->batches.empty());
        // Just the first commit is compared, since the screen that opens next may commit keys of
        // its own.
        EXPECT_EQ(recorder->batches[0], c.keys);
        // Each write is recorded singly and again within its batch, so the two totals agree when
        // every write belonged to a commit. One key written on its own would make `writes` longer
        // by one.
        std::size_t committed = 0;
        for (const Keys& batch : recorder->batches) committed += batch.size();
        EXPECT_EQ(committed, recorder->writes.size()) << "a write outside a commit";
    }
}

} // namespace
} // namespace kd::test
