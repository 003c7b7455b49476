/*
 * Drives a match through flags in the run's MatchState, which awake resets and the frame update,
 * shot sequence and goal sequence then share. Until the end, each frame refreshes the match clock
 * and then, outside penalty mode, the shot clocks. An empty shot clock, a finished roll or a goal
 * sets `round` first, and roundTurnManager then turns it into turn flags. It refuses while
 * goalHappened or gameIsFinished is set, so the goal sequence clears goalHappened before asking
 * for a turn. The clock and the goal target both end the match through manageGameFinishState.
 */
#include "match/GlobalGameManager.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "match/KickTally.h"
#include "match/TournamentProgress.h"
#include "presentation/SoundManager.h"
#include "teams/FormationManager.h"
#include "teams/MatchState.h"
#include "teams/OpponentAI.h"
#include "teams/PlayerAI.h"
#include "teams/TeamLists.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"

#include <fmt/format.h>

#include <cmath>

namespace kd {

namespace {

// Labels the layout leaves out, or that have no Text, are skipped.
void setText(GameObject* object, const std::string& text) {
    if (Text* t = object ? object->getComponent<Text>() : nullptr) t->text = text;
}

} // namespace

void GlobalGameManager::awake() {
    match_ = &engine().runState<MatchState>();
    Preferences& prefs = engine().prefs();

    // MatchState outlives this component, so the last match's flags and counts are still in it;
    // whatever is not set again here carries over.
    match_->goalHappened = match_->shootHappened = match_->gameIsFinished = false;
    match_->playerGoals = match_->opponentGoals = 0;
    match_->round = 1;
    seconds = minutes = 0;
    match_->playerPasses = match_->playerShoots = match_->playerShootToGate = 0;
    match_->opponentPasses = match_->opponentShoots = match_->opponentShootToGate = 0;

    // Either the stored switch or the penalty screen itself turns penalty mode on. It must be
    // settled before the match length and the shot-clock bars below, which depend on it.
    match_->isPenaltyKick = prefs.getInt(keys::kIsPenalty) == 1;
    if (engine().activeSceneName() == screens::kPenalty) match_->isPenaltyKick = true;

    match_->setDestinationForPenaltyMode();

    // Seconds a side has per turn: the shared base plus its team's timeValue, so a base of 15 and
    // a timeValue of 3 would give 18.
    p1ShootTime = match_->baseShootTime + TeamsManager::getTeamSettings(prefs.getInt(keys::kPlayerFlag)).timeValue;
    p2ShootTime = match_->baseShootTime + TeamsManager::getTeamSettings(prefs.getInt(keys::kPlayer2Flag)).timeValue;

    if (gameStatusPlane) gameStatusPlane->setActive(false);
    if (continueTournamentBtn) continueTournamentBtn->setActive(false);

    // Choices 1, 2 and 3 are matches of 3, 5 and 8 minutes, held in seconds.
    switch (prefs.getInt(keys::kGameTime)) {
    case 1: match_->gameTimer = 180.0f; break;
    case 2: match_->gameTimer = 300.0f; break;
    case 3: match_->gameTimer = 480.0f; break;
    default: break; // keeps the previous match's length
    }
    // Comes after the switch so that it overrides the stored length.
    if (match_->isPenaltyKick) match_->gameTimer = 180.0f;

    // The layout's x scale is what counts as a full clock, so it is read before the bars are set
    // to 1. Penalty mode runs no shot clock and needs no bars.
    if (!match_->isPenaltyKick) {
        require(p1TimeBar && p2TimeBar, "the match screen needs both shot-clock bars");
        p1TimeBarInitScale = p1TimeBarCurrentScale = p1TimeBar->transform().localScale().x;
        p2TimeBarInitScale = p2TimeBarCurrentScale = p2TimeBar->transform().localScale().x;
        p1TimeBar->transform().setLocalScale({1, 1, 1});
        p2TimeBar->transform().setLocalScale({1, 1, 1});
    }

    match_->gameMode = gameModeFromStored(prefs.getInt(keys::kGameMode));

    playerAIController = engine().requireWithTag(tags::kPlayerAI);
    opponentAIController = engine().requireWithTag(tags::kOpponentAI);
    ball = engine().requireWithTag(tags::kBall);

    ballStartingPosition = {0.0f, -0.914f, -0.68f};

    // Comes last because it uses the mode and the opponent controller found above.
    manageGameModes();
}

// Side 2 can be a CPU team or a second player's team, and the one the mode does not use is
// switched off. The list filled here is the team switched off; the other list stays empty.
void GlobalGameManager::manageGameModes() {
    if (match_->gameMode == GameMode::TwoPlayers) {
        cpuTeam = engine().findGameObjectsWithTag(tags::kOpponent);
        for (GameObject* unit : cpuTeam) unit->setActive(false);
        opponentAIController->setActive(false);
    } else if (match_->gameMode == GameMode::AgainstCpu) {
        player2Team = engine().findGameObjectsWithTag(tags::kPlayer2);
        for (GameObject* unit : player2Team) unit->setActive(false);
    }
}

// Relies on awake having set `round` to 1, which gives side 1 the first turn.
void GlobalGameManager::start() {
    roundTurnManager();
    SoundManager::of(engine()).OnStartWhistle();
}

void GlobalGameManager::update() {
    if (match_->gameIsFinished) return;
    manageGameStatus();
    if (!match_->isPenaltyKick) updateTimeBars();
}

std::string GlobalGameManager::formatClock(int minutes, int seconds) {
    // The sign is written apart from the digits because a width of 2 would count it: -5 becomes
    // "-05", not "-5".
    auto two = [](int v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); };
    return two(minutes) + " : " + two(seconds);
}

void GlobalGameManager::manageGameStatus() {
    const double left = static_cast<double>(match_->gameTimer) - engine().time().timeSinceLevelLoad;
    // Rounded up, so a second stays on the clock until it is used up: 180 with 0.5 gone leaves
    // 179.5, which still shows 03 : 00.
    const int remaining = static_cast<int>(std::ceil(left));
    seconds = remaining % 60;
    minutes = remaining / 60;
    if (minutes == 0 && seconds == 0) {
        // Set before the result is handled: a goal sequence may be waiting at this moment, and it
        // checks this flag so as not to end the match a second time.
        match_->gameIsFinished = true;
        manageGameFinishState();
    }
    remainingTime = formatClock(minutes, seconds);
    setText(timeText, remainingTime);
    setText(playerGoalsText, std::to_string(match_->playerGoals));
    setText(opponentGoalsText, std::to_string(match_->opponentGoals));
    if (match_->gameMode == GameMode::AgainstCpu || match_->gameMode == GameMode::TwoPlayers) {
        setText(playerOneName, match_->player1Name);
        setText(playerTwoName, match_->player2Name);
    }
}

// An odd `round` is side 1's turn and an even one side 2's. Clearing shootHappened lets the shot
// clocks run again. During a goal or after the end nothing changes, so callers need not check
// first.
void GlobalGameManager::roundTurnManager() {
    if (match_->gameIsFinished || match_->goalHappened) return;
    match_->shootHappened = false;
    if (!match_->isPenaltyKick) {
        fillTimeBar(1);
        fillTimeBar(2);
    }
    const bool odd = match_->round % 2 == 1;
    match_->playersTurn = odd;
    match_->opponentsTurn = !odd;
    TurnFlags& turn = engine().runState<TurnFlags>();
    turn.canShoot = odd;
    turn.opponentCanShoot = !odd;
    // With two players canShoot stays true in both turns; playersTurn and opponentsTurn still tell
    // whose turn it is.
    if (match_->gameMode == GameMode::TwoPlayers) turn.canShoot = true;
}

// The members are references, so writing to currentScale through the returned clock, even a const
// one, changes this component's own field.
GlobalGameManager::ShotClock GlobalGameManager::shotClock(Side side) {
    if (side == Side::One) return {p1ShootTime, p1TimeBarInitScale, p1TimeBarCurrentScale, p1TimeBar};
    return {p2ShootTime, p2TimeBarInitScale, p2TimeBarCurrentScale, p2TimeBar};
}

void GlobalGameManager::updateTimeBars() {
    if (match_->gameIsFinished || match_->goalHappened || match_->shootHappened) return;
    // Side 1's empty clock is looked at first: with both empty, side 2 gets the turn.
    for (const Side side : kSides) {
        const ShotClock clock = shotClock(side);
        if (clock.currentScale > 0.0f) continue;
        clock.currentScale = 0.0f;
        // Side 1 running out sets `round` to 2. The turn change refills both clocks, so the next
        // frame does not find this one empty again.
        setNewRound(static_cast<int>(side));
        return;
    }
    // The moving side's clock runs down; the waiting side's stays full.
    const Side moving = match_->playersTurn ? Side::One : Side::Two;
    const ShotClock clock = shotClock(moving);
    // A full scale of 1 lasts shootTime seconds: with 15 seconds, a frame of 0.03 takes off 0.002.
    clock.currentScale -= engine().time().deltaTime / clock.shootTime;
    const Vec3 s = clock.bar->transform().localScale();
    clock.bar->transform().setLocalScale({clock.currentScale, s.y, s.z});
    fillTimeBar(static_cast<int>(otherSide(moving)));
}

void GlobalGameManager::fillTimeBar(int _ID) {
    const ShotClock clock = shotClock(_ID == 1 ? Side::One : Side::Two);
    clock.currentScale = clock.initScale;
    if (clock.bar) clock.bar->transform().setLocalScale({1, 1, 1});
}

// Any other id leaves `round` alone, so the same side gets its turn again.
void GlobalGameManager::setNewRound(int _ID) {
    if (_ID == 1)
        match_->round = 2;
    else if (_ID == 2)
        match_->round = 1;
    roundTurnManager();
}

// Expects the caller to have set gameIsFinished; a second call for the same match would pay the
// win coins again.
void GlobalGameManager::manageGameFinishState() {
    SoundManager& sound = SoundManager::of(engine());
    sound.OnStartWhistle();
    engine().log("GAME IS FINISHED.");
    if (finishing) finishing();
    if (gameStatusPlane) gameStatusPlane->setActive(true);

    const int p = match_->playerGoals;
    const int o = match_->opponentGoals;
    if (match_->gameMode == GameMode::AgainstCpu) {
        int result = 0;
        // The goal target is tested before the plain comparison, side 1 first. At 2 : 2 with no
        // target reached, the last branch shows banner 2 and `result` stays 0, as for a loss.
        if (match_->hasGoalsToWin(p) || p > o) {
            engine().log("Player 1 is the winner!!");
            sound.OnCrowdWin();
            showBanner(0);
            result = 1;
        } else if (match_->hasGoalsToWin(o) || o > p) {
            sound.OnCrowdLose();
            showBanner(1);
        } else {
            sound.OnCrowdLose();
            showBanner(2);
        }
        // The win, its coins and the tournament's keys are one event: a crash must not keep half of it.
        Preferences& prefs = engine().prefs();
        prefs.commitAsOne([&] {
            if (result == 1) {
                addToCounter(prefs, keys::kPlayerWins, 1);
                addToCounter(prefs, keys::kPlayerMoney, kWinCoins);
            }
            // Called inside the commit so that its keys are stored together with the win and the
            // coins.
            recordTournamentMatch(result);
        });
        showWinCoins(result == 1 ? kWinCoins : 0);
    } else if (match_->gameMode == GameMode::TwoPlayers) {
        // Only the sound and the banner depend on the score here; this mode stores no win and pays
        // no coins.
        if (p > o) {
            sound.OnCrowdWin();
            showBanner(0);
        } else if (p == o) {
            sound.OnCrowdLose();
            showBanner(2);
        } else {
            sound.OnCrowdLose();
            showBanner(1);
        }
    }
}

void GlobalGameManager::showWinCoins(int coins) {
    if (!winCoins) return;
    // With 0 coins the text still becomes "+0 COINS", but its object is hidden.
    winCoins->setActive(coins > 0);
    if (auto* text = winCoins->getComponentInChildren<Text>(true)) text->text = fmt::format("+{} COINS", coins);
}

// Banners are matched by their place in statusModes, so the order of that list matters; null
// entries are skipped.
void GlobalGameManager::showBanner(int shown) {
    for (std::size_t i = 0; i < statusModes.size(); ++i)
        if (statusModes[i]) statusModes[i]->setActive(static_cast<int>(i) == shown);
}

void GlobalGameManager::recordTournamentMatch(int result) {
    Preferences& prefs = engine().prefs();
    if (prefs.getInt(keys::kIsTournament) != 1) return;
    // Comes before the closeRound test, so a replayed match offers the way on too.
    if (continueTournamentBtn) continueTournamentBtn->setActive(true);
    // A round counts once: a match played again after its end leaves the bracket as it is.
    if (!engine().runState<TournamentProgress>().closeRound()) return;
    prefs.setInt(keys::kTorunamentMatchResult, result);
    // The level rises whether the match was won or not; the stored result tells the two apart.
    addToCounter(prefs, keys::kTorunamentLevel, 1);
}

namespace {

// Stops the ball dead on `spot` with its trail off.
void resetBall(GameObject* ball, const Vec3& spot) {
    if (auto* trail = ball->getComponent<TrailRenderer>()) trail->setEnabled(false);
    if (auto* body = ball->getComponent<Rigidbody>()) {
        // Without clearing both speeds the ball would roll on from its new spot.
        body->setVelocity(Vec3{0.0f});
        body->setAngularVelocity(Vec3{0.0f});
    }
    ball->transform().setLocalPosition(spot);
}

void setTrail(GameObject* ball, bool on) {
    if (auto* trail = ball->getComponent<TrailRenderer>()) trail->setEnabled(on);
}

} // namespace

// The side is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
Routine GlobalGameManager::managePostShoot(std::string _shootBy) {
    // Stops both shot clocks until roundTurnManager clears it, so no turn runs out while the
    // pieces roll.
    match_->shootHappened = true;
    float t = 0.0f;
    while (t < match_->timeStepToAdvanceRound) {
        t += engine().time().deltaTime;
        // A goal during the roll: the goal sequence decides the next turn.
        if (match_->goalHappened) co_return;
        co_await nextFrame();
    }
    if (_shootBy == tags::kPlayer)
        match_->round = 2;
    else if (_shootBy == tags::kPlayer2 || _shootBy == tags::kOpponent)
        match_->round = 1;

    PlayerAI* players = playerAIController->getComponent<PlayerAI>();
    OpponentAI* cpu = opponentAIController->getComponent<OpponentAI>();
    TeamLists& teams = engine().runState<TeamLists>();
    if (match_->isPenaltyKick) {
        // The kick missed.
        recordPenaltyKick(_shootBy, 0);
        match_->setDestinationForPenaltyMode();
        // These moves are started and not awaited, so the teams walk to their places together
        // while this sequence goes on.
        if (players) startRoutine(players->goToPosition(teams.playerTeam, match_->playerDestination, 1.0f));
        if (match_->gameMode != GameMode::TwoPlayers && cpu)
            startRoutine(cpu->goToPosition(teams.myTeam, match_->AIDestination, 1.0f));
        // A second player's disc takes the places the CPU's would.
        if (match_->gameMode == GameMode::TwoPlayers && players)
            startRoutine(players->goToPosition(teams.player2Team, match_->AIDestination, 1.0f));
        resetBall(ball, match_->penaltyKickBallPosition);
    }
    co_await waitSeconds(0.5f);
    if (match_->isPenaltyKick) setTrail(ball, true);
    // A goal during the half-second wait is covered as well: roundTurnManager does nothing while
    // goalHappened is set.
    roundTurnManager();
}

Routine GlobalGameManager::managePostGoal(std::string _goalBy) {
    // A second trigger during a goal counts nothing, and nor does a ball that rolls in after the whistle.
    if (match_->goalHappened || match_->gameIsFinished) co_return;
    // Set before the first wait, so it blocks further triggers and turn changes until the sequence
    // clears it near its end.
    match_->goalHappened = true;
    match_->shootHappened = false;
    if (_goalBy == tags::kPlayer) {
        ++match_->playerGoals;
        match_->round = 2;
    } else if (_goalBy == tags::kOpponent) {
        ++match_->opponentGoals;
        match_->round = 1;
    }

    SoundManager::of(engine()).OnGoal();
    if (goalPlane) goalPlane->setActive(true);
    // Runs beside this sequence and hides the label one second before play resumes, as the waits
    // below add up to 3 seconds.
    invoke([this] { DisableGoalLable(); }, 2.0f);
    if (match_->isPenaltyKick) {
        match_->setDestinationForPenaltyMode();
        recordPenaltyKick(_goalBy, 1);
    }

    Preferences& prefs = engine().prefs();
    PlayerAI* players = playerAIController->getComponent<PlayerAI>();
    OpponentAI* cpu = opponentAIController->getComponent<OpponentAI>();
    TeamLists& teams = engine().runState<TeamLists>();
    if (players) {
        if (!match_->isPenaltyKick)
            startRoutine(players->changeFormation(teams.playerTeam, prefs.getInt(keys::kPlayerFormation), 0.6f, 1));
        else
            startRoutine(players->goToPosition(teams.playerTeam, match_->playerDestination, 1.0f));
    }
    if (match_->gameMode == GameMode::TwoPlayers) {
        if (players && !match_->isPenaltyKick)
            startRoutine(players->changeFormation(teams.player2Team, prefs.getInt(keys::kPlayer2Formation), 0.6f, -1));
        else if (players)
            startRoutine(players->goToPosition(teams.player2Team, match_->AIDestination, 1.0f));
    } else if (cpu) {
        // The CPU draws a new formation after each goal, while players return to their stored
        // ones.
        if (!match_->isPenaltyKick)
            startRoutine(cpu->changeFormation(engine().random().range(0, FormationManager::formations), 0.6f));
        else
            startRoutine(cpu->goToPosition(teams.myTeam, match_->AIDestination, 1.0f));
    }

    resetBall(ball, match_->isPenaltyKick ? match_->penaltyKickBallPosition : ballStartingPosition);
    co_await waitSeconds(1.0f);
    // Switched on a second after the ball was moved, so the trail does not draw the jump.
    setTrail(ball, true);
    co_await waitSeconds(2.0f);
    // The match clock keeps running during these waits and may have ended the match already; going
    // on would handle the result twice.
    if (match_->gameIsFinished) co_return;
    if (match_->hasGoalsToWin(match_->playerGoals) || match_->hasGoalsToWin(match_->opponentGoals)) {
        match_->gameIsFinished = true;
        manageGameFinishState();
    } else {
        // Must come before roundTurnManager, which hands out no turn while this is set.
        match_->goalHappened = false;
        roundTurnManager();
        SoundManager::of(engine()).OnStartWhistle();
    }
}

void GlobalGameManager::recordPenaltyKick(const std::string& by, int result) {
    // Only the penalty screen keeps the shoot-out's tally; a match screen in penalty mode has none.
    if (auto* penalty = gameObject().getComponent<KickTally>()) startRoutine(penalty->updateResultArray(by, result));
}

void GlobalGameManager::DisableGoalLable() {
    if (goalPlane) goalPlane->setActive(false);
}

} // namespace kd
