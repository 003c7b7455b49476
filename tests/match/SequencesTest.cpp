// The shot and goal sequences: rolling time, turn hand-over, counting goals, resetting the pitch.

#include "engine/Physics.h"
#include "support/MatchFixture.h"
#include "teams/FormationManager.h"
#include "teams/PlayerAI.h"

namespace kd::test {
namespace {

// Drives the routines that follow a shot and a goal, and checks the score, the round and the turn
// flags at moments just before and just after each change is due. begin() must come first, since
// it loads the match and sets the pointers that shot() and goal() use. Both helpers start their
// routine on the ball's Rigidbody. The part before the first wait runs at once, so flags and score
// can be read straight after the call; the rest needs frames to pass.
class Sequences : public MatchFixture {
protected:
    // Null until begin() has run; both then point into the loaded match screen.
    GlobalGameManager* gm = nullptr;
    GameObject* ball = nullptr;

    void begin(int mode) {
        // Length 3 is 480 s, far longer than any test here runs, so the match clock cannot end
        // play midway.
        store({{keys::kGameTime, 3}, {keys::kGameMode, mode}});
        gm = &startMatch();
        ball = engine->findWithTag("ball");
        runFor(1.2); // the teams have glided into place
    }
    // The shooter runs the shot sequence; the ball runs the goal sequence.
    void shot(const std::string& by) { ball->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(by)); }
    void goal(const std::string& by) { ball->getComponent<Rigidbody>()->startRoutine(gm->managePostGoal(by)); }
};

struct ShotCase {
    const char* by;
    int startRound;
    int nextRound;
};

TEST_F(Sequences, AfterAShotThePiecesRollThenTheOtherSideMoves) {
    begin(1);
    // The side that shot decides the next round: "Player" leads to 2, "Player_2" and "Opponent" to
    // 1. A name that is none of these leaves the round as it was, so the last row stays at 2.
    const ShotCase cases[] = {{"Player", 1, 2}, {"Player_2", 2, 1}, {"Opponent", 2, 1}, {"Referee", 2, 2}};
    for (const ShotCase& c : cases) {
        run.match.round = c.startRound;
        // Brings the turn flags into line with the round just set; otherwise they would still show
        // the side that the previous row handed over to.
        gm->roundTurnManager();
        shot(c.by);
        EXPECT_TRUE(run.match.shootHappened);
        // Checks fall at 2.9, 3.4 and 3.6 s after the shot: nothing has changed at the first, the
        // round alone has at the second, and the turn flags and shootHappened follow by the third.
        runFor(2.9);
        EXPECT_EQ(run.match.round, c.startRound) << c.by << ": still rolling";
        runFor(0.5);
        EXPECT_EQ(run.match.round, c.nextRound) << c.by;
        EXPECT_TRUE(run.match.shootHappened) << c.by << ": half a second more before the hand-over";
        EXPECT_EQ(run.match.playersTurn, c.startRound == 1);
        runFor(0.2);
        EXPECT_FALSE(run.match.shootHappened) << c.by;
        EXPECT_EQ(run.match.playersTurn, c.nextRound == 1);
    }
}

TEST_F(Sequences, AShotThatScoresLeavesTheTurnToTheGoal) {
    begin(1);
    shot("Player");
    runFor(1.0);
    goal("Player");
    EXPECT_EQ(run.match.playerGoals, 1);
    EXPECT_FALSE(run.match.shootHappened);
    EXPECT_EQ(run.match.round, 2) << "the side that conceded kicks off";
    // This is 3.9 s after the shot, past the 3.5 s or so at which its own hand-over was due. Side
    // 1 still having the turn shows that the goal cancelled it.
    runFor(2.9);
    EXPECT_TRUE(run.match.goalHappened);
    EXPECT_TRUE(run.match.playersTurn) << "no hand-over before the kick-off";
    runFor(0.2);
    EXPECT_FALSE(run.match.goalHappened);
    EXPECT_TRUE(run.match.opponentsTurn);
    EXPECT_EQ(run.match.round, 2) << "the stopped shot sequence never touched the round";
}

TEST_F(Sequences, AGoalCountsOnceResetsTheBallAndShowsTheLabelForTwoSeconds) {
    // Stored before begin() so that the whistle at the start of the match is in the history
    // counted below.
    store({{keys::kSoundPref, 1}});
    begin(1);
    // Puts the ball far from the middle and moving, so that the reset of both position and
    // velocity can be seen.
    ball->transform().setPosition({14.0f, 3.0f, -0.5f});
    ball->getComponent<Rigidbody>()->setVelocity({5.0f, 0.0f, 0.0f});
    goal("Opponent");
    goal("Opponent"); // a second trigger while the first is handled
    EXPECT_EQ(run.match.opponentGoals, 1);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_TRUE(gm->goalPlane->activeSelf());
    EXPECT_FALSE(ball->getComponent<TrailRenderer>()->enabled());
    frames(1);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, -0.914f, 1e-3f);
    EXPECT_EQ(ball->getComponent<Rigidbody>()->velocity(), Vec3(0.0f));

    // Counting the frame above, the checks fall about 1.07 s after the goal for the trail, 2.07 s
    // for the label and 3.07 s for the kick-off whistle.
    runFor(1.05);
    EXPECT_TRUE(ball->getComponent<TrailRenderer>()->enabled());
    runFor(1.0);
    EXPECT_FALSE(gm->goalPlane->activeSelf());
    int whistles = 0, goals = 0;
    runFor(1.0);
    for (const auto& p : engine->audio().history()) {
        whistles += p.clip == "whistle";
        goals += p.clip == "goal";
    }
    EXPECT_EQ(goals, 1);
    EXPECT_EQ(whistles, 2) << "the match's start and the kick-off";
}

// The match ends when a side's goals exceed the limit of 10, not when they reach it: 10 plays on,
// 11 finishes.
TEST_F(Sequences, TheEleventhGoalEndsTheMatch) {
    begin(1);
    run.match.playerGoals = 9;
    goal("Player");
    // Waits out the 3 s goal sequence. While goalHappened is set a further goal is ignored, so a
    // second one sent sooner would not count.
    runFor(3.1);
    EXPECT_EQ(run.match.playerGoals, 10);
    EXPECT_FALSE(run.match.gameIsFinished) << "ten is not enough";
    goal("Player");
    runFor(3.1);
    EXPECT_EQ(run.match.playerGoals, 11);
    EXPECT_TRUE(run.match.gameIsFinished);
    EXPECT_TRUE(run.match.goalHappened) << "play does not restart";
}

TEST_F(Sequences, AfterAGoalSideOneReturnsToItsStoredFormationReadThen) {
    begin(1);
    // Stored after the match has started, so the units can reach these places only if the
    // formations are read again at the goal.
    store({{keys::kPlayerFormation, 3}, {keys::kPlayer2Formation, 1}});
    // Piles side 1 onto one spot, so no unit passes by simply staying where it was.
    for (GameObject* unit : run.teams.playerTeam) unit->transform().setPosition({0.0f, 0.0f, -0.5f});
    goal("Opponent");
    runFor(1.0);
    EXPECT_FALSE(run.teams.playerTeam[1]->getComponent<Collider>()->enabled()) << "gliding through the others";
    runFor(0.8);
    for (int slot = 0; slot < 5; ++slot) {
        const Vec3 want = FormationManager::getPositionInFormation(3, slot);
        const Vec3 at = run.teams.playerTeam[static_cast<std::size_t>(slot)]->transform().position();
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.y, want.y, 1e-3f);
        // Side 2 uses the same formation table with x negated and y unchanged: a slot at x = -4
        // puts its unit at x = 4.
        const Vec3 mirrored = FormationManager::getPositionInFormation(1, slot);
        const Vec3 second = run.teams.player2Team[static_cast<std::size_t>(slot)]->transform().position();
        EXPECT_NEAR(second.x, -mirrored.x, 1e-3f);
        EXPECT_NEAR(second.y, mirrored.y, 1e-3f);
    }
    EXPECT_TRUE(run.teams.playerTeam[1]->getComponent<Collider>()->enabled());
}

TEST_F(Sequences, AfterAGoalTheCpuTakesUpOneOfTheFormations) {
    begin(0);
    run.turn.opponentCanShoot = false; // keep the CPU from shooting while we watch
    goal("Player");
    runFor(2.0);
    std::vector<Vec2> spots;
    for (GameObject* unit : run.teams.myTeam) spots.push_back(Vec2(unit->transform().position()));
    bool matched = false;
    // Which formation the CPU takes is not fixed, so each is tried in turn. One counts only if all
    // five units stand on its mirrored slots; a single miss clears the flag and the next is tried.
    for (int f = 0; f < FormationManager::formations && !matched; ++f) {
        matched = true;
        for (int slot = 0; slot < 5; ++slot) {
            const Vec3 want = FormationManager::getPositionInFormation(f, slot);
            matched &= glm::distance(spots[static_cast<std::size_t>(slot)], Vec2{-want.x, want.y}) < 1e-3f;
        }
    }
    EXPECT_TRUE(matched);
}

TEST_F(Sequences, APauseDelaysTheSequences) {
    begin(1);
    shot("Player");
    runFor(1.0);
    engine->time().timeScale = 0.0f;
    // At 60 frames a second this is 10 s of real time, far more than the 3.5 s the shot sequence
    // needs, yet none of it may count.
    frames(600);
    EXPECT_TRUE(run.match.shootHappened);
    engine->time().timeScale = 1.0f;
    // Running time is now 1.0 + 2.4 = 3.4 s, just short of the hand-over; the next 0.2 s takes it
    // past, as in a match without a pause.
    runFor(2.4);
    EXPECT_TRUE(run.match.shootHappened);
    runFor(0.2);
    EXPECT_FALSE(run.match.shootHappened);
}

} // namespace
} // namespace kd::test
