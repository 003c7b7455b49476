// The shoot-out on the real penalty screen: which goal counts for whom, the lamps, the end after ten
// kicks or when the clock runs out, and the CPU's and side 1's kicks as they are really taken.

#include "modes/PenaltyFixture.h"

#include "core/PrefKeys.h"

#include <algorithm>

namespace kd::test {
namespace {

using PC = PenaltyController;

class Penalty : public PenaltyFixture {};

// Kick 1 is side 1's at the CPU's keeper, kick 2 the CPU's at side 1's: each time only the trigger that
// counts for the kicker is live, and a ball in the net is that side's goal and lamp.
TEST_F(Penalty, EachKickHasItsKickerKeeperAndLiveGoal) {
    begin(true);
    settle();
    struct Kick {
        int round;
        const char* liveTrigger;
        const char* deadTrigger;
        const char* keeperTag;
        const char* kickerTag;
        int playerGoals, opponentGoals;
    };
    const Kick kicks[] = {
        {1, "opponentGoalTrigger", "playerGoalTrigger", tags::kOpponent, tags::kPlayer, 1, 0},
        {2, "playerGoalTrigger", "opponentGoalTrigger", tags::kPlayer, tags::kOpponent, 1, 1},
    };
    for (const Kick& k : kicks) {
        SCOPED_TRACE(k.round);
        ASSERT_EQ(run.penalty.penaltyRound, k.round);
        EXPECT_EQ(run.match.round, k.round);
        EXPECT_TRUE(live(k.liveTrigger));
        EXPECT_FALSE(live(k.deadTrigger));
        EXPECT_TRUE(keeper(k.keeperTag).isGoalkeeper);
        EXPECT_FALSE(keeper(k.kickerTag).isGoalkeeper);
        // The kicker stands on the kick spot, the keeper in goal, the ball on its spot.
        EXPECT_NEAR(unit(k.kickerTag)->transform().position().x, run.match.penaltyKickStartPosition.x, 1e-3f);
        EXPECT_NEAR(ball->transform().position().x, run.match.penaltyKickBallPosition.x, 1e-3f);
        EXPECT_GT(unit(k.keeperTag)->transform().position().x, 11.9f);

        kick(true);
        EXPECT_EQ(run.match.playerGoals, k.playerGoals);
        EXPECT_EQ(run.match.opponentGoals, k.opponentGoals);
    }
    EXPECT_EQ(run.penalty.p1ResultArray, std::vector<int>{1});
    EXPECT_EQ(run.penalty.p2ResultArray, std::vector<int>{1});
    EXPECT_TRUE(penalty->player1Lights[0]->activeSelf());
    EXPECT_TRUE(penalty->player2Lights[0]->activeSelf());
}

// The kicks as they are taken: side 1 flicks its disc at the ball through the pointer, the CPU strikes
// on its own after its longer wait and at its fixed strength. Both carry the ball to the goal (the
// player has sent its keeper to the post), and each kick is recorded once its roll is over.
TEST_F(Penalty, SideOnesFlickAndTheCpusKickBothReachTheGoal) {
    begin(false);
    settle();
    const auto farthest = [this](int round) {
        float x = -100.0f;
        for (int i = 0; i < 60 * 15 && run.penalty.penaltyRound == round; ++i) {
            frames(1);
            x = std::max(x, ball->transform().position().x);
        }
        return x;
    };

    flickSide1(ball->transform().position(), 3.0f);
    EXPECT_EQ(run.match.playerShoots + run.match.playerPasses, 1);
    EXPECT_GT(farthest(1), 12.0f) << "as far as the keeper's line at least";
    EXPECT_EQ(run.penalty.p1ResultArray.size(), 1u);

    untilNextKick();
    ASSERT_TRUE(run.match.opponentsTurn);
    const double turn = engine->time().timeSinceLevelLoad;
    pointer(InputEvent::Kind::MouseDown, screenOf({12.0f, 5.0f, -0.5f}));
    frames(1);
    pointer(InputEvent::Kind::MouseUp, screenOf({12.0f, 5.0f, -0.5f}));
    while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().timeSinceLevelLoad < turn + 10.0)
        frames(1);
    const double waited = engine->time().timeSinceLevelLoad - turn;
    EXPECT_GE(waited, 4.75);
    EXPECT_LE(waited, 8.4 + 0.05);
    EXPECT_TRUE(engine->log().contains("shot the ball with a power of 16.4"));
    EXPECT_GT(farthest(2), 14.5f) << "on to the goal line";
    EXPECT_EQ(run.penalty.p2ResultArray.size(), 1u);
    EXPECT_EQ(roundsLogged(), (std::vector<int>{2, 3}));
}

// Above Classic the CPU kicks through the ball at a point just inside a post, not at the goal's middle.
TEST_F(Penalty, AboveClassicTheCpuKicksAtACorner) {
    for (const std::uint32_t seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        makeEngine(seed);
        registerGame(*engine, assets);
        begin(false, {{keys::kCpuLevel, 1}});
        settle();
        kick(false);
        ASSERT_TRUE(run.match.opponentsTurn);
        const double turn = engine->time().time;
        while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().time < turn + 10.0) frames(1);
        ASSERT_EQ(run.match.opponentShoots, 1);
        // The ball's line where it passes x = 10, before side 1's keeper, carried on to the goal line.
        const Vec3 basket = engine->findWithTag(tags::kPlayerBasketCenter)->transform().position();
        for (int i = 0; i < 120 && ball->transform().position().x < 10.0f; ++i) frames(1);
        const Vec3 b = ball->transform().position();
        const Vec3 v = ball->getComponent<Rigidbody>()->velocity();
        ASSERT_GT(v.x, 1.0f);
        const float off = std::abs(b.y + v.y * (basket.x - b.x) / v.x - basket.y);
        EXPECT_GT(off, 1.5f);
        EXPECT_LT(off, 4.0f);
    }
}

// Two players on one device (a stored game mode 1): the second player's disc swaps places with side 1's
// after every kick, as the CPU's does, whether the kick scored or not.
TEST_F(Penalty, ASecondPlayersDiscTakesTheKickAndKeeperSpotsInTurn) {
    begin(true, {{keys::kGameMode, 1}});
    settle();
    struct Kick {
        const char* by;
        bool scores;
        const char* nextKicker;
        const char* nextKeeper;
    };
    for (const Kick& k : {Kick{tags::kPlayer, true, tags::kPlayer2, tags::kPlayer},
                          Kick{tags::kPlayer2, false, tags::kPlayer, tags::kPlayer2},
                          Kick{tags::kPlayer, false, tags::kPlayer2, tags::kPlayer}}) {
        SCOPED_TRACE(std::string(k.by) + (k.scores ? " scores" : " misses"));
        unit(k.by)->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(k.by));
        runFor(0.5);
        if (k.scores) sendBallIntoNet();
        untilNextKick();
        runFor(1.0);
        const Vec3 kicker = unit(k.nextKicker)->transform().position();
        EXPECT_NEAR(kicker.x, run.match.penaltyKickStartPosition.x, 1e-3f);
        EXPECT_NEAR(kicker.y, run.match.penaltyKickStartPosition.y, 1e-3f);
        EXPECT_GE(unit(k.nextKeeper)->transform().position().x, run.match.penaltyKickGKPosition.x - 1e-3f) << "in goal";
    }
    EXPECT_EQ(run.penalty.p1ResultArray, (std::vector<int>{1, 0}));
    EXPECT_EQ(run.penalty.p2ResultArray, std::vector<int>{0});
}

struct Shootout {
    const char* name;
    std::vector<int> kicks; // in kick order: side 1, side 2, side 1, …; 1 scores
    int banner;             // 0 side 1 won, 1 lost, 2 draw
};

class PenaltyShootout : public Penalty, public ::testing::WithParamInterface<Shootout> {};

// Ten kicks through the real goal and shot sequences: each side's lamps show its goals, a miss leaves
// its lamp dark, the match ends 0.2 s after the tenth record and only then, and a win pays as a match.
TEST_P(PenaltyShootout, LampsShowTheGoalsAndTheTenthKickEndsTheMatch) {
    const Shootout& s = GetParam();
    begin(true, {{keys::kPlayerMoney, 40}, {keys::kPlayerWins, 2}});
    settle();
    std::vector<int> p1, p2;
    for (std::size_t i = 0; i < s.kicks.size(); ++i) {
        (i % 2 == 0 ? p1 : p2).push_back(s.kicks[i]);
        const bool last = i + 1 == s.kicks.size();
        if (!last) {
            kick(s.kicks[i] == 1);
            ASSERT_FALSE(run.match.gameIsFinished) << "after kick " << i + 1;
            continue;
        }
        // The tenth: run until it is recorded, then the 0.2 s before the end.
        GameObject* shooter = unit(kicker());
        shooter->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(kicker()));
        runFor(0.5);
        if (s.kicks[i] == 1) sendBallIntoNet();
        while (run.penalty.penaltyRound == 10) frames(1);
        runFor(0.15);
        EXPECT_FALSE(run.match.gameIsFinished) << "0.15 s after the tenth record";
        runFor(0.1);
        EXPECT_TRUE(run.match.gameIsFinished) << "0.25 s after the tenth record";
    }
    runFor(5.0);

    EXPECT_EQ(run.penalty.p1ResultArray, p1);
    EXPECT_EQ(run.penalty.p2ResultArray, p2);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(penalty->player1Lights[i]->activeSelf(), p1[i] == 1) << "side 1's lamp " << i + 1;
        EXPECT_EQ(penalty->player2Lights[i]->activeSelf(), p2[i] == 1) << "side 2's lamp " << i + 1;
    }
    EXPECT_EQ(run.match.playerGoals, lit(penalty->player1Lights));
    EXPECT_EQ(run.match.opponentGoals, lit(penalty->player2Lights));
    EXPECT_EQ(roundsLogged(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(linesWith("GAME IS FINISHED."), 1);
    EXPECT_TRUE(gm->gameStatusPlane->activeSelf());
    for (int b = 0; b < 3; ++b) EXPECT_EQ(gm->statusModes[static_cast<std::size_t>(b)]->activeSelf(), b == s.banner);
    EXPECT_EQ(prefs->getInt(keys::kPlayerMoney), s.banner == 0 ? 140 : 40);
    EXPECT_EQ(prefs->getInt(keys::kPlayerWins), s.banner == 0 ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Kicks, PenaltyShootout,
                         ::testing::Values(Shootout{"FiveGoalsAgainstFour", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, 0},
                                           Shootout{"EveryKickMissed", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
                                           Shootout{"ThreeAllInAMix", {1, 0, 0, 1, 1, 1, 0, 1, 1, 0}, 2},
                                           Shootout{"TheCpuWinsWithTheLastKick", {0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result panel's buttons after a shoot-out: another shoot-out from the start, or the menu.
TEST_F(Penalty, TheResultPanelPlaysAgainOrLeavesForTheMenu) {
    for (const char* button : {"BtnRestart", "BtnMenu"}) {
        SCOPED_TRACE(button);
        begin(true);
        settle();
        kick(true);
        while (!run.match.gameIsFinished) kick(false);
        runFor(0.5);
        ASSERT_TRUE(gm->gameStatusPlane->activeSelf());
        InputEvent e;
        e.kind = InputEvent::Kind::Click;
        e.name = button;
        engine->queueInput(e);
        frames(3);
        if (std::string(button) == "BtnMenu") {
            EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
            continue;
        }
        ASSERT_EQ(engine->activeSceneName(), screens::kPenalty);
        GlobalGameManager& again = controller();
        PenaltyController* fresh = again.gameObject().getComponent<PenaltyController>();
        EXPECT_EQ(run.penalty.penaltyRound, 1);
        EXPECT_TRUE(run.penalty.p1ResultArray.empty());
        EXPECT_EQ(lit(fresh->player1Lights), 0);
        EXPECT_FALSE(again.gameStatusPlane->activeSelf());
        EXPECT_FALSE(run.match.gameIsFinished);
    }
}

// A goal with the tenth kick: the goal sequence records it at once and the match ends 0.2 s later, not
// at the kick-off three seconds on, which never comes.
TEST_F(Penalty, AGoalOnTheLastKickEndsTheMatchOnce) {
    begin(true, {{keys::kSoundPref, 1}});
    settle();
    for (int i = 0; i < 9; ++i) kick(false);
    ASSERT_EQ(run.penalty.penaltyRound, 10);
    engine->audio().clearHistory();
    GameObject* shooter = unit(tags::kOpponent);
    shooter->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(tags::kOpponent));
    runFor(0.5);
    sendBallIntoNet();
    while (run.penalty.penaltyRound == 10) frames(1);
    EXPECT_TRUE(run.match.goalHappened);
    EXPECT_EQ(run.match.opponentGoals, 1);
    EXPECT_TRUE(penalty->player2Lights[4]->activeSelf());
    runFor(0.25);
    EXPECT_TRUE(run.match.gameIsFinished);
    runFor(4.0);
    EXPECT_TRUE(run.match.goalHappened) << "play never restarts";
    EXPECT_EQ(linesWith("GAME IS FINISHED."), 1);
    int whistles = 0;
    for (const auto& p : engine->audio().history()) whistles += p.clip == "whistle";
    EXPECT_EQ(whistles, 1) << "the final whistle, and no kick-off after the goal";
}

// The 180 s clock runs out while the tenth kick rolls: the clock ends the match, the kick is still
// recorded, and its record does not end the match a second time.
TEST_F(Penalty, TheClockEndsTheMatchOnceAndALaterRecordOnlyCounts) {
    begin(true, {{keys::kGameTime, 3}});
    frames(1);
    EXPECT_FLOAT_EQ(run.match.gameTimer, 180.0f) << "a shoot-out lasts three minutes, whatever the stored length";
    EXPECT_EQ(textOf(gm->timeText), "03 : 00");
    settle();
    for (int i = 0; i < 9; ++i) kick(i % 3 == 0);
    while (engine->time().timeSinceLevelLoad < 178.5) frames(1);
    ASSERT_FALSE(run.match.gameIsFinished);

    unit(tags::kOpponent)->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(tags::kOpponent));
    while (!run.match.gameIsFinished) frames(1);
    EXPECT_EQ(textOf(gm->timeText), "00 : 00");
    EXPECT_EQ(run.penalty.penaltyRound, 10) << "the clock ended the match first";
    runFor(2.0);
    EXPECT_EQ(run.penalty.penaltyRound, 11) << "the kick is recorded all the same";
    EXPECT_EQ(run.penalty.p2ResultArray, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(run.penalty.p1ResultArray, (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(lit(penalty->player1Lights), 2);
    EXPECT_EQ(lit(penalty->player2Lights), 1);
    runFor(2.0);
    EXPECT_EQ(linesWith("GAME IS FINISHED."), 1);
}

} // namespace
} // namespace kd::test
