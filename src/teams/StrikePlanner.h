#pragma once

#include "core/Types.h"

#include <vector>

namespace kd {

class Engine;
class GameObject;

// A disc or the ball as a planner sees it: where it stands on the pitch (x along, y across) and its radius.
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

// A pull of this length or more gives a full-strength shot; a little more makes up for rounding.
inline constexpr float kFullPull = 3.2f;

// One flick: which of its own discs, the way the disc is to go (unit length) and how far a finger pulls
// back for it (world units; 3 and more is full strength).
struct ShotPlan {
    int disc = -1; // index into TableView::own; −1 when the side has no disc
    Vec2 direction{1.0f, 0.0f};
    float pull = 3.0f;
};

// The pitch as the discs tagged `ownTag` see it, attacking the goal line at `attackX`; their objects go to
// `discs` (when given) in the order of view.own.
TableView readTable(Engine& engine, const char* ownTag, float attackX, std::vector<GameObject*>* discs = nullptr);

// The disc and the point of the goal mouth with the cleanest line through the ball (the disc meets the ball
// on the far side from the goal, nothing in the disc's way or the ball's), at full pull; with no such line,
// the disc best placed to knock the ball forward. `quality` (when given) gets the line's lineQuality, 0
// for a knock forward.
ShotPlan cleanestStrike(const TableView& view, float* quality = nullptr);

// The strike that sends the ball furthest towards the goal the side attacks, over the whole width of the
// pitch, wherever the ball then goes; the nearest disc dead at the ball when every way is blocked.
ShotPlan forwardStrike(const TableView& view);

// The way disc `disc` must go to meet the ball so that the ball leaves along `n` (unit): the direction,
// the point of contact and the cosine between the two (the part of the disc's speed the ball takes).
struct StrikeLine {
    Vec2 direction{0.0f};
    Vec2 contact{0.0f};
    float cosine = 0.0f;
};
StrikeLine strikeThrough(const TableView& view, int disc, Vec2 n);

// How good a strike from `disc` is that sends the ball at `goal`: 0 (impossible) … 1 (straight in, nothing
// in the way). `disc` is an index into view.own.
float lineQuality(const TableView& view, int disc, Vec2 goal);

// Whether a piece other than own disc `skip` comes within `clearance` of the segment a–b.
bool lineBlocked(const TableView& view, int skip, Vec2 a, Vec2 b, float clearance);

// `v` turned by `degrees` (counter-clockwise on screen).
Vec2 turned(Vec2 v, float degrees);

} // namespace kd
