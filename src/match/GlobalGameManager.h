#pragma once

#include "core/GameMode.h"
#include "core/Lists.h"
#include "core/Side.h"
#include "core/Types.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "teams/MatchHost.h"

#include <functional>
#include <string>
#include <vector>

namespace kd {

class GameObject;
class Image;
struct MatchState;

// The match controller of a match screen: resets and sets up the match from the stored mode and teams,
// runs the match clock and the shot clock of the side to move, and hands out turns. The match state
// that other components share is the run's MatchState.
class GlobalGameManager : public Component, public MatchHost {
public:
    // Coins a single-player win pays.
    static constexpr int kWinCoins = 100;

    // --- the screen's objects (set by the layout) ---------------------------------------------------
    LazyList<SpritePtr> AllFlags;
    // Told as the match ends, before its result shows (the screen has what comes after it made ahead).
    std::function<void()> finishing;
    GameObject* p1TimeBar = nullptr;
    GameObject* p2TimeBar = nullptr;
    GameObject* goalPlane = nullptr;
    GameObject* gameStatusPlane = nullptr;
    GameObject* continueTournamentBtn = nullptr;
    // Says what a win paid, on the result panel; hidden unless the match paid, its text the coins.
    GameObject* winCoins = nullptr;
    std::vector<GameObject*> statusModes;
    Image* selfFlag = nullptr;
    Image* OpponentFlag = nullptr;
    GameObject* timeText = nullptr;
    GameObject* playerGoalsText = nullptr;
    GameObject* opponentGoalsText = nullptr;
    GameObject* playerOneName = nullptr;
    GameObject* playerTwoName = nullptr;

    // --- set by the controller ----------------------------------------------------------------------
    float p1ShootTime = 0.0f;
    float p2ShootTime = 0.0f;
    float p1TimeBarInitScale = 0.0f;
    float p2TimeBarInitScale = 0.0f;
    float p1TimeBarCurrentScale = 0.0f;
    float p2TimeBarCurrentScale = 0.0f;
    std::string remainingTime;
    int seconds = 0;
    int minutes = 0;
    GameObject* playerAIController = nullptr;
    GameObject* opponentAIController = nullptr;
    GameObject* ball = nullptr;
    Vec3 ballStartingPosition{0.0f};
    std::vector<GameObject*> player2Team;
    std::vector<GameObject*> cpuTeam;

    void awake() override;
    void start() override;
    void update() override;

    const LazyList<SpritePtr>& teamFlags() const override { return AllFlags; }
    Image* hudFlag(Side side) const override { return side == Side::One ? selfFlag : OpponentFlag; }

    void manageGameModes();
    // Match clock, score and names; ends the match when the clock reaches 00 : 00.
    void manageGameStatus();
    // Hands out the turn from `round`.
    void roundTurnManager();
    void updateTimeBars();
    // Refills the shot clock of side `_ID` (1, anything else: side 2).
    void fillTimeBar(int _ID);
    // Side `_ID`'s clock ran out: the other side moves.
    void setNewRound(int _ID);
    void manageGameFinishState();

    // The shot sequence after a shot by side `_shootBy` ("Player", "Player_2", "Opponent"): the pieces
    // roll for timeStepToAdvanceRound seconds, then the other side moves. The shooter runs it.
    Routine managePostShoot(std::string _shootBy) override;
    // The goal sequence after side `_goalBy` ("Player", "Opponent") scored: count, reset, kick-off by
    // the side that conceded. The ball runs it.
    Routine managePostGoal(std::string _goalBy);
    // Hides the "goal" label.
    void DisableGoalLable();

    // "{0:00} : {1:00}": two digits each, a minus sign before negative values.
    static std::string formatClock(int minutes, int seconds);

private:
    MatchState* match_ = nullptr; // the run's, from awake on
    // One side's shot clock: its length and its bar, full at the initial scale and empty at 0.
    struct ShotClock {
        float& shootTime;
        float& initScale;
        float& currentScale;
        GameObject* bar;
    };
    ShotClock shotClock(Side side);

    // Shows result banner `shown` (0 side 1 won, 1 side 2 won, 2 draw) and hides the others.
    void showBanner(int shown);
    // Shows what a win paid on the result panel (`coins` > 0), or nothing.
    void showWinCoins(int coins);
    // In a tournament: offers the way on and, for the round the tournament opened, stores the result
    // (1 won, 0 not) and the next level.
    void recordTournamentMatch(int result);
    // In a shoot-out: hands kick `by` with `result` (1 scored, 0 not) to the penalty controller.
    void recordPenaltyKick(const std::string& by, int result);
};

} // namespace kd
