#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace kd {

class Rigidbody;
struct MatchState;

// The ball's own rules: it stays on the pitch plane and off the borders, slows by a two-stage friction
// rule, spins for a moment after a unit strikes it, counts shots on goal and reports goals.
class BallManager : public Component {
public:
    GameObject* gameController = nullptr; // "GameController"
    GameObject* playerGate = nullptr;     // "playerGoalTrigger": the goal side 1 defends
    GameObject* opponentGate = nullptr;   // "opponentGoalTrigger"
    bool canCheck = true;
    float threshold = 8.0f; // world units from a goal trigger that count as a shot on goal
    float distanceToPlayerGate = 0.0f;
    float distanceToOpponentGate = 0.0f;
    float ballSpeed = 0.0f;
    bool frFlag = false;    // a spin is running
    int rotationSpeed = 15; // peak spin step, degrees per frame

    static constexpr float kDepth = -0.5f;    // the pieces' plane
    static constexpr float kFastSpeed = 3.0f; // world units per second; from here on drag slows the ball
    static constexpr float kFastDrag = 0.9f;
    static constexpr float kSlowStep = 0.1f;     // speed taken off per frame below kFastSpeed
    static constexpr float kReArmSeconds = 5.0f; // game time before the next shot on goal can count

    void onEnable() override;
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

    void manageBallFriction();
    Routine checkForShootToGoal();
    Routine reactiveCheck();
    void moveTheBallAwayFromBorders();
    Routine fakeRotation();
    void playSfx(const AudioClipPtr& _clip);

private:
    MatchState* match_ = nullptr; // the run's, from awake on
    Rigidbody& body() const;
    Transform& spinTransform();

    ObjectHandle look_; // the "Body" child that carries the ball's mesh, when the layout has one
};

} // namespace kd
