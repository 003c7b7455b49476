// The end of a match: result banners, rewards, tournament bookkeeping and the statistics table.

#include "engine/UI.h"
#include "match/GameSummaryManager.h"
#include "support/MatchFixture.h"

#include <string>
#include <vector>

namespace kd::test {
namespace {

// Starts a match, writes the score straight into run.match, marks the match finished and calls
// manageGameFinishState, then looks at the panel, the store, the sounds and the log. The score has
// to be set after begin has started the match and before the end is handled. The clock test
// differs: it lets the running time finish the match itself.
class MatchEnd : public MatchFixture {
protected:
    GlobalGameManager* gm = nullptr;
    // emplace keeps a game time the caller gave and otherwise supplies 1. gm is a bare pointer to
    // the manager of the match just started, so after makeEngine it must be set again through
    // here.
    void begin(std::map<std::string, int> values) {
        values.emplace(keys::kGameTime, 1);
        store(values);
        gm = &startMatch();
        frames(1);
    }
    // Gives -1 when no banner is visible. A second visible banner records a failure and the search
    // goes on, so the last one found is returned.
    int shownBanner() {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (gm->statusModes[static_cast<std::size_t>(i)]->activeInHierarchy()) {
                EXPECT_EQ(shown, -1) << "one banner at a time";
                shown = i;
            }
        return shown;
    }
    bool heard(const std::string& clip) {
        for (const auto& p : engine->audio().history())
            if (p.clip == clip) return true;
        return false;
    }
};

// Mode 0 at 2-2 is a draw with banner 2 and no pay, yet at 11-11 it counts as a win: banner 0, a
// cheer, 5 + 1 wins and 1000 + 100 coins. In mode 1 even a 3-1 win leaves 5 and 1000.
struct Outcome {
    int mode;
    int p, o;
    int banner;
    const char* crowd;
    int wins, money; // stored afterwards, from 5 wins and 1000 coins
};

TEST_F(MatchEnd, TheResultDecidesTheBannerTheCrowdAndThePay) {
    const Outcome cases[] = {
        {0, 2, 1, 0, "crowdCheer", 6, 1100},   {0, 1, 3, 1, "crowdGroan", 5, 1000}, {0, 2, 2, 2, "crowdGroan", 5, 1000},
        {0, 11, 11, 0, "crowdCheer", 6, 1100}, {1, 3, 1, 0, "crowdCheer", 5, 1000}, {1, 0, 2, 1, "crowdGroan", 5, 1000},
        {1, 4, 4, 2, "crowdGroan", 5, 1000},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.p) + "-" + std::to_string(c.o));
        // A new engine for each case keeps an earlier case's sounds and log lines from satisfying
        // the checks below.
        makeEngine();
        registerGame(*engine, assets);
        begin({{keys::kGameMode, c.mode}, {keys::kSoundPref, 1}, {keys::kPlayerWins, 5}, {keys::kPlayerMoney, 1000}});
        run.match.playerGoals = c.p;
        run.match.opponentGoals = c.o;
        run.match.gameIsFinished = true;
        gm->manageGameFinishState();
        EXPECT_TRUE(gm->gameStatusPlane->activeSelf());
        EXPECT_EQ(shownBanner(), c.banner);
        EXPECT_TRUE(heard(c.crowd));
        EXPECT_TRUE(engine->log().contains("GAME IS FINISHED."));
        // Banner 0 alone is not enough: a mode 1 win shows it too, but this line is logged only in
        // mode 0.
        EXPECT_EQ(engine->log().contains("Player 1 is the winner!!"), c.mode == 0 && c.banner == 0);
        EXPECT_EQ(prefs->getInt(keys::kPlayerWins), c.wins);
        EXPECT_EQ(prefs->getInt(keys::kPlayerMoney), c.money);
        EXPECT_FALSE(prefs->hasKey(keys::kTorunamentLevel));
        EXPECT_FALSE(gm->continueTournamentBtn->activeSelf());
        // The panel says what the win paid, and only when it paid.
        GameObject* paid = engine->findAny("WinCoins");
        ASSERT_NE(paid, nullptr);
        EXPECT_EQ(paid->activeInHierarchy(), c.money > 1000);
        if (c.money > 1000) {
            EXPECT_EQ(paid->getComponentInChildren<Text>()->text, "+100 COINS");
        }
    }
}

// The tournament flag is set and side 1 leads 3-0, yet in mode 1 no wins, coins or result may be
// stored.
TEST_F(MatchEnd, ATwoPlayerMatchStoresNothing) {
    begin({{keys::kGameMode, 1}, {keys::kIsTournament, 1}});
    run.match.playerGoals = 3;
    run.match.gameIsFinished = true;
    gm->manageGameFinishState();
    EXPECT_FALSE(prefs->hasKey(keys::kPlayerWins));
    EXPECT_FALSE(prefs->hasKey(keys::kPlayerMoney));
    EXPECT_FALSE(prefs->hasKey(keys::kTorunamentMatchResult));
}

// Only the 3-1 win stores result 1; the 1-1 draw stores 0 just like the 0-2 loss. The level is
// written before each match and checked after it, so it goes 0 to 1, 1 to 2 and 2 to 3.
TEST_F(MatchEnd, ATournamentMatchRecordsItsResultAndTheNextLevel) {
    const int results[][3] = {{3, 1, 1}, {1, 1, 0}, {0, 2, 0}}; // goals for, against, stored result
    int level = 0;
    for (const auto& r : results) {
        makeEngine();
        registerGame(*engine, assets);
        begin({{keys::kIsTournament, 1}, {keys::kTorunamentLevel, level}});
        run.tournament.roundOpen = true; // as the tournament's Start leaves it
        run.match.playerGoals = r[0];
        run.match.opponentGoals = r[1];
        run.match.gameIsFinished = true;
        gm->manageGameFinishState();
        EXPECT_EQ(prefs->getInt(keys::kTorunamentMatchResult), r[2]);
        EXPECT_EQ(prefs->getInt(keys::kTorunamentLevel), level + 1) << "won or not, the level goes up";
        EXPECT_TRUE(gm->continueTournamentBtn->activeInHierarchy());
        ++level;
    }
}

// Each way on from the result panel is whole on the card and takes every tap on it, at its middle and
// just inside either end.
TEST_F(MatchEnd, EachButtonOfTheResultPanelTakesItsOwnTaps) {
    engine->registerScreen(screens::kTournament, [](Engine&) {}); // the bracket's stand-in
    struct Way {
        const char* button;
        const char* opens;
    };
    const Way menu{"BtnMenu", screens::kMenu}, again{"BtnRestart", screens::kGame},
        onward{"BtnContinueTournament", screens::kTournament};
    for (const int tournament : {0, 1}) {
        SCOPED_TRACE(tournament ? "tournament" : "single match");
        std::vector<Way> ways{menu, again};
        if (tournament) ways.push_back(onward);
        for (const Way& way : ways)
            for (const float along : {0.02f, 0.5f, 0.98f}) {
                SCOPED_TRACE(std::string(way.button) + " at " + std::to_string(along));
                prefs->setInt(keys::kIsTournament, tournament);
                // A tap on restart leaves the game screen active, so the next round restarts from
                // there; after any other button a match is begun afresh. The tournament key is set
                // before either, so the new match can take it up.
                if (engine->activeSceneName() == screens::kGame)
                    gm = &restartMatch();
                else
                    begin({});
                run.match.gameIsFinished = true;
                gm->manageGameFinishState();
                frames(1);

                const auto rectOf = [this](const char* name) {
                    GameObject* o = engine->find(name);
                    EXPECT_NE(o, nullptr) << name;
                    return o ? o->getComponent<RectTransform>()->worldRect() : RectTransform::Rect{};
                };
                const RectTransform::Rect card = rectOf("ResultCard");
                const RectTransform::Rect box = rectOf(way.button);
                EXPECT_TRUE(card.contains(box.min) && card.contains(box.max));
                EXPECT_GE(box.size().y, 64.0f) << "big enough for a thumb";
                for (const Way& other : ways) {
                    // The names are compared by address, which works because the entries are
                    // copies of the same three Way objects.
                    if (other.button == way.button) continue;
                    const RectTransform::Rect r = rectOf(other.button);
                    // Two boxes are apart when one lies wholly to one side of the other. The
                    // comparisons are strict, so touching edges count as an overlap.
                    EXPECT_TRUE(r.max.x < box.min.x || r.min.x > box.max.x || r.max.y < box.min.y ||
                                r.min.y > box.max.y)
                        << "overlaps " << other.button;
                }

                // For a button from x 100 to 300, 0.02 gives 104 and 0.98 gives 296, both at
                // middle height.
                const Vec2 tap{box.min.x + along * box.size().x, box.center().y};
                engine->queueInput(InputEvent{InputEvent::Kind::MouseDown, tap, 0, {}, {}});
                frames(1);
                engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, tap, 0, {}, {}});
                frames(2);
                EXPECT_EQ(engine->activeSceneName(), way.opens);
            }
    }
}

// Flags 3, 7 and 9 all differ, so a picture taken from the wrong key cannot pass unnoticed. The
// figures are set before the clock runs and must reach the table unchanged.
TEST_F(MatchEnd, TheClockRunningOutShowsTheFinalFiguresAndTheFlags) {
    // Outside a tournament side 2's flag is "Player2Flag"; in one it is "OpponentFlag".
    for (int tournament : {0, 1}) {
        makeEngine();
        registerGame(*engine, assets);
        // Two humans, so no CPU shot changes the figures while the clock runs.
        begin({{keys::kPlayerFlag, 3},
               {keys::kPlayer2Flag, 7},
               {keys::kOpponentFlag, 9},
               {keys::kIsTournament, tournament},
               {keys::kGameMode, 1}});
        run.match.playerGoals = 2;
        run.match.opponentPasses = 4;
        run.match.playerShootToGate = 5;
        runFor(180.0);
        ASSERT_TRUE(run.match.gameIsFinished);
        frames(1); // the panel's table fills as the panel starts
        auto* summary = gm->gameStatusPlane->getComponent<GameSummaryManager>();
        EXPECT_EQ(textOf(summary->uiP1Goals), "2");
        EXPECT_EQ(textOf(summary->uiP2Pass), "4");
        EXPECT_EQ(textOf(summary->uiP1ShootsToGate), "5");
        EXPECT_EQ(summary->uiP1Flag->getComponent<Image>()->sprite, gm->AllFlags[3]);
        EXPECT_EQ(summary->uiP2Flag->getComponent<Image>()->sprite, gm->AllFlags[tournament ? 9 : 7]);
    }
}

} // namespace
} // namespace kd::test
