#include "units/mouseFollow.h"

#include "engine/Engine.h"

namespace kd {

namespace {

// The match camera stands this far in front of the units' plane, so the pointer lands on it.
constexpr float kPointerDepth = 10.0f;

} // namespace

void mouseFollow::start() {
    const Vec3 at = transform().position();
    transform().setPosition(Vec3{at.x, at.y, zOffset});
}

void mouseFollow::update() { follow(); }

void mouseFollow::follow() {
    const Camera* camera = engine().mainCamera();
    if (!camera) return;
    const Vec2 pointer = engine().input().mousePosition();
    tmpPosition = camera->screenToWorldPoint(Vec3{pointer.x, pointer.y, kPointerDepth});
    transform().setPosition(Vec3{tmpPosition.x, tmpPosition.y, zOffset});
}

} // namespace kd
