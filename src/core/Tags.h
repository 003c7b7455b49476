#pragma once

// Every tag that the game's objects carry and look one another up by, written exactly as the objects
// carry them. A side's tag is also the name its shots and goals are reported under.

namespace kd::tags {

// --- the sides -------------------------------------------------------------------------------------
// Side 1, the device's first player; moves on odd rounds.
inline constexpr const char* kPlayer = "Player";
// The second human in two-player matches; moves on even rounds.
inline constexpr const char* kPlayer2 = "Player_2";
// The CPU side; moves on even rounds when there is no second human.
inline constexpr const char* kOpponent = "Opponent";

// --- the pitch -------------------------------------------------------------------------------------
inline constexpr const char* kBall = "ball";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kWall = "wall";
inline constexpr const char* kGatePost = "gatePost";
inline constexpr const char* kGoalNet = "goalNet";
// The trigger in the net of the goal that side 1 defends; a ball in it is side 2's goal.
inline constexpr const char* kPlayerGoalTrigger = "playerGoalTrigger";
// The trigger in the net of the goal that side 2 defends.
inline constexpr const char* kOpponentGoalTrigger = "opponentGoalTrigger";
// Where the CPU aims: the centre of the goal it attacks.
inline constexpr const char* kPlayerBasketCenter = "PlayerBasketCenter";
// The shoot-out's invisible board that a touch moves the keeper along.
inline constexpr const char* kTouchGround = "touchGround";

// --- the controllers -------------------------------------------------------------------------------
inline constexpr const char* kGameController = "GameController";
inline constexpr const char* kPlayerAI = "playerAI";
inline constexpr const char* kOpponentAI = "opponentAI";

// --- aiming ----------------------------------------------------------------------------------------
inline constexpr const char* kMouseHelperBegin = "mouseHelperBegin"; // the pointer follower
inline constexpr const char* kMouseHelperEnd = "mouseHelperEnd";
inline constexpr const char* kHelperArrow = "helperArrow";
inline constexpr const char* kAimPivot = "aimPivot";
inline constexpr const char* kShootCircle = "shootCircle";
inline constexpr const char* kAimArrow = "aimArrow";
inline constexpr const char* kAimArrowBody = "aimArrowBody";
inline constexpr const char* kPenaltyHelperArrow = "PenaltyHelperArrow";

} // namespace kd::tags
