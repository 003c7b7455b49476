#include "modes/GoalKeeperController.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "modes/PenaltyCounters.h"
#include "teams/MatchState.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

// Slower than this along the pitch, the ball is not on its way to a goal.
constexpr float kMovingBall = 0.3f;

// The point under the pointer `screen` on the plane z = `height`, or none when the view runs along it.
std::optional<Vec3> pointOnPlane(const Camera& camera, Vec2 screen, float height) {
    const Ray r = camera.screenPointToRay(screen);
    if (std::abs(r.direction.z) < 1e-6f) return std::nullopt;
    const float t = (height - r.origin.z) / r.direction.z;
    if (t <= 0.0f) return std::nullopt;
    return r.origin + r.direction * t;
}

} // namespace

void GoalKeeperController::onEnable() {
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->useGravity = false;
}

void GoalKeeperController::onDisable() {
    // Hiding the unit stops its routines, the follow among them.
    following_ = false;
}

void GoalKeeperController::awake() {
    penaltyHelperArrow = engine().findWithTag(tags::kPenaltyHelperArrow);
    cam = engine().requireWithTag(tags::kMainCamera)->getComponent<Camera>();
    require(cam != nullptr, "the \"MainCamera\" object has no Camera");
    showOnceFlag = false;
    counts_ = &engine().runState<PenaltyCounters>();
    match_ = &engine().runState<MatchState>();
    ball_ = engine().findWithTag(tags::kBall);
    level = cpuLevelFromStored(engine().prefs().getInt(keys::kCpuLevel));
}

void GoalKeeperController::start() {
    if (!match_->isPenaltyKick) {
        setEnabled(false);
        return;
    }
    if (penaltyHelperArrow) penaltyHelperArrow->setActive(false);
    startRoutine(waitToMove());
}

Routine GoalKeeperController::waitToMove() {
    co_await waitSeconds(startDelay);
    canMove = true;
}

void GoalKeeperController::update() {
    checkIsGoalKeeper();
    // A paused match: the keeper waits with everything else (its sweep already does, counting game time),
    // and the hint keeps what it shows.
    if (engine().time().deltaTime <= 0.0f) return;
    const bool keeping = isGoalkeeper && canMove && !match_->goalHappened && !match_->gameIsFinished;
    const GameObject& unit = gameObject();
    if (unit.compareTag(tags::kPlayer)) {
        // The hint speaks to side 1's keeper: outside its own turn in goal it would stand over the CPU's
        // keeper during side 1's kick.
        if (!keeping) {
            if (penaltyHelperArrow) penaltyHelperArrow->setActive(false);
            return;
        }
        manualGoalkeeper();
    } else if (keeping && unit.compareTag(tags::kOpponent) && level != CpuLevel::Classic) {
        readTheKick();
    } else if (keeping && (unit.compareTag(tags::kOpponent) || unit.compareTag(tags::kPlayer2))) {
        startRoutine(moveGoalkeeper());
    }
}

void GoalKeeperController::readTheKick() {
    if (!ball_) return;
    const Vec3 k = transform().localPosition();
    const Vec3 b = ball_->transform().position();
    float y = b.y;
    if (const auto* body = ball_->getComponent<Rigidbody>()) {
        const Vec3 v = body->velocity();
        if (std::abs(v.x) > kMovingBall && (k.x - b.x) / v.x > 0.0f) y = b.y + v.y * (k.x - b.x) / v.x;
    }
    // As fast as a sweep goes on average: across both halves of the goal in one sweep's time.
    const float reach = moveSpeed * (kSweepNear + kSweepFar) * engine().time().deltaTime;
    const float to = std::clamp(y, -kBand, kBand);
    transform().setLocalPosition(Vec3{k.x, k.y + std::clamp(to - k.y, -reach, reach), k.z});
}

void GoalKeeperController::checkIsGoalKeeper() {
    const GameObject& unit = gameObject();
    if (counts_->penaltyRound % 2 == 1)
        isGoalkeeper = unit.compareTag(tags::kOpponent) || unit.compareTag(tags::kPlayer2);
    else
        isGoalkeeper = unit.compareTag(tags::kPlayer);
}

Vec3 GoalKeeperController::getNewDestination(const Vec3& p) {
    const float d = engine().random().range(kSweepNear, kSweepFar);
    return Vec3{kSweepDepth, p.y >= 0.0f ? -d : d, p.z};
}

Routine GoalKeeperController::moveGoalkeeper() {
    // Cleared in the first step, so the next sweep waits for this one to end.
    if (canMove) canMove = false;
    const Vec3 from = transform().localPosition();
    const Vec3 to = getNewDestination(from);
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine().time().deltaTime * moveSpeed;
        transform().setLocalPosition(Vec3{to.x, smoothstep(from.y, to.y, t), to.z});
        co_await nextFrame();
    }
    canMove = true;
}

void GoalKeeperController::manualGoalkeeper() {
    if (penaltyHelperArrow) penaltyHelperArrow->setActive(!showOnceFlag);
    // Every follow puts the keeper in the same place, so one at a time is enough.
    if (following_) return;
    const Input& input = engine().input();
    Vec2 point;
    if (input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Moved)
        point = input.getTouch(0).position;
    else if (input.getMouseButton(0))
        // Held, not only pressed this frame: a finger already down when the CPU comes to kick is followed
        // as soon as the keeper takes its place.
        point = input.mousePosition();
    else
        return;
    ray = cam->screenPointToRay(point);
    hitInfo = engine().physics().raycast(ray);
    if (hitInfo) startRoutine(dragGK());
}

Routine GoalKeeperController::dragGK() {
    following_ = true;
    while (isGoalkeeper) {
        // Where the pointer meets the keeper's own plane, so the keeper stays under the finger; not while
        // the match is paused.
        const auto w = pointOnPlane(*cam, engine().input().mousePosition(), kHeight);
        if (w && engine().time().deltaTime > 0.0f) {
            _Pos = Vec3{match_->penaltyKickGKPosition.x, std::clamp(w->y, -kBand, kBand), kHeight};
            transform().setLocalPosition(_Pos);
        }
        showOnceFlag = true;
        co_await nextFrame();
    }
    following_ = false;
}

} // namespace kd
