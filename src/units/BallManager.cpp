#include "units/BallManager.h"

#include "core/Check.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "match/GlobalGameManager.h"
#include "presentation/SoundManager.h"
#include "teams/MatchState.h"

#include <string>

namespace kd {

namespace {

// The pitch's borders as the layout builds them; the goal mouths span kMouthLow … kMouthHigh.
constexpr float kGoalLineX = 15.3f;
constexpr float kSideLow = -9.8f;
constexpr float kSideHigh = 7.8f;
constexpr float kMouthLow = -4.7f;
constexpr float kMouthHigh = 2.7f;

bool besideMouth(float y) { return y > kMouthHigh || y < kMouthLow; }

// Each row is tested on its own, so a ball stuck in a corner gets two pushes. Beyond a goal line but
// level with the mouth the ball is left alone: it is on its way into the net.
struct BorderRow {
    bool (*applies)(float x, float y);
    Vec3 push;
};
const BorderRow kBorderRows[] = {
    {[](float, float y) { return y < kSideLow; }, Vec3{0.0f, 1.0f, 0.0f}},
    {[](float, float y) { return y > kSideHigh; }, Vec3{0.0f, -1.0f, 0.0f}},
    {[](float x, float y) { return x > kGoalLineX && besideMouth(y); }, Vec3{-1.0f, 0.0f, 0.0f}},
    {[](float x, float y) { return x < -kGoalLineX && besideMouth(y); }, Vec3{1.0f, 0.0f, 0.0f}},
};

// `v` shortened by `step`, direction kept; zero once it is no longer than `step`.
Vec3 towardZero(const Vec3& v, float step) {
    const float length = glm::length(v);
    if (length <= step) return Vec3{0.0f};
    return v * ((length - step) / length);
}

} // namespace

Rigidbody& BallManager::body() const {
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    require(rb != nullptr, "the ball \"" + gameObject().name() + "\" has no Rigidbody");
    return *rb;
}

// The spin is for the eye only. The ball's own object carries the rigid body, whose turn about z the
// physics step owns: a turn set on it every frame would be pushed back into Box2D as a teleport each
// step (waking the body and restarting its sweep). The "Body" child carries the mesh, so turning it
// about its own axes looks the same and leaves the physics alone.
Transform& BallManager::spinTransform() {
    if (GameObject* look = look_.get()) return look->transform();
    return transform();
}

void BallManager::onEnable() { body().useGravity = false; }

void BallManager::awake() {
    gameController = engine().requireWithTag(tags::kGameController);
    playerGate = engine().requireWithTag(tags::kPlayerGoalTrigger);
    opponentGate = engine().requireWithTag(tags::kOpponentGoalTrigger);
    look_ = ObjectHandle(gameObject().findChild("Body"));
    canCheck = true;
    match_ = &engine().runState<MatchState>();
}

void BallManager::update() {
    // While game time stands still (a paused match) the per-frame rules leave the ball's motion alone,
    // so a paused shot goes on as it would have.
    if (engine().time().deltaTime > 0.0f) manageBallFriction();
    const Vec3 at = transform().position();
    distanceToPlayerGate = glm::distance(at, playerGate->transform().position());
    distanceToOpponentGate = glm::distance(at, opponentGate->transform().position());
    if (canCheck && !match_->goalHappened && !match_->gameIsFinished) startRoutine(checkForShootToGoal());
}

void BallManager::lateUpdate() {
    const Vec3 p = transform().localPosition();
    // Only a changed depth is written: every write counts as a move for the physics sync.
    if (p.z != kDepth) transform().setLocalPosition(Vec3{p.x, p.y, kDepth});
    // No physics step takes the force while game time stands still: it would pile up for the next one.
    if (engine().time().deltaTime > 0.0f) moveTheBallAwayFromBorders();
}

void BallManager::onCollisionEnter(const Collision& collision) {
    const std::string& tag = collision.tag();
    if (tag == tags::kGatePost)
        SoundManager::of(engine()).OnBallPipeHit();
    else if (tag == tags::kPlayer || tag == tags::kPlayer2 || tag == tags::kOpponent)
        startRoutine(fakeRotation());
}

void BallManager::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    const char* scorer = tag == tags::kOpponentGoalTrigger ? tags::kPlayer
                         : tag == tags::kPlayerGoalTrigger ? tags::kOpponent
                                                           : nullptr;
    if (!scorer) return;
    auto* controller = gameController->getComponent<GlobalGameManager>();
    require(controller != nullptr, "the \"GameController\" object has no GlobalGameManager");
    // Run by the ball, so the sequence ends with the ball's object.
    startRoutine(controller->managePostGoal(scorer));
}

// Below kFastSpeed a fixed step per frame, not per second: a slow ball stops within 30 frames, drag or
// not. Above it the drag does the work, and it stays at kFastDrag once set.
void BallManager::manageBallFriction() {
    Rigidbody& rb = body();
    const Vec3 v = rb.velocity();
    const float speed = glm::length(v);
    ballSpeed = speed;
    if (speed >= kFastSpeed) {
        if (rb.drag() != kFastDrag) rb.setDrag(kFastDrag);
        return;
    }
    if (speed > 0.0f) rb.setVelocity(towardZero(v, kSlowStep));
    const Vec3 w = rb.angularVelocity();
    if (glm::length(w) > 0.0f) rb.setAngularVelocity(towardZero(w, kSlowStep));
}

Routine BallManager::checkForShootToGoal() {
    // The turn flags still name the shooting side while its pieces roll, so a shot that reaches the
    // zone counts for the side that made it.
    if (distanceToOpponentGate <= threshold && match_->playersTurn) {
        engine().log("[LEFT] Shoot to goal happened!");
        ++match_->playerShootToGate;
        canCheck = false;
        startRoutine(reactiveCheck());
    } else if (distanceToPlayerGate <= threshold && match_->opponentsTurn) {
        engine().log("[RIGHT] Shoot to goal happened!");
        ++match_->opponentShootToGate;
        canCheck = false;
        startRoutine(reactiveCheck());
    }
    co_return;
}

Routine BallManager::reactiveCheck() {
    co_await waitSeconds(kReArmSeconds);
    canCheck = true;
    match_ = &engine().runState<MatchState>();
}

void BallManager::moveTheBallAwayFromBorders() {
    const Vec3 p = transform().localPosition();
    for (const BorderRow& row : kBorderRows)
        if (row.applies(p.x, p.y)) body().addForce(row.push, ForceMode::Force);
}

// The turn per frame does not scale with the frame time (only the fade does), so a paused match keeps
// turning the ball at the step it had.
Routine BallManager::fakeRotation() {
    if (frFlag) co_return;
    frFlag = true;
    float t = 0.0f;
    const float peak = static_cast<float>(rotationSpeed);
    for (;;) {
        if (match_->goalHappened) {
            frFlag = false;
            co_return;
        }
        t += engine().time().deltaTime * 0.6f;
        const float v = peak - t * peak;
        spinTransform().rotate(Vec3{v / 6.0f, v, v / 6.0f}, true);
        co_await nextFrame();
        if (t >= 1.0f) break;
    }
    frFlag = false;
}

void BallManager::playSfx(const AudioClipPtr& _clip) { AudioSource::on(gameObject()).playUnlessBusy(_clip); }

} // namespace kd
