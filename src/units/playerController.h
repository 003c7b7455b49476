#pragma once

#include "core/Types.h"
#include "engine/Component.h"
#include "teams/LineUpSlot.h"

namespace kd {

struct MatchState;
struct TurnFlags;

class GameObject;
class mouseFollow;

// A human side's unit, shot like a slingshot: press on it, drag away, release. While dragging, the
// shared arrow, ring and aim arrow show the direction and strength; the release applies an impulse
// opposite to the drag and hands over to the match controller's shot sequence.
class playerController : public Component, public LineUpSlot {
public:
    GameObject* selectionCircle = nullptr; // this unit's ring, set by the layout
    GameObject* helperBegin = nullptr;     // "mouseHelperBegin": the pointer follower
    GameObject* helperEnd = nullptr;       // "mouseHelperEnd": the pointer mirrored through the unit
    GameObject* arrowPlane = nullptr;      // "helperArrow"
    GameObject* shootCircle = nullptr;     // "shootCircle"
    GameObject* aimPivot = nullptr;        // "aimPivot"
    GameObject* aimArrow = nullptr;        // "aimArrow"
    GameObject* aimArrowBody = nullptr;    // "aimArrowBody"
    GameObject* gameController = nullptr;  // "GameController"
    // The pull of the current press, as of its last drag step; a press starts again from none.
    float currentDistance = 0.0f;    // world units from the unit to the pointer follower
    float safeDistance = 0.0f;       // currentDistance capped at maxDistance
    float pwr = 0.0f;                // 9 × safeDistance, 0 … 27
    Vec3 shootDirectionVector{0.0f}; // unit vector from the unit towards the pointer

    void onEnable() override;
    void awake() override;
    void update() override;
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;

    // Places, turns and scales the arrow visuals from the last drag.
    void manageArrowTransform();

private:
    TurnFlags* turn_ = nullptr;   // the run's, from awake on; a shot starts only while turn_->canShoot
    MatchState* match_ = nullptr; // the run's, from awake on
    // Measures the pull from where the pointer is this frame and shows it.
    void measurePull();
    // Drops the pull of this press: nothing shows and its release shoots nothing.
    void cancelPull();

    mouseFollow* follower_ = nullptr; // on helperBegin
    bool pullCancelled_ = false;      // this press was given up (the game paused under it)
};

} // namespace kd
