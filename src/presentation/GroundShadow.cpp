#include "presentation/GroundShadow.h"

#include "engine/GameObject.h"

namespace kd {

void GroundShadow::follow() {
    const GameObject* piece = gameObject().parent();
    if (!piece) return;
    const Vec3 at = piece->transform().position();
    transform().setPosition(Vec3{at.x + offset.x, at.y + offset.y, height});
    transform().setRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    followed_ = transform().version();
}

} // namespace kd
