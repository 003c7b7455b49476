#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

#include <cmath>

namespace kd {

namespace {

// Screen points are in the reference layout whatever the window's size.
constexpr auto kWidth = static_cast<float>(kReferenceWidth);
constexpr auto kHeight = static_cast<float>(kReferenceHeight);
// Keeps a point on the camera's own plane from dividing by zero.
constexpr float kMinDepth = 1e-6f;

} // namespace

float Camera::aspect() const { return kWidth / kHeight; }

float Camera::insetScale() const {
    if (!shrinkForInset) return 1.0f;
    return (kHeight - engine().bottomInset()) / kHeight;
}

float Camera::tanHalf() const {
    if (tanFieldOfView_ != fieldOfView) {
        tanHalf_ = std::tan(glm::radians(fieldOfView) * 0.5f);
        tanFieldOfView_ = fieldOfView;
    }
    return tanHalf_;
}

CameraProjection Camera::projection() const {
    const Transform& t = transform();
    const Quat turn = t.rotation();
    return CameraProjection{.position = t.position(),
                            .right = turn * Vec3{1, 0, 0},
                            .up = turn * Vec3{0, 1, 0},
                            .forward = turn * Vec3{0, 0, 1},
                            .orthographic = orthographic,
                            .orthographicSize = orthographicSize,
                            .tanHalf = orthographic ? 1.0f : tanHalf(),
                            .insetScale = insetScale()};
}

Vec3 CameraProjection::toView(const Vec3& world) const {
    const Vec3 d = world - position;
    return Vec3{glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)};
}

Vec3 CameraProjection::toScreen(const Vec3& world) const {
    const Vec3 v = toView(world);
    const float aspect = kWidth / kHeight;
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2{v.x / (orthographicSize * aspect), v.y / orthographicSize};
    } else {
        const float depth = std::abs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
        ndc = Vec2{v.x / (depth * tanHalf * aspect), v.y / (depth * tanHalf)};
    }
    // The whole view fills the screen, then shrinks towards the middle of its top edge.
    const Vec2 top{kWidth * 0.5f, kHeight};
    const Vec2 full{(ndc.x + 1.0f) * 0.5f * kWidth, (ndc.y + 1.0f) * 0.5f * kHeight};
    // Without an inset the point is left exactly as it was: a rounding step here would move every pull.
    return Vec3{insetScale == 1.0f ? full : top + insetScale * (full - top), v.z};
}

Vec3 Camera::toView(const Vec3& world) const { return projection().toView(world); }

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return projection().toScreen(world); }

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Vec2 top{kWidth * 0.5f, kHeight};
    const float scale = insetScale();
    const Vec2 full = scale == 1.0f ? Vec2(screen) : top + (Vec2(screen) - top) / scale;
    const Vec2 ndc{full.x / kWidth * 2.0f - 1.0f, full.y / kHeight * 2.0f - 1.0f};
    const float depth = screen.z;
    Vec2 v;
    if (orthographic) {
        v = Vec2{ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize};
    } else {
        v = Vec2{ndc.x * tanHalf() * aspect() * depth, ndc.y * tanHalf() * depth};
    }
    const Transform& t = transform();
    return t.position() + t.right() * v.x + t.up() * v.y + t.forward() * depth;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const Transform& t = transform();
    if (orthographic) {
        // Every pixel looks straight ahead; the ray starts where the view begins.
        return Ray{screenToWorldPoint(Vec3{screen, nearClip}), glm::normalize(t.forward())};
    }
    const Vec3 origin = t.position();
    return Ray{origin, glm::normalize(screenToWorldPoint(Vec3{screen, 1.0f}) - origin)};
}

} // namespace kd
