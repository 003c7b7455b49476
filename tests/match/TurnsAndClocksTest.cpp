// The match clock, the shot clocks and the hand-out of turns.

#include "support/MatchFixture.h"

namespace kd::test {
namespace {

// Runs the match scene on the headless engine and checks how time drives play: the match clock
// down to the final whistle, each side's shot clock, and the turn that passes on when one runs
// out. Each test calls begin() first, which stores the settings, starts the match and sets gm,
// then steps frames and reads the clock texts, the bars and the shared run state. Some tests set
// run.match flags by hand to put the match into a state without playing up to it.
class TurnsAndClocks : public MatchFixture {
protected:
    GlobalGameManager* gm = nullptr;
    void begin(std::map<std::string, int> values = {}) {
        // emplace keeps a length the caller passed; 1 is only the default and gives the
        // three-minute match.
        values.emplace(keys::kGameTime, 1);
        store(values);
        gm = &startMatch();
        frames(1);
    }
    float barScale(GameObject* bar) { return bar->transform().localScale().x; }
};

TEST_F(TurnsAndClocks, TheClockCountsDownAThreeMinuteMatchToZeroAndStops) {
    begin();
    EXPECT_EQ(textOf(gm->timeText), "03 : 00");
    EXPECT_EQ(textOf(gm->playerGoalsText), "0");
    EXPECT_EQ(textOf(gm->playerOneName), "Brazil") << "side 1's team name, team 0 when none was stored";
    runFor(1.0);
    EXPECT_EQ(textOf(gm->timeText), "02 : 59");
    runFor(119.0);
    EXPECT_EQ(textOf(gm->timeText), "01 : 00");
    EXPECT_FALSE(run.match.gameIsFinished);
    runFor(60.0);
    EXPECT_TRUE(run.match.gameIsFinished);
    EXPECT_EQ(textOf(gm->timeText), "00 : 00");
    EXPECT_EQ(gm->remainingTime, "00 : 00");
    EXPECT_TRUE(engine->log().contains("GAME IS FINISHED."));

    // Nothing moves once it is over.
    const float bar = barScale(gm->p1TimeBar);
    runFor(5.0);
    EXPECT_EQ(textOf(gm->timeText), "00 : 00");
    EXPECT_EQ(barScale(gm->p1TimeBar), bar);
}

TEST_F(TurnsAndClocks, AShotClockThatRunsOutHandsTheTurnOver) {
    // Two humans, so nobody shoots on their own; team 0 on both sides: 20 s shot clocks.
    begin({{keys::kGameMode, 1}});
    EXPECT_TRUE(run.match.playersTurn);
    runFor(10.0);
    EXPECT_NEAR(barScale(gm->p1TimeBar), 0.5f, 0.01f) << "drains at 1/20 a second";
    EXPECT_EQ(barScale(gm->p2TimeBar), 1.0f) << "the waiting side's clock stays full";
    // 19.9 s of the 20 s are gone here, plus the one frame from begin(), so the turn has not
    // passed yet; the next 0.2 s cross the limit.
    runFor(9.9);
    EXPECT_TRUE(run.match.playersTurn);
    runFor(0.2);
    EXPECT_EQ(run.match.round, 2);
    EXPECT_FALSE(run.match.playersTurn);
    EXPECT_TRUE(run.match.opponentsTurn);
    EXPECT_TRUE(run.turn.opponentCanShoot);
    EXPECT_GT(gm->p1TimeBarCurrentScale, 0.95f) << "both clocks full again";

    // Side 2's clock started at about 20 s, so this run to about 40.2 s takes it just past its own
    // 20 s.
    runFor(20.1);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_TRUE(run.match.playersTurn);
}

TEST_F(TurnsAndClocks, TimeScaleZeroFreezesTheMatchClockAndTheShotClocks) {
    begin();
    runFor(5.0);
    const std::string clock = textOf(gm->timeText);
    const float bar = barScale(gm->p1TimeBar);
    engine->time().timeScale = 0.0f;
    frames(600);
    EXPECT_EQ(textOf(gm->timeText), clock);
    EXPECT_EQ(barScale(gm->p1TimeBar), bar);
    engine->time().timeScale = 1.0f;
    runFor(1.0);
    EXPECT_LT(barScale(gm->p1TimeBar), bar);
}

TEST_F(TurnsAndClocks, ShotAndGoalSequencesHoldBothShotClocks) {
    begin();
    runFor(2.0);
    // One flag at a time, so each must hold the clocks by itself.
    for (bool* flag : {&run.match.shootHappened, &run.match.goalHappened}) {
        *flag = true;
        const float p1 = gm->p1TimeBarCurrentScale;
        // Longer than a whole 20 s shot clock, so a clock still running would have cost side 1 its
        // turn.
        runFor(30.0);
        EXPECT_EQ(gm->p1TimeBarCurrentScale, p1);
        EXPECT_EQ(run.match.round, 1) << "no turn is lost while the pieces roll or a goal is handled";
        *flag = false;
    }
    // While a goal is handled the turn manager does nothing at all.
    run.match.goalHappened = true;
    // Round 2 would normally give side 2 the turn; playersTurn staying true shows the call
    // returned before handing it out.
    run.match.round = 2;
    gm->roundTurnManager();
    EXPECT_TRUE(run.match.playersTurn);
}

TEST_F(TurnsAndClocks, InTwoPlayerModeEitherSideMayShootOnItsTurn) {
    begin({{keys::kGameMode, 1}});
    EXPECT_TRUE(run.turn.canShoot);
    gm->setNewRound(1);
    EXPECT_TRUE(run.match.opponentsTurn);
    EXPECT_TRUE(run.turn.canShoot);
    EXPECT_TRUE(run.turn.opponentCanShoot);
}

TEST_F(TurnsAndClocks, SetNewRoundWithAnotherIdOnlyRerunsTheTurnManager) {
    begin();
    run.match.shootHappened = true;
    gm->p1TimeBarCurrentScale = 0.3f;
    // No frame runs after this call, so the cleared flag and the exactly full bar come from the
    // call itself, not from an update.
    gm->setNewRound(7);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_FALSE(run.match.shootHappened);
    EXPECT_FLOAT_EQ(gm->p1TimeBarCurrentScale, 1.0f);
}

TEST(ClockText, FormatsTwoDigitsAndASignForNegatives) {
    EXPECT_EQ(GlobalGameManager::formatClock(3, 0), "03 : 00");
    EXPECT_EQ(GlobalGameManager::formatClock(0, 9), "00 : 09");
    EXPECT_EQ(GlobalGameManager::formatClock(12, 59), "12 : 59");
    // The sign comes on top of the two digits: -1 gives "-01", three characters.
    EXPECT_EQ(GlobalGameManager::formatClock(0, -1), "00 : -01");
}

} // namespace
} // namespace kd::test
