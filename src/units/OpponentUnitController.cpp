#include "units/OpponentUnitController.h"

#include "core/Check.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "presentation/SoundManager.h"
#include "teams/MatchState.h"

namespace kd {

namespace {

// The ring's renderer: on the ring object itself, else the first one below it.
MeshRenderer& ringRenderer(GameObject* ring, const GameObject& unit) {
    require(ring != nullptr, "the CPU unit \"" + unit.name() + "\" has no selection circle");
    MeshRenderer* r = ring->getComponent<MeshRenderer>();
    if (!r) r = ring->getComponentInChildren<MeshRenderer>(true);
    require(r != nullptr, "the selection circle of \"" + unit.name() + "\" has no renderer");
    return *r;
}

} // namespace

void OpponentUnitController::onEnable() {
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->useGravity = false;
}

void OpponentUnitController::awake() {
    canShowSelectionCircle = true;
    match_ = &engine().runState<MatchState>();
}

// Every CPU ring shows together on side 2's turn: the CPU's choice of shooter is not given away.
void OpponentUnitController::update() {
    const bool show = match_->opponentsTurn && canShowSelectionCircle && !match_->goalHappened;
    MeshRenderer& ring = ringRenderer(selectionCircle, gameObject());
    if (ring.enabled() != show) ring.setEnabled(show);
}

// Unit against unit is the human unit's sound to make, so only the ball is heard from here.
void OpponentUnitController::onCollisionEnter(const Collision& collision) {
    if (collision.tag() == tags::kBall) SoundManager::of(engine()).OnBallPlayerHit();
}

void OpponentUnitController::PlaySfx(const AudioClipPtr& _clip) { AudioSource::on(gameObject()).playUnlessBusy(_clip); }

} // namespace kd
