/*
 * Projects the marked point to the screen, then takes that pixel back into the world at the
 * parent's depth; without a parent or camera nothing moves.
 */
#include "presentation/SightLineMark.h"

#include "engine/Engine.h"

namespace kd {

void SightLineMark::lateUpdate() {
    const GameObject* parent = gameObject().parent();
    const Camera* camera = engine().mainCamera();
    if (!parent || !camera) return;
    const Vec3 at = parent->transform().position();
    const Vec3 seen = camera->worldToScreenPoint(at + target);
    const float depth = camera->worldToScreenPoint(at).z;
    transform().setPosition(camera->screenToWorldPoint(Vec3{seen.x, seen.y, depth}));
}

} // namespace kd
