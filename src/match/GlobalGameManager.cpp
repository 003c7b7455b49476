#include "match/GlobalGameManager.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "match/TournamentProgress.h"
#include "modes/PenaltyController.h"
#include "presentation/SoundManager.h"
#include "teams/FormationManager.h"
#include "teams/OpponentAI.h"
#include "teams/PlayerAI.h"
#include "teams/TeamLists.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"

#include <fmt/format.h>

#include <cmath>

namespace kd {

std::string GlobalGameManager::player1Name;
std::string GlobalGameManager::player2Name;
Vec3 GlobalGameManager::penaltyKickStartPosition;
Vec3 GlobalGameManager::penaltyKickGKPosition;
Vec3 GlobalGameManager::penaltyKickBallPosition;
Vec3 GlobalGameManager::playerDestination;
Vec3 GlobalGameManager::AIDestination;
GameMode GlobalGameManager::gameMode;
bool GlobalGameManager::isPenaltyKick;
int GlobalGameManager::round;
float GlobalGameManager::baseShootTime;
float GlobalGameManager::maxDistance;
bool GlobalGameManager::playersTurn;
bool GlobalGameManager::opponentsTurn;
float GlobalGameManager::timeStepToAdvanceRound;
bool GlobalGameManager::goalHappened;
bool GlobalGameManager::shootHappened;
bool GlobalGameManager::gameIsFinished;
int GlobalGameManager::goalLimit;
float GlobalGameManager::gameTimer;
int GlobalGameManager::playerGoals;
int GlobalGameManager::opponentGoals;
int GlobalGameManager::playerPasses;
int GlobalGameManager::playerShoots;
int GlobalGameManager::playerShootToGate;
int GlobalGameManager::opponentPasses;
int GlobalGameManager::opponentShoots;
int GlobalGameManager::opponentShootToGate;

namespace {

// Runs once at program start so the fields hold their start values before any screen exists.
const bool kStaticsReady = (GlobalGameManager::resetStatics(), true);

void setText(GameObject* object, const std::string& text) {
    if (Text* t = object ? object->getComponent<Text>() : nullptr) t->text = text;
}

} // namespace

void GlobalGameManager::resetStatics() {
    (void)kStaticsReady;
    player1Name = "Player_1";
    player2Name = "Player_2";
    penaltyKickStartPosition = {-5.0f, -1.0f, -0.5f};
    penaltyKickGKPosition = {12.0f, -1.0f, -0.5f};
    penaltyKickBallPosition = {5.0f, -1.0f, -0.5f};
    playerDestination = {0.0f, 0.0f, 0.0f};
    AIDestination = {0.0f, 0.0f, 0.0f};
    gameMode = GameMode::AgainstCpu;
    isPenaltyKick = false;
    round = 0;
    baseShootTime = 15.0f;
    maxDistance = 3.0f;
    playersTurn = false;
    opponentsTurn = false;
    timeStepToAdvanceRound = 3.0f;
    goalHappened = false;
    shootHappened = false;
    gameIsFinished = false;
    goalLimit = kGoalsToWin - 1;
    gameTimer = 0.0f;
    playerGoals = opponentGoals = 0;
    playerPasses = playerShoots = playerShootToGate = 0;
    opponentPasses = opponentShoots = opponentShootToGate = 0;
}

void GlobalGameManager::setDestinationForPenaltyMode() {
    if (round % 2 == 1) {
        playerDestination = penaltyKickStartPosition;
        AIDestination = penaltyKickGKPosition;
    } else {
        playerDestination = penaltyKickGKPosition;
        AIDestination = penaltyKickStartPosition;
    }
}

void GlobalGameManager::awake() {
    Preferences& prefs = engine().prefs();

    goalHappened = shootHappened = gameIsFinished = false;
    playerGoals = opponentGoals = 0;
    round = 1;
    seconds = minutes = 0;
    playerPasses = playerShoots = playerShootToGate = 0;
    opponentPasses = opponentShoots = opponentShootToGate = 0;

    isPenaltyKick = prefs.getInt(keys::kIsPenalty) == 1;
    if (engine().activeSceneName() == screens::kPenalty) isPenaltyKick = true;

    setDestinationForPenaltyMode();

    p1ShootTime = baseShootTime + TeamsManager::getTeamSettings(prefs.getInt(keys::kPlayerFlag)).timeValue;
    p2ShootTime = baseShootTime + TeamsManager::getTeamSettings(prefs.getInt(keys::kPlayer2Flag)).timeValue;

    if (gameStatusPlane) gameStatusPlane->setActive(false);
    if (continueTournamentBtn) continueTournamentBtn->setActive(false);

    switch (prefs.getInt(keys::kGameTime)) {
    case 1: gameTimer = 180.0f; break;
    case 2: gameTimer = 300.0f; break;
    case 3: gameTimer = 480.0f; break;
    default: break; // keeps the previous match's length
    }
    if (isPenaltyKick) gameTimer = 180.0f;

    if (!isPenaltyKick) {
        require(p1TimeBar && p2TimeBar, "the match screen needs both shot-clock bars");
        p1TimeBarInitScale = p1TimeBarCurrentScale = p1TimeBar->transform().localScale().x;
        p2TimeBarInitScale = p2TimeBarCurrentScale = p2TimeBar->transform().localScale().x;
        p1TimeBar->transform().setLocalScale({1, 1, 1});
        p2TimeBar->transform().setLocalScale({1, 1, 1});
    }

    gameMode = gameModeFromStored(prefs.getInt(keys::kGameMode));

    playerAIController = engine().requireWithTag(tags::kPlayerAI);
    opponentAIController = engine().requireWithTag(tags::kOpponentAI);
    ball = engine().requireWithTag(tags::kBall);

    ballStartingPosition = {0.0f, -0.914f, -0.68f};

    manageGameModes();
}

void GlobalGameManager::manageGameModes() {
    if (gameMode == GameMode::TwoPlayers) {
        cpuTeam = engine().findGameObjectsWithTag(tags::kOpponent);
        for (GameObject* unit : cpuTeam) unit->setActive(false);
        opponentAIController->setActive(false);
    } else if (gameMode == GameMode::AgainstCpu) {
        player2Team = engine().findGameObjectsWithTag(tags::kPlayer2);
        for (GameObject* unit : player2Team) unit->setActive(false);
    }
}

void GlobalGameManager::start() {
    roundTurnManager();
    SoundManager::of(engine()).OnStartWhistle();
}

void GlobalGameManager::update() {
    if (gameIsFinished) return;
    manageGameStatus();
    if (!isPenaltyKick) updateTimeBars();
}

std::string GlobalGameManager::formatClock(int minutes, int seconds) {
    auto two = [](int v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); };
    return two(minutes) + " : " + two(seconds);
}

void GlobalGameManager::manageGameStatus() {
    const double left = static_cast<double>(gameTimer) - engine().time().timeSinceLevelLoad;
    const int remaining = static_cast<int>(std::ceil(left));
    seconds = remaining % 60;
    minutes = remaining / 60;
    if (minutes == 0 && seconds == 0) {
        gameIsFinished = true;
        manageGameFinishState();
    }
    remainingTime = formatClock(minutes, seconds);
    setText(timeText, remainingTime);
    setText(playerGoalsText, std::to_string(playerGoals));
    setText(opponentGoalsText, std::to_string(opponentGoals));
    if (gameMode == GameMode::AgainstCpu || gameMode == GameMode::TwoPlayers) {
        setText(playerOneName, player1Name);
        setText(playerTwoName, player2Name);
    }
}

void GlobalGameManager::roundTurnManager() {
    if (gameIsFinished || goalHappened) return;
    shootHappened = false;
    if (!isPenaltyKick) {
        fillTimeBar(1);
        fillTimeBar(2);
    }
    const bool odd = round % 2 == 1;
    playersTurn = odd;
    opponentsTurn = !odd;
    TurnFlags& turn = engine().runState<TurnFlags>();
    turn.canShoot = odd;
    turn.opponentCanShoot = !odd;
    if (gameMode == GameMode::TwoPlayers) turn.canShoot = true;
}

GlobalGameManager::ShotClock GlobalGameManager::shotClock(Side side) {
    if (side == Side::One) return {p1ShootTime, p1TimeBarInitScale, p1TimeBarCurrentScale, p1TimeBar};
    return {p2ShootTime, p2TimeBarInitScale, p2TimeBarCurrentScale, p2TimeBar};
}

void GlobalGameManager::updateTimeBars() {
    if (gameIsFinished || goalHappened || shootHappened) return;
    // Side 1's empty clock is looked at first: with both empty, side 2 gets the turn.
    for (const Side side : kSides) {
        const ShotClock clock = shotClock(side);
        if (clock.currentScale > 0.0f) continue;
        clock.currentScale = 0.0f;
        setNewRound(static_cast<int>(side));
        return;
    }
    // The moving side's clock runs down; the waiting side's stays full.
    const Side moving = playersTurn ? Side::One : Side::Two;
    const ShotClock clock = shotClock(moving);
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

void GlobalGameManager::setNewRound(int _ID) {
    if (_ID == 1)
        round = 2;
    else if (_ID == 2)
        round = 1;
    roundTurnManager();
}

void GlobalGameManager::manageGameFinishState() {
    SoundManager& sound = SoundManager::of(engine());
    sound.OnStartWhistle();
    engine().log("GAME IS FINISHED.");
    if (gameStatusPlane) gameStatusPlane->setActive(true);

    const int p = playerGoals;
    const int o = opponentGoals;
    if (gameMode == GameMode::AgainstCpu) {
        int result = 0;
        if (hasGoalsToWin(p) || p > o) {
            engine().log("Player 1 is the winner!!");
            sound.OnCrowdWin();
            showBanner(0);
            result = 1;
        } else if (hasGoalsToWin(o) || o > p) {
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
            recordTournamentMatch(result);
        });
        showWinCoins(result == 1 ? kWinCoins : 0);
    } else if (gameMode == GameMode::TwoPlayers) {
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
    winCoins->setActive(coins > 0);
    if (auto* text = winCoins->getComponentInChildren<Text>(true)) text->text = fmt::format("+{} COINS", coins);
}

void GlobalGameManager::showBanner(int shown) {
    for (std::size_t i = 0; i < statusModes.size(); ++i)
        if (statusModes[i]) statusModes[i]->setActive(static_cast<int>(i) == shown);
}

void GlobalGameManager::recordTournamentMatch(int result) {
    Preferences& prefs = engine().prefs();
    if (prefs.getInt(keys::kIsTournament) != 1) return;
    if (continueTournamentBtn) continueTournamentBtn->setActive(true);
    // A round counts once: a match played again after its end leaves the bracket as it is.
    if (!engine().runState<TournamentProgress>().closeRound()) return;
    prefs.setInt(keys::kTorunamentMatchResult, result);
    addToCounter(prefs, keys::kTorunamentLevel, 1);
}

namespace {

// Stops the ball dead on `spot` with its trail off.
void resetBall(GameObject* ball, const Vec3& spot) {
    if (auto* trail = ball->getComponent<TrailRenderer>()) trail->setEnabled(false);
    if (auto* body = ball->getComponent<Rigidbody>()) {
        body->setVelocity(Vec3{0.0f});
        body->setAngularVelocity(Vec3{0.0f});
    }
    ball->transform().setLocalPosition(spot);
}

void setTrail(GameObject* ball, bool on) {
    if (auto* trail = ball->getComponent<TrailRenderer>()) trail->setEnabled(on);
}

} // namespace

Routine GlobalGameManager::managePostShoot(std::string _shootBy) {
    shootHappened = true;
    float t = 0.0f;
    while (t < timeStepToAdvanceRound) {
        t += engine().time().deltaTime;
        // A goal during the roll: the goal sequence decides the next turn.
        if (goalHappened) co_return;
        co_await nextFrame();
    }
    if (_shootBy == tags::kPlayer)
        round = 2;
    else if (_shootBy == tags::kPlayer2 || _shootBy == tags::kOpponent)
        round = 1;

    PlayerAI* players = playerAIController->getComponent<PlayerAI>();
    OpponentAI* cpu = opponentAIController->getComponent<OpponentAI>();
    TeamLists& teams = engine().runState<TeamLists>();
    if (isPenaltyKick) {
        // The kick missed.
        recordPenaltyKick(_shootBy, 0);
        setDestinationForPenaltyMode();
        if (players) startRoutine(players->goToPosition(teams.playerTeam, playerDestination, 1.0f));
        if (gameMode != GameMode::TwoPlayers && cpu) startRoutine(cpu->goToPosition(teams.myTeam, AIDestination, 1.0f));
        // A second player's disc takes the places the CPU's would.
        if (gameMode == GameMode::TwoPlayers && players)
            startRoutine(players->goToPosition(teams.player2Team, AIDestination, 1.0f));
        resetBall(ball, penaltyKickBallPosition);
    }
    co_await waitSeconds(0.5f);
    if (isPenaltyKick) setTrail(ball, true);
    roundTurnManager();
}

Routine GlobalGameManager::managePostGoal(std::string _goalBy) {
    // A second trigger during a goal counts nothing, and nor does a ball that rolls in after the whistle.
    if (goalHappened || gameIsFinished) co_return;
    goalHappened = true;
    shootHappened = false;
    if (_goalBy == tags::kPlayer) {
        ++playerGoals;
        round = 2;
    } else if (_goalBy == tags::kOpponent) {
        ++opponentGoals;
        round = 1;
    }

    SoundManager::of(engine()).OnGoal();
    if (goalPlane) goalPlane->setActive(true);
    invoke([this] { DisableGoalLable(); }, 2.0f);
    if (isPenaltyKick) {
        setDestinationForPenaltyMode();
        recordPenaltyKick(_goalBy, 1);
    }

    Preferences& prefs = engine().prefs();
    PlayerAI* players = playerAIController->getComponent<PlayerAI>();
    OpponentAI* cpu = opponentAIController->getComponent<OpponentAI>();
    TeamLists& teams = engine().runState<TeamLists>();
    if (players) {
        if (!isPenaltyKick)
            startRoutine(players->changeFormation(teams.playerTeam, prefs.getInt(keys::kPlayerFormation), 0.6f, 1));
        else
            startRoutine(players->goToPosition(teams.playerTeam, playerDestination, 1.0f));
    }
    if (gameMode == GameMode::TwoPlayers) {
        if (players && !isPenaltyKick)
            startRoutine(players->changeFormation(teams.player2Team, prefs.getInt(keys::kPlayer2Formation), 0.6f, -1));
        else if (players)
            startRoutine(players->goToPosition(teams.player2Team, AIDestination, 1.0f));
    } else if (cpu) {
        if (!isPenaltyKick)
            startRoutine(cpu->changeFormation(engine().random().range(0, FormationManager::formations), 0.6f));
        else
            startRoutine(cpu->goToPosition(teams.myTeam, AIDestination, 1.0f));
    }

    resetBall(ball, isPenaltyKick ? penaltyKickBallPosition : ballStartingPosition);
    co_await waitSeconds(1.0f);
    setTrail(ball, true);
    co_await waitSeconds(2.0f);
    if (gameIsFinished) co_return;
    if (hasGoalsToWin(playerGoals) || hasGoalsToWin(opponentGoals)) {
        gameIsFinished = true;
        manageGameFinishState();
    } else {
        goalHappened = false;
        roundTurnManager();
        SoundManager::of(engine()).OnStartWhistle();
    }
}

void GlobalGameManager::recordPenaltyKick(const std::string& by, int result) {
    // Only the penalty screen keeps the shoot-out's tally; a match screen in penalty mode has none.
    if (auto* penalty = gameObject().getComponent<PenaltyController>())
        startRoutine(penalty->updateResultArray(by, result));
}

void GlobalGameManager::DisableGoalLable() {
    if (goalPlane) goalPlane->setActive(false);
}

} // namespace kd
