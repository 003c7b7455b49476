/*
 * Turns a press, drag and release on a disc into one impulse opposite the drag. Each drag step
 * measures the pointer afresh and redraws or hides the arrow; the release measures once more, so
 * the shot follows the pointer's last place rather than the last arrow drawn. Both share the same
 * minimum and cap, which keeps the arrow in step with the push.
 */
#include "units/DemoFlick.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kd {

namespace {

// Arrow colour from a gentle yellow at the weakest flick to a hot orange-red at the strongest.
const Color kWeakColor{1.0f, 0.93f, 0.45f, 0.95f};
const Color kStrongColor{1.0f, 0.35f, 0.15f, 0.95f};

} // namespace

void DemoFlick::start() {
    body_ = gameObject().getComponent<Rigidbody>();
    kick_ = gameObject().getComponent<AudioSource>();
    assert(body_ && "DemoFlick needs a Rigidbody on its disc");
    // Without a circle collider the radius stays 0 and the arrow starts arrowGap from the disc's
    // centre.
    if (const auto* collider = gameObject().getComponent<CircleCollider>()) radius_ = collider->radius();
    hideAim();
}

void DemoFlick::onMouseDown() {
    pressed_ = true;
    if (ring) ring->setEnabled(true);
}

void DemoFlick::onMouseDrag() {
    if (!pressed_) return;
    const Vec2 drag = dragVector();
    if (glm::length(drag) < settings.minDrag)
        hideArrow();
    else
        showAim(drag);
}

void DemoFlick::onMouseUp() {
    if (!pressed_) return;
    pressed_ = false;
    const Vec2 drag = dragVector();
    hideAim();
    const float length = glm::length(drag);
    // A missing camera gives a zero drag, so it cancels here too, before the division by length.
    if (length < settings.minDrag || !body_) return;
    // With the default settings a drag of 2 gives an impulse of 10, and a drag of 5 counts as 3
    // and gives 15.
    const Vec2 push = -drag / length * std::min(length, settings.maxDrag) * settings.impulsePerUnit;
    body_->addForce(Vec3{push, 0.0f}, ForceMode::Impulse);
    if (kick_) kick_->play();
}

Vec2 DemoFlick::dragVector() const {
    const Camera* camera = engine().mainCamera();
    if (!camera) return Vec2{0.0f};
    const Vec2 mouse = engine().input().mousePosition();
    const Vec3 pointer = camera->screenToWorldPoint(Vec3{mouse, settings.aimDepth});
    return Vec2{pointer} - Vec2{transform().position()};
}

void DemoFlick::showAim(const Vec2& drag) {
    if (!arrow) return;
    const float length = glm::length(drag);
    const float strength = std::min(length, settings.maxDrag);
    const Vec2 direction = -drag / length;
    // The floor on the divisor avoids dividing by zero when both limits are equal. By default a
    // drag of 1.875 gives 0.5, midway between the colours.
    const float t = (strength - settings.minDrag) / std::max(settings.maxDrag - settings.minDrag, 1e-3f);
    Transform& at = arrow->transform();
    // The arrow grows out of the rim on the side the disc will travel, in the plane of the pieces.
    const Vec3 centre = transform().position();
    const Vec2 tail = Vec2{centre} + direction * (radius_ + settings.arrowGap);
    at.setPosition(Vec3{tail, centre.z});
    at.setRotation(glm::angleAxis(std::atan2(direction.y, direction.x), Vec3{0.0f, 0.0f, 1.0f}));
    at.setLocalScale(
        Vec3{settings.arrowBase + settings.arrowPerUnit * (strength - settings.minDrag), settings.arrowWidth, 1.0f});
    arrow->material.color = glm::mix(kWeakColor, kStrongColor, std::clamp(t, 0.0f, 1.0f));
    arrow->setEnabled(true);
}

void DemoFlick::hideArrow() {
    if (arrow) arrow->setEnabled(false);
}

void DemoFlick::hideAim() {
    hideArrow();
    if (ring) ring->setEnabled(false);
}

} // namespace kd
