// Play that stands still: once the final whistle has gone nothing shoots, scores or counts, and a CPU
// shot that was waiting when a goal was scored is dropped.

#include "support/UnitsFixture.h"

#include "match/GameSummaryManager.h"

#include <string>

namespace kd::test {
namespace {

constexpr const char* kCpuShotLine = " shot the ball with a power of ";

class StoppedPlay : public UnitsFixture {
protected:
    // The CPU's shot lines written since the log had `from` lines.
    int cpuShotsSince(std::size_t from) const {
        const auto& lines = engine->log().lines();
        int n = 0;
        for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].find(kCpuShotLine) != std::string::npos;
        return n;
    }
    // A fresh CPU turn: it starts waiting to shoot now.
    void cpuToMove() {
        run.match.round = 2;
        gm->roundTurnManager();
    }
    void runToMatchTime(double seconds) {
        while (engine->time().timeSinceLevelLoad < seconds) frames(1);
    }
    void runToTheFinalWhistle() {
        for (int i = 0; i < 200 * 60 && !run.match.gameIsFinished; ++i) frames(1);
        ASSERT_TRUE(run.match.gameIsFinished);
    }
    bool heard(const AudioClipPtr& clip) const {
        for (const PlayedSound& s : engine->audio().history())
            if (s.clip == clip->name) return true;
        return false;
    }
};

TEST_F(StoppedPlay, ACpuShotStillWaitingAtTheFinalWhistleIsDropped) {
    begin();
    // The CPU waits at least 1.75 s, so this turn's shot would come after 03 : 00 has run out.
    runToMatchTime(178.6);
    cpuToMove();
    runToTheFinalWhistle();
    const std::size_t atWhistle = engine->log().lines().size();
    const int passes = run.match.opponentPasses;
    const int shots = run.match.opponentShoots;

    runFor(4.0);
    EXPECT_EQ(cpuShotsSince(atWhistle), 0);
    EXPECT_EQ(run.match.opponentPasses, passes);
    EXPECT_EQ(run.match.opponentShoots, shots);
    for (GameObject* unit : run.teams.myTeam)
        EXPECT_EQ(unit->getComponent<Rigidbody>()->velocity(), Vec3{0.0f}) << unit->name();
    const auto* summary = gm->gameStatusPlane->getComponent<GameSummaryManager>();
    EXPECT_EQ(textOf(summary->uiP2Pass), std::to_string(passes));
}

TEST_F(StoppedPlay, ABallThatReachesTheGoalsAfterTheFinalWhistleScoresAndCountsNothing) {
    for (const char* trigger : {"opponentGoalTrigger", "playerGoalTrigger"}) {
        SCOPED_TRACE(trigger);
        makeEngine();
        registerGame(*engine, assets);
        begin();
        runToTheFinalWhistle();
        engine->audio().clearHistory();
        const int toGate = run.match.playerShootToGate + run.match.opponentShootToGate;
        const int player = run.match.playerGoals;
        const int opponent = run.match.opponentGoals;

        // Through the zone in front of the goal, for either side's turn, and into the net.
        for (const int round : {1, 2}) {
            run.match.round = round;
            run.match.playersTurn = round == 1;
            run.match.opponentsTurn = round == 2;
            const Vec2 gate = at(goalTrigger(trigger));
            place(ball, gate + Vec2{gate.x > 0.0f ? -7.0f : 7.0f, 0.0f});
            frames(5);
        }
        place(ball, at(goalTrigger(trigger)));
        runFor(3.5);

        EXPECT_EQ(run.match.playerGoals, player);
        EXPECT_EQ(run.match.opponentGoals, opponent);
        EXPECT_FALSE(gm->goalPlane->activeSelf());
        EXPECT_FALSE(heard(run.sound.SoundInstance->GoalClip));
        EXPECT_FALSE(heard(run.sound.SoundInstance->StartWhistleClip)) << "no kick-off";
        EXPECT_EQ(run.match.playerShootToGate + run.match.opponentShootToGate, toGate);
    }
}

struct GoalDuringCpuTurn {
    const char* trigger;
    int cpuShotsAtKickOff; // the CPU kicks off only after conceding
};

TEST_F(StoppedPlay, ACpuShotWaitingWhenAGoalIsScoredIsDropped) {
    for (const GoalDuringCpuTurn& c :
         {GoalDuringCpuTurn{"opponentGoalTrigger", 1}, GoalDuringCpuTurn{"playerGoalTrigger", 0}}) {
        SCOPED_TRACE(c.trigger);
        makeEngine();
        registerGame(*engine, assets);
        begin();
        cpuToMove();
        const std::size_t atTurn = engine->log().lines().size();
        runFor(0.5);
        // A ball still rolling from the last shot goes in while the CPU waits.
        place(ball, at(goalTrigger(c.trigger)));
        for (int i = 0; i < 10 && !run.match.goalHappened; ++i) frames(1);
        ASSERT_TRUE(run.match.goalHappened);

        while (run.match.goalHappened) frames(1);
        EXPECT_EQ(cpuShotsSince(atTurn), 0) << "during the goal";
        EXPECT_EQ(run.match.opponentPasses + run.match.opponentShoots, 0);
        runFor(3.0);
        EXPECT_EQ(cpuShotsSince(atTurn), c.cpuShotsAtKickOff) << "at the kick-off";
    }
}

} // namespace
} // namespace kd::test
