/*
 * Stores only values local to the parent and works out world values on demand by recursing up the
 * parent chain, so moving a parent needs no update of its children. World setters convert to local
 * values and end in the local setters, which stamp the transform with a new version number.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace kd {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::touch() { version_ = owner_.engine().nextTransformVersion(); }

// The highest number up the chain wins: own 12 under a parent at 40 gives 40, so a parent's change
// shows here without touching the child.
std::uint64_t Transform::version() const {
    const Transform* p = parent();
    return p ? std::max(version_, p->version()) : version_;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(const Quat& q) {
    // Kept at unit length because inverseTransformPoint uses the conjugate as the inverse, which
    // holds only for unit quaternions.
    localRotation_ = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

Mat4 Transform::localToWorld() const {
    Mat4 local =
        glm::translate(Mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

// Point by point through the chain (scale, turn, move; then the parent's), which needs no matrix.
Vec3 Transform::transformPoint(const Vec3& local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

// The steps of transformPoint undone in reverse order. A scale of 0 along an axis has no inverse; that
// coordinate comes out infinite or NaN, as a singular matrix's inverse would give.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    return (glm::conjugate(localRotation_) * (inParent - localPosition_)) / localScale_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // Solves parent * local = q for local, so that rotation() gives q back.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }

void Transform::setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }

Vec3 Transform::eulerAngles() const {
    // Inverse of eulerDegrees (q = qy · qx · qz), read off the rotation matrix.
    const glm::mat3 m = glm::toMat3(rotation());
    // Rounding can leave the sine just outside -1 to 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis and only their combination can be
        // read, so z is set to 0 and y takes it all: x 90, y 50, z 20 comes back as x 90, y 30, z
        // 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3{x, y, z});
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

void Transform::rotate(const Vec3& degrees, bool selfSpace) {
    const Quat turn = eulerDegrees(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // the world case goes through setRotation, which takes the parent's rotation out again.
    if (selfSpace)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

} // namespace kd
