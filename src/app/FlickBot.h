#pragma once

#include "app/Options.h"
#include "core/Types.h"

#include <random>
#include <vector>

namespace kd {

// A disc or the ball as the bot sees it: where it stands on the pitch (x along, y across) and its radius.
struct TablePiece {
    Vec2 at{0.0f};
    float radius = 0.8f;
};

// The pitch from the side that is to move: its own discs, every other disc, the ball, and the goal it
// attacks.
struct TableView {
    std::vector<TablePiece> own;
    std::vector<TablePiece> others;
    TablePiece ball;
    float attackX = 15.3f; // x of the goal line it attacks: +15.3 for side 1, −15.3 for side 2
    float mouthLow = -4.7f;
    float mouthHigh = 2.7f;
};

// One flick: which of its own discs, the way the disc is to go (unit length) and how far to pull back
// (world units; 3 and more is full strength).
struct ShotPlan {
    int disc = -1; // index into TableView::own; −1 when the side has no disc
    Vec2 direction{1.0f, 0.0f};
    float pull = 3.0f;
};

// Picks a shot as a player would. Casual: a disc near the ball, aimed at the ball with a few degrees of
// error and a pull of its own choosing. Strong: the disc and the point of the goal mouth with the cleanest
// line through the ball (the disc meets the ball on the far side from the goal, nothing in the disc's way
// or the ball's), at full pull; with no such line, the disc best placed to knock the ball forward.
ShotPlan planShot(const TableView& view, BotStrength strength, std::mt19937& rng);

// How good a strike from `disc` is that sends the ball at `goal`: 0 (impossible) … 1 (straight in, nothing
// in the way). `disc` is an index into view.own.
float lineQuality(const TableView& view, int disc, Vec2 goal);

} // namespace kd
