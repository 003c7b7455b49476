// Setting up a match from the stored mode, teams and length.

#include "core/Tags.h"
#include "engine/UI.h"
#include "support/MatchFixture.h"

namespace kd::test {
namespace {

// Checks what loading the match screen makes of the stored settings: the units in play, the
// length, the shot clocks, the flags, and what one match inherits from the last. Settings are
// stored before startMatch() or restartMatch(), since the load is what picks them up. Loading the
// screen again keeps the run's class-wide state, so a test can look for leftovers, while the
// fixture resets that state between tests.
class MatchSetUp : public MatchFixture {};

TEST_F(MatchSetUp, SinglePlayerHidesTheSecondHumanAndTwoPlayersHideTheCpu) {
    store({{keys::kGameMode, 0}, {keys::kGameTime, 1}});
    startMatch();
    EXPECT_EQ(activeWithTag("Player"), 5);
    EXPECT_EQ(activeWithTag("Player_2"), 0);
    EXPECT_EQ(activeWithTag("Opponent"), 5);
    EXPECT_NE(engine->findWithTag("opponentAI"), nullptr);

    // Changes the mode alone; the length of 1 stored above still holds for the reload.
    store({{keys::kGameMode, 1}});
    restartMatch();
    EXPECT_EQ(activeWithTag("Player_2"), 5);
    EXPECT_EQ(activeWithTag("Opponent"), 0);
    EXPECT_EQ(engine->findWithTag("opponentAI"), nullptr) << "no CPU logic runs in a two-player match";
}

// No screen writes another mode; a stored one plays as a match against the CPU, through to its result.
TEST_F(MatchSetUp, AGameModeOtherThanZeroOrOneIsPlayedAgainstTheCpu) {
    for (const int mode : {2, -1, 7}) {
        SCOPED_TRACE(mode);
        store({{keys::kGameMode, mode}, {keys::kGameTime, 1}});
        // No startMatch() comes first: restartMatch() also serves as the first load, and later
        // passes reload over a match that was already finished.
        GlobalGameManager& gm = restartMatch();
        EXPECT_EQ(run.match.gameMode, GameMode::AgainstCpu);
        EXPECT_EQ(activeWithTag("Player"), 5);
        EXPECT_EQ(activeWithTag("Player_2"), 0);
        EXPECT_EQ(activeWithTag("Opponent"), 5);

        // At 1-0 side 1 has won, so banner 0 must be the one showing. The next pass's reload
        // clears this score and the finished flag.
        run.match.playerGoals = 1;
        run.match.gameIsFinished = true;
        gm.manageGameFinishState();
        for (std::size_t i = 0; i < gm.statusModes.size(); ++i)
            EXPECT_EQ(gm.statusModes[i]->activeInHierarchy(), i == 0) << "banner " << i;
    }
}

// The base is 15 s: 15 + 5 = 20 for side 1 and 15 + 10 = 25 for side 2. The opponent's flag 8 is
// stored as a decoy that must not change side 2's clock.
TEST_F(MatchSetUp, ShotClocksAddEachSidesTeamTimeToTheBase) {
    // Team 0 has time value 5, team 5 has 10; side 2 always uses "Player2Flag", even against the CPU.
    store({{keys::kPlayerFlag, 0}, {keys::kPlayer2Flag, 5}, {keys::kOpponentFlag, 8}, {keys::kGameTime, 1}});
    GlobalGameManager& gm = startMatch();
    EXPECT_FLOAT_EQ(gm.p1ShootTime, 20.0f);
    EXPECT_FLOAT_EQ(gm.p2ShootTime, 25.0f);
    EXPECT_FLOAT_EQ(gm.p1TimeBarInitScale, 1.0f) << "bars are laid out full";
    EXPECT_EQ(gm.p1TimeBar->transform().localScale(), Vec3(1.0f));
}

struct LengthCase {
    int stored;
    float expected;
};

TEST_F(MatchSetUp, GameTimeChoosesTheLengthAndOtherValuesKeepThePreviousOne) {
    // The order matters, because a value outside 1 to 3 keeps the length of the row before it: 2
    // gives 300, then 0 leaves 300; 3 gives 480, then 4 and -1 leave 480. The last pair shows the
    // same for 180, so what is kept is the previous length and not a fixed default.
    const LengthCase cases[] = {{1, 180}, {2, 300}, {0, 300}, {3, 480}, {4, 480}, {-1, 480}, {1, 180}, {7, 180}};
    for (const LengthCase& c : cases) {
        store({{keys::kGameTime, c.stored}});
        restartMatch();
        EXPECT_FLOAT_EQ(run.match.gameTimer, c.expected) << "GameTime " << c.stored;
    }
}

// With no "GameTime" stored there is no earlier length to keep in a fresh run, so the clock starts
// at zero and the first frame finishes the match.
TEST_F(MatchSetUp, TheFirstMatchOfARunWithoutALengthEndsAtOnce) {
    GlobalGameManager& gm = startMatch();
    frames(1);
    EXPECT_TRUE(run.match.gameIsFinished);
    EXPECT_EQ(textOf(gm.timeText), "00 : 00");
    EXPECT_TRUE(engine->log().contains("GAME IS FINISHED."));
}

TEST_F(MatchSetUp, APenaltyMatchLastsThreeMinutesAndLeavesTheBarsAlone) {
    // GameTime 3 would give 480 s in an ordinary match; the shoot-out's 180 s must win over it.
    store({{keys::kIsPenalty, 1}, {keys::kGameTime, 3}});
    GlobalGameManager& gm = startMatch();
    EXPECT_TRUE(run.match.isPenaltyKick);
    EXPECT_FLOAT_EQ(run.match.gameTimer, 180.0f);
    // The initial bar scale stays 0 here, where an ordinary match records 1, because the shot
    // clocks are not set up.
    EXPECT_EQ(gm.p1TimeBarInitScale, 0.0f);
    frames(30);
    EXPECT_EQ(gm.p1TimeBar->transform().localScale(), Vec3(1.0f)) << "no shot clock runs in a shoot-out";

    // The penalty screen is a shoot-out whatever the key says.
    store({{keys::kIsPenalty, 0}});
    // The load takes effect at the end of a frame, so one frame has to run before the new screen's
    // state can be read.
    engine->loadScene(screens::kPenalty);
    frames(1);
    EXPECT_TRUE(run.match.isPenaltyKick);
    EXPECT_EQ(run.match.playerDestination, run.match.penaltyKickStartPosition);
    EXPECT_EQ(run.match.AIDestination, run.match.penaltyKickGKPosition);
}

TEST_F(MatchSetUp, ASecondMatchResetsTheScoreAndKeepsTheTuning) {
    store({{keys::kGameTime, 1}});
    startMatch();
    frames(2);
    // Every value set here differs from what a fresh match starts with, so a field that is wrongly
    // kept, or wrongly reset, shows up below. The shot time of 12, for one, is not the usual base
    // of 15.
    run.match.playerGoals = 4;
    run.match.opponentShoots = 3;
    run.match.round = 2;
    run.match.gameIsFinished = true;
    run.match.player1Name = "Brazil";
    run.match.baseShootTime = 12.0f;

    restartMatch();
    EXPECT_EQ(run.match.playerGoals, 0);
    EXPECT_EQ(run.match.opponentShoots, 0);
    EXPECT_FALSE(run.match.gameIsFinished);
    EXPECT_EQ(run.match.player1Name, "Brazil");
    EXPECT_FLOAT_EQ(run.match.baseShootTime, 12.0f);
    EXPECT_FLOAT_EQ(run.match.maxDistance, 3.0f);
    EXPECT_EQ(run.match.goalLimit, 10);
    // The round and the turn flags are checked after the new match has run a frame of its own,
    // unlike the score, which is already clear once the screen is loaded.
    frames(1);
    EXPECT_EQ(run.match.round, 1);
    EXPECT_TRUE(run.match.playersTurn);
    EXPECT_FALSE(run.match.opponentsTurn);
    EXPECT_TRUE(run.turn.canShoot);
    EXPECT_FALSE(run.turn.opponentCanShoot);
}

TEST_F(MatchSetUp, TheMatchStartsWithAWhistle) {
    // The sound setting must be 1 for effects to reach the audio history that is searched below.
    store({{keys::kGameTime, 1}, {keys::kSoundPref, 1}});
    startMatch();
    frames(2);
    bool whistled = false;
    for (const auto& p : engine->audio().history()) whistled |= p.clip == "whistle";
    EXPECT_TRUE(whistled);
}

TEST_F(MatchSetUp, StoredTeamsOutsideTheListFallBackToTheFirstFlag) {
    // One index lies past the end of the flag list and one below its start, so both bounds are
    // covered.
    store({{keys::kGameTime, 1}, {keys::kPlayerFlag, 77}, {keys::kOpponentFlag, -4}});
    GlobalGameManager& gm = startMatch();
    frames(2);
    // Checked first because two null sprites would compare equal and let the next line pass
    // without a flag.
    ASSERT_NE(gm.selfFlag->sprite, nullptr);
    EXPECT_EQ(gm.selfFlag->sprite, gm.AllFlags.front());
    EXPECT_EQ(gm.OpponentFlag->sprite, gm.AllFlags.front());
    // 15 s of base time plus 3 gives 18.
    EXPECT_FLOAT_EQ(gm.p1ShootTime, 18.0f) << "an unknown team gets the default record's time value of 3";
}

// The match, its sound and its turns belong to the run that plays them: two runs side by side (two test
// fixtures, or a run started afresh while the old one winds down) never see each other's.
TEST_F(MatchSetUp, TwoRunsSideBySideEachKeepTheirOwnMatch) {
    store({{keys::kGameTime, 2}});
    GlobalGameManager& gm = startMatch();
    frames(2);

    // The second run has its own engine and stored settings. It gets a mode but no length, while
    // the first has a length but no mode, so a value leaking either way would change a result
    // below.
    OtherRun other;
    registerGame(*other.engine, assets);
    other.prefs->setInt(keys::kGameMode, 1);
    ASSERT_TRUE(other.engine->startOn(screens::kGame));
    // frames() drives the fixture's engine, so the other run has to be stepped by hand.
    other.engine->frame(false);
    other.engine->frame(false);

    // Scores for side 1 in the first run while the second is still alive; a shared score would
    // show up in both.
    gm.startRoutine(gm.managePostGoal(tags::kPlayer));
    frames(1);
    // What each run's own components see.
    const MatchState& mine = engine->runState<MatchState>();
    const MatchState& theirs = other.engine->runState<MatchState>();
    EXPECT_EQ(mine.playerGoals, 1);
    EXPECT_EQ(theirs.playerGoals, 0);
    // gameTimer holds the match's length and not the time left: it still reads 300 after three
    // frames.
    EXPECT_FLOAT_EQ(mine.gameTimer, 300.0f);
    EXPECT_FALSE(mine.gameIsFinished);
    EXPECT_TRUE(theirs.gameIsFinished) << "a run's first match without a length ends at once";
    // With no mode stored, the match is played against the CPU.
    EXPECT_EQ(mine.gameMode, GameMode::AgainstCpu);
    EXPECT_EQ(theirs.gameMode, GameMode::TwoPlayers);

    const SoundManager* myManager = SoundManager::find(*engine);
    const SoundManager* theirManager = SoundManager::find(*other.engine);
    ASSERT_NE(myManager, nullptr);
    ASSERT_NE(theirManager, nullptr);
    EXPECT_EQ(&myManager->engine(), engine.get());
    EXPECT_EQ(&theirManager->engine(), other.engine.get()) << "each run keeps a sound manager of its own";
}

} // namespace
} // namespace kd::test
