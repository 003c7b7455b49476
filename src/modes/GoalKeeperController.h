#pragma once

#include "core/Types.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "teams/CpuLevel.h"

#include <optional>

namespace kd {

class GameObject;
struct MatchState;
struct PenaltyCounters;

// A side's goalkeeper in the shoot-out, on the unit that keeps goal for that side. While its side is
// not kicking, the CPU's (or second human's) keeper sweeps across the goal on its own, and side 1's
// keeper follows the pointer once the player touches the screen (or already holds it). It moves the
// unit by its local position; the unit's body stays in the physics world, so the ball meets a keeper
// as any unit. Outside a shoot-out it switches itself off.
class GoalKeeperController : public Component {
public:
    bool isGoalkeeper = false;                // this unit keeps goal in the current kick; recomputed every frame
    float moveSpeed = 1.2f;                   // sweeps per second
    bool canMove = false;                     // set after the start delay; cleared while a sweep runs
    float startDelay = 1.5f;                  // seconds of game time before a keeper may act
    bool showOnceFlag = false;                // side 1's keeper has been dragged: the drag hint stays hidden
    GameObject* penaltyHelperArrow = nullptr; // the drag hint, tagged "PenaltyHelperArrow"; may be absent
    Camera* cam = nullptr;                    // the main camera
    Ray ray{};
    std::optional<RaycastHit> hitInfo;
    Vec3 _Pos{0.0f}; // the dragged keeper's new local position

    // Depth of the CPU keeper's line, and how far from the goal's middle line (y 0) a keeper may go.
    static constexpr float kSweepDepth = 13.0f;
    static constexpr float kBand = 5.0f;
    static constexpr float kSweepNear = 3.0f;
    static constexpr float kSweepFar = 5.5f;
    static constexpr float kHeight = -0.5f; // side 1's keeper's local z

    void onEnable() override;
    void onDisable() override;
    void awake() override;
    void start() override;
    void update() override;

    // Keeps goal in odd kicks for side 2's tags, in even kicks for "Player".
    void checkIsGoalKeeper();
    // One sweep to the other half of the goal (CPU keeper).
    Routine moveGoalkeeper();
    // The end of a sweep from local position `p`: 3 … 5.5 units beyond the middle line on the other side.
    Vec3 getNewDestination(const Vec3& p);
    // Side 1's keeper in goal: shows the drag hint and starts following a press, held or new, that hits
    // something.
    void manualGoalkeeper();
    // Follows the pointer across the goal every frame while this unit keeps goal.
    Routine dragGK();
    // The CPU's keeper above Classic: one frame's move towards where the ball's line crosses its own (level
    // with the ball while it is not on its way), no faster than its sweeps go.
    void readTheKick();

    CpuLevel level = CpuLevel::Classic; // stored "CpuLevel", read at set-up

private:
    const PenaltyCounters* counts_ = nullptr; // the run's, from awake on
    const MatchState* match_ = nullptr;       // the run's, from awake on
    GameObject* ball_ = nullptr;
    Routine waitToMove();
    bool following_ = false;
};

} // namespace kd
