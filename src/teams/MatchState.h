#pragma once

#include "core/GameMode.h"
#include "core/Types.h"

#include <string>

namespace kd {

// The match as every component of a match screen sees it: mode, whose turn, the score and statistics,
// the clock's length and the shoot-out's spots. It lives for the run: a new match screen resets the
// per-match fields (the match controller's awake) and keeps the rest, names and match length included.
struct MatchState {
    std::string player1Name = "Player_1";
    std::string player2Name = "Player_2";
    Vec3 penaltyKickStartPosition{-5.0f, -1.0f, -0.5f};
    Vec3 penaltyKickGKPosition{12.0f, -1.0f, -0.5f};
    Vec3 penaltyKickBallPosition{5.0f, -1.0f, -0.5f};
    Vec3 playerDestination{0.0f, 0.0f, 0.0f};
    Vec3 AIDestination{0.0f, 0.0f, 0.0f};
    GameMode gameMode = GameMode::AgainstCpu;
    bool isPenaltyKick = false;
    int round = 0;               // odd: side 1 moves; even: side 2 moves
    float baseShootTime = 15.0f; // seconds
    float maxDistance = 3.0f;    // world units of drag that still add power
    bool playersTurn = false;
    bool opponentsTurn = false;
    float timeStepToAdvanceRound = 3.0f; // seconds the pieces roll after a shot
    bool goalHappened = false;
    bool shootHappened = false;
    bool gameIsFinished = false;
    // The goals a side needs to end a match outright. The stored limit is the count to pass, one fewer.
    static constexpr int kGoalsToWin = 11;
    int goalLimit = kGoalsToWin - 1;
    // Match length, seconds. A match whose stored length is none of the three keeps the last one's.
    float gameTimer = 0.0f;
    int playerGoals = 0;
    int opponentGoals = 0;
    int playerPasses = 0;
    int playerShoots = 0;
    int playerShootToGate = 0;
    int opponentPasses = 0;
    int opponentShoots = 0;
    int opponentShootToGate = 0;

    // True once `goals` has passed goalLimit, that is reached the goals that win.
    bool hasGoalsToWin(int goals) const { return goals > goalLimit; }

    // Sends the two teams to the kick spots of the side that kicks next.
    void setDestinationForPenaltyMode() {
        const bool sideOneKicks = round % 2 == 1;
        playerDestination = sideOneKicks ? penaltyKickStartPosition : penaltyKickGKPosition;
        AIDestination = sideOneKicks ? penaltyKickGKPosition : penaltyKickStartPosition;
    }
};

} // namespace kd
