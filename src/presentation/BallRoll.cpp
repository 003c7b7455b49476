#include "presentation/BallRoll.h"

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace kd {

void BallRoll::start() {
    if (GameObject* parent = gameObject().parent()) body_ = parent->getComponent<Rigidbody>();
}

void BallRoll::lateUpdate() {
    if (!body_ || radius <= 0.0f) return;
    const Vec3 v = body_->velocity();
    const float speed = glm::length(Vec2{v});
    const float dt = engine().time().deltaTime;
    if (speed < 1e-4f || dt <= 0.0f) return;
    // Rolling on the ground (the ground's normal faces the camera, −z) the ball turns about n × v.
    const Vec3 axis = Vec3{v.y, -v.x, 0.0f} / speed;
    const Quat roll = glm::angleAxis(speed * dt / radius, axis);
    transform().setRotation(glm::normalize(roll * transform().rotation()));
}

} // namespace kd
