#pragma once

// The tournament screen on the real screens, as a player reaches it: the fixture reads the bracket the screen
// shows and what the store holds, stores a bracket as a tournament leaves it, and ends a match on screen.

#include "art/TeamFlags.h"
#include "core/PrefKeys.h"
#include "modes/TournamentManager.h"
#include "support/FrontendFixture.h"

#include <string>
#include <vector>

namespace kd::test {

using TM = TournamentManager;

// Every key a tournament stores, in the order the reset deletes them.
inline std::vector<std::string> tournamentKeys() {
    std::vector<std::string> all{keys::kTorunamentLevel, keys::kTorunamentMatchResult};
    for (int i = 0; i < 8; ++i) all.push_back(keys::tournamentTeams(i));
    for (int k = 0; k < 4; ++k) all.push_back(keys::matchResultsLevelA(k));
    for (int k = 0; k < 4; ++k) all.push_back(keys::winnersLevelA(k));
    for (int k = 0; k < 2; ++k) all.push_back(keys::matchResultsLevelB(k));
    for (int k = 0; k < 2; ++k) all.push_back(keys::winnersLevelB(k));
    return all;
}

class Tournament : public FrontendFixture {
protected:
    // A new installation: an empty store and a fresh run.
    void freshStart(std::uint32_t seed = 1) {
        makeEngine(seed);
        startEngine(seed);
    }
    TM& manager() {
        GameObject* o = engine->find("TournamentManager");
        EXPECT_NE(o, nullptr) << "on " << engine->activeSceneName();
        return *o->getComponent<TM>();
    }
    int stored(const std::string& key) const { return prefs->getInt(key); }
    std::vector<int> storedList(std::string (*key)(int), int count) const {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(prefs->getInt(key(i)));
        return values;
    }
    std::vector<std::string> keysLeft() const {
        std::vector<std::string> left;
        for (const std::string& key : tournamentKeys())
            if (prefs->hasKey(key)) left.push_back(key);
        return left;
    }

    // What the bracket shows: every position's team name, "" while it is not known, column by column.
    std::vector<std::vector<std::string>> bracket() {
        TM& m = manager();
        std::vector<std::vector<std::string>> shown;
        for (const auto* column : {&m.LevelATeams, &m.LevelBTeams, &m.LevelCTeams, &m.LevelDTeams}) {
            shown.emplace_back();
            for (GameObject* position : *column) {
                const Image* image = position->getComponent<Image>();
                shown.back().push_back(image->enabled() && image->sprite ? image->sprite->name : "");
            }
        }
        return shown;
    }
    static std::vector<std::string> names(const std::vector<int>& ids) {
        std::vector<std::string> out;
        for (int id : ids) out.push_back(art::teamInfo(id).name);
        return out;
    }

    // A tap as a player makes it, then time for the button's bump and the screen change it leads to.
    void tap(const std::string& button) {
        click(button);
        runFor(0.4);
    }
    // Ends the match on screen through the match controller with the given score.
    void finishMatch(int goalsFor, int goalsAgainst) {
        ASSERT_EQ(engine->activeSceneName(), screens::kGame);
        GameObject* o = engine->findWithTag("GameController");
        ASSERT_NE(o, nullptr);
        run.match.playerGoals = goalsFor;
        run.match.opponentGoals = goalsAgainst;
        run.match.gameIsFinished = true;
        o->getComponent<GlobalGameManager>()->manageGameFinishState();
        frames(1);
    }
    // The bracket as a tournament leaves it at `level` with the human's last result `result`: the
    // entrants, and the winners of the rounds already decided with the results that make them so.
    void storeBracket(int level, int result, const std::vector<int>& teams, const std::vector<int>& winnersA = {},
                      const std::vector<int>& winnersB = {}) {
        store({{keys::kTorunamentLevel, level}, {keys::kTorunamentMatchResult, result}});
        for (std::size_t i = 0; i < teams.size(); ++i) store({{keys::tournamentTeams(int(i)), teams[i]}});
        const auto round = [this](const std::vector<int>& from, const std::vector<int>& winners,
                                  std::string (*results)(int), std::string (*winnerKey)(int)) {
            for (std::size_t k = 0; k < winners.size(); ++k)
                store({{winnerKey(int(k)), winners[k]}, {results(int(k)), winners[k] == from[2 * k] ? 1 : 0}});
        };
        round(teams, winnersA, keys::matchResultsLevelA, keys::winnersLevelA);
        round(winnersA, winnersB, keys::matchResultsLevelB, keys::winnersLevelB);
    }
};

} // namespace kd::test
