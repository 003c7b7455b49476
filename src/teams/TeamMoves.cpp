/*
 * Runs the glides as coroutines that advance one step per frame. Each records the start position,
 * switches the collider off, blends towards the target with smoothstep until progress reaches 1,
 * and then switches the collider back on. Progress follows game time, so a glide holds still while
 * deltaTime is 0.
 */
#include "teams/TeamMoves.h"

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "teams/FormationManager.h"

namespace kd::moves {

namespace {

void setCollider(GameObject* unit, bool on) {
    if (auto* c = unit->getComponent<Collider>()) c->setEnabled(on);
}

} // namespace

Routine formation(Engine& engine, std::vector<GameObject*> team, int formationIndex, float speed, float mirror,
                  Start from) {
    // Starts are recorded once, because each frame blends from the fixed start and not from the
    // last position.
    std::vector<Vec3> starts;
    starts.reserve(team.size());
    for (GameObject* unit : team) {
        starts.push_back(from == Start::World ? unit->transform().position() : unit->transform().localPosition());
        setCollider(unit, false);
    }
    float t = 0.0f;
    for (;;) {
        t += engine.time().deltaTime * speed;
        for (std::size_t j = 0; j < team.size(); ++j) {
            const Vec3 target = FormationManager::getPositionInFormation(formationIndex, static_cast<int>(j));
            // A slot at x 4 with mirror -1 becomes -4; y is not mirrored.
            team[j]->transform().setLocalPosition({smoothstep(starts[j].x, target.x * mirror, t),
                                                   smoothstep(starts[j].y, target.y, t), FormationManager::fixedZ});
        }
        co_await nextFrame();
        // Tested after the wait, so the last position stands for a frame before the colliders
        // return.
        if (t >= 1.0f) break;
    }
    for (GameObject* unit : team) setCollider(unit, true);
}

Routine toPoint(Engine& engine, std::vector<GameObject*> units, Vec3 pos, float speed, bool logFixed) {
    if (units.empty()) co_return;
    GameObject* unit = units.front();
    if (auto* body = unit->getComponent<Rigidbody>()) {
        // Stops leftover motion from working against the glide.
        body->setVelocity(Vec3{0.0f});
        body->setAngularVelocity(Vec3{0.0f});
    }
    if (logFixed) engine.log(unit->name() + " position is fixed.");
    const Vec3 start = unit->transform().position();
    setCollider(unit, false);
    float t = 0.0f;
    for (;;) {
        t += engine.time().deltaTime * speed;
        unit->transform().setLocalPosition({smoothstep(start.x, pos.x, t), smoothstep(start.y, pos.y, t), start.z});
        co_await nextFrame();
        if (t >= 1.0f) break;
    }
    setCollider(unit, true);
}

} // namespace kd::moves
