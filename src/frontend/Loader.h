#pragma once

#include "engine/Component.h"

namespace kd {

class GameObject;
class Image;

// Drives the loading screen's bar: the target creeps up in random steps, the bar follows it at a capped
// pace with the ball riding its edge, and once the bar is full the main menu opens after a short pause.
// Sits on the bar's own object, whose Image is the fill.
class Loader : public Component {
public:
    Image* fillImg = nullptr;   // taken from this object at start
    float incrFloat = 0.0f;     // target progress; only grows, and passes 1
    GameObject* Ball = nullptr; // required: a UI element laid out from the bar's left edge
    bool loopOnce = false;      // the screen change has been scheduled

    // Raises the target by 0.05 … 0.15 and calls itself again 0.1 … 1.0 s of game time later.
    void increaser();
    // Leaves the loading screen for the screen at list position 1.
    void sceneLoad();

    void start() override;
    void update() override;

    // Bar lengths per second of game time: the fastest the bar may fill.
    static constexpr float kFillPace = 0.5f;
    // Layout units from the bar's left edge to its right edge, where the ball rides at full fill.
    static constexpr float kBallTravel = 578.0f;
    // Lift of the ball above the bar's centre line, layout units.
    static constexpr float kBallLift = 3.1f;
    static constexpr float kFirstRaiseMin = 0.1f, kFirstRaiseMax = 0.6f;
    static constexpr float kRaiseDelayMin = 0.1f, kRaiseDelayMax = 1.0f;
    static constexpr float kRaiseMin = 0.05f, kRaiseMax = 0.15f;
    static constexpr float kLeaveDelayMin = 0.4f, kLeaveDelayMax = 1.5f;
    // List position of the main menu; the loading screen is position 0.
    static constexpr int kNextScreen = 1;
};

} // namespace kd
