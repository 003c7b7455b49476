#include "units/playerController.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "match/GlobalGameManager.h"
#include "presentation/SoundManager.h"
#include "teams/MatchState.h"
#include "teams/ShotStrength.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"
#include "units/mouseFollow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kd {

namespace {

// Drags shorter than this show no arrow, and releasing them cancels the shot (world units).
constexpr float kMinShotDistance = 0.75f;
using shot::kPassLimit;
using shot::kPowerPerUnit;
using shot::kShotDivisor;
using shot::kStrongShot;
using shot::kStrongShotDamping;
using shot::kTeamPowerDivisor;
// The arrow and the ring lie just behind the unit's object, on top of its disc.
constexpr float kArrowLift = 0.03f;
constexpr float kCircleLift = 0.05f;
constexpr float kAimPointZ = -0.5f;

// The renderer that shows `object`: its own, or, for a marker whose look is a child (as a unit's
// selection ring may be), the first one below it. Null-safe so a layout without the object hides
// nothing rather than crashing mid-drag.
MeshRenderer* rendererOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* own = object->getComponent<MeshRenderer>()) return own;
    for (GameObject* child : object->children())
        if (auto* below = child->getComponentInChildren<MeshRenderer>(true)) return below;
    return nullptr;
}

void show(GameObject* object, bool visible) {
    if (MeshRenderer* r = rendererOf(object)) r->setEnabled(visible);
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float angleBetween(const Vec3& a, const Vec3& b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Direction of `v`, or zero for a vector too short to have one.
Vec3 normalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length < 1e-5f ? Vec3{0.0f} : v / length;
}

// A unit may aim only while its own side is to move, and not while a goal is celebrated or after the
// final whistle: the turn flags stand still then, but play does not go on.
bool mayAim(const MatchState& match, const GameObject& unit) {
    if (match.goalHappened || match.gameIsFinished) return false;
    return (match.playersTurn && unit.compareTag(tags::kPlayer)) ||
           (match.opponentsTurn && unit.compareTag(tags::kPlayer2));
}

// Game time stands still while the match is paused: no pull may go on into a shot then.
bool gameTimeStands(const Engine& engine) { return engine.time().timeScale <= 0.0f; }

void hideArrows(const playerController& c) {
    show(c.arrowPlane, false);
    show(c.shootCircle, false);
    show(c.aimArrowBody, false);
}

void forgetPull(playerController& c) {
    c.currentDistance = 0.0f;
    c.safeDistance = 0.0f;
    c.pwr = 0.0f;
    c.shootDirectionVector = Vec3{0.0f};
}

// Record (power, time, aim, free) of the team stored under `flagKey`.
TeamRecord teamSettings(const Engine& engine, const char* flagKey) {
    return TeamsManager::getTeamSettings(engine.prefs().getInt(flagKey));
}

} // namespace

void playerController::onEnable() {
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->useGravity = false;
}

void playerController::awake() {
    Engine& e = engine();
    helperBegin = e.requireWithTag(tags::kMouseHelperBegin);
    helperEnd = e.requireWithTag(tags::kMouseHelperEnd);
    arrowPlane = e.requireWithTag(tags::kHelperArrow);
    gameController = e.requireWithTag(tags::kGameController);
    shootCircle = e.requireWithTag(tags::kShootCircle);
    aimArrow = e.requireWithTag(tags::kAimArrow);
    aimArrowBody = e.requireWithTag(tags::kAimArrowBody);
    aimPivot = e.requireWithTag(tags::kAimPivot);
    follower_ = helperBegin->getComponent<mouseFollow>();
    turn_ = &e.runState<TurnFlags>();
    match_ = &e.runState<MatchState>();

    pwr = 0.1f;
    currentDistance = 0.0f;
    shootDirectionVector = Vec3{0.0f};
    turn_->canShoot = true;
    hideArrows(*this);
}

// A release works with the pull its own press made: one that comes before any drag step (a quick tap)
// finds no pull and is cancelled, instead of firing the last shot's pull again.
void playerController::onMouseDown() {
    pullCancelled_ = false;
    forgetPull(*this);
}

void playerController::update() { show(selectionCircle, mayAim(*match_, gameObject())); }

void playerController::onMouseDrag() {
    if (pullCancelled_) return;
    // A pause stops the game under a held pull; the player presses again once it goes on.
    if (gameTimeStands(engine())) {
        cancelPull();
        return;
    }
    if (!turn_->canShoot || !mayAim(*match_, gameObject())) return;
    measurePull();
}

void playerController::measurePull() {
    // The follower moves in its own update, after this step: measured from it, the pull would lag a frame
    // behind the pointer and a release would leave out the last move.
    if (follower_) follower_->follow();
    const Vec3 unit = transform().position();
    const Vec3 pointer = helperBegin->transform().position();
    currentDistance = glm::distance(pointer, unit);
    safeDistance = currentDistance <= match_->maxDistance ? currentDistance : match_->maxDistance;
    pwr = kPowerPerUnit * std::abs(safeDistance);
    manageArrowTransform();

    // The aim point mirrors the pointer through the unit: where the drag sends it.
    const Vec3 d = normalizedOrZero(pointer - unit);
    Vec3 aimPoint = unit - d * currentDistance;
    aimPoint.z = kAimPointZ;
    helperEnd->transform().setPosition(aimPoint);

    shootDirectionVector = normalizedOrZero(pointer - unit);
}

void playerController::cancelPull() {
    pullCancelled_ = true;
    forgetPull(*this);
    hideArrows(*this);
}

void playerController::onMouseUp() {
    if (!pullCancelled_ && gameTimeStands(engine())) cancelPull();
    // Also a pull that a goal or the whistle stopped: it was measured before, so the short-pull rule
    // would let it by.
    if (pullCancelled_ || !mayAim(*match_, gameObject())) {
        hideArrows(*this);
        return;
    }
    // Where the finger lifts is part of the pull, also when it moved since the last drag step.
    if (turn_->canShoot) measurePull();
    const bool isPlayer = gameObject().compareTag(tags::kPlayer);
    const bool isPlayer2 = gameObject().compareTag(tags::kPlayer2);
    engine().log(fmt::format("currentDistance: {}", currentDistance));
    if (currentDistance < kMinShotDistance) {
        hideArrows(*this);
        return;
    }
    if (!turn_->canShoot) return;

    turn_->canShoot = false;
    hideArrows(*this);

    Vec3 force = shootDirectionVector * pwr * -1.0f;
    if (match_->playersTurn && isPlayer)
        force *= teamSettings(engine(), keys::kPlayerFlag).power / kTeamPowerDivisor + 1.0f;
    else if (match_->opponentsTurn && isPlayer2)
        force *= teamSettings(engine(), keys::kPlayer2Flag).power / kTeamPowerDivisor + 1.0f;
    if (glm::length(force) >= kStrongShot) force *= kStrongShotDamping;
    force /= kShotDivisor;
    const float strength = glm::length(force);
    engine().log(fmt::format("shoot power: {}", strength));

    if (auto* body = gameObject().getComponent<Rigidbody>()) body->addForce(force, ForceMode::Impulse);
    if (auto* sound = engine().findObjectOfType<SoundManager>()) sound->OnShoot();

    const bool shot = strength > kPassLimit;
    if (match_->gameMode == GameMode::AgainstCpu) {
        ++(shot ? match_->playerShoots : match_->playerPasses);
    } else if (match_->gameMode == GameMode::TwoPlayers) {
        if (isPlayer) ++(shot ? match_->playerShoots : match_->playerPasses);
        if (isPlayer2) ++(shot ? match_->opponentShoots : match_->opponentPasses);
    }

    auto* controller = gameController->getComponent<GlobalGameManager>();
    if (!controller) return;
    if (match_->gameMode == GameMode::AgainstCpu)
        startRoutine(controller->managePostShoot(tags::kPlayer));
    else if (match_->gameMode == GameMode::TwoPlayers)
        startRoutine(controller->managePostShoot(gameObject().tag()));
}

void playerController::manageArrowTransform() {
    if (currentDistance < kMinShotDistance) {
        hideArrows(*this);
        return;
    }
    show(arrowPlane, true);
    show(shootCircle, true);
    show(aimArrowBody, true);

    const Vec3 unit = transform().position();
    arrowPlane->transform().setPosition(unit + Vec3{0.0f, 0.0f, kArrowLift});
    shootCircle->transform().setPosition(unit + Vec3{0.0f, 0.0f, kCircleLift});

    // The drag's turn read against the unit's own axes, so the layout's orientation of the unit
    // decides which way is zero.
    const Vec3 dir = helperBegin->transform().position() - unit;
    const float a = angleBetween(dir, transform().forward());
    const float b = angleBetween(dir, transform().right());
    const float rot = a <= 90.0f ? -b : b;
    arrowPlane->transform().setEulerAngles(Vec3{0.0f, 0.0f, rot});

    // Grows fast for short drags and slowly towards the cap, so small taps still read.
    const float s = 1.0f + std::log2(1.0f + 0.5f * safeDistance) * 2.2f * 3.0f;
    arrowPlane->transform().setLocalScale(Vec3{s, s, 0.001f});

    aimArrow->transform().setPosition(aimPivot->transform().position());
    aimArrow->transform().setEulerAngles(Vec3{0.0f, 0.0f, rot});
    const char* teamKey = nullptr;
    if (match_->playersTurn && gameObject().compareTag(tags::kPlayer))
        teamKey = keys::kPlayerFlag;
    else if (match_->opponentsTurn && gameObject().compareTag(tags::kPlayer2))
        teamKey = keys::kPlayer2Flag;
    if (teamKey) {
        // The negative scale turns the arrow round: it points the way the unit will go.
        const float length = teamSettings(engine(), teamKey).aim / 2.5f + 1.5f;
        aimArrow->transform().setLocalScale(Vec3{-length, -length, -0.01f});
    }

    shootCircle->transform().setLocalScale(Vec3{s, s, 0.001f});
}

} // namespace kd
