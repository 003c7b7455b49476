#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace kd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0 … 1.
using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace colors

// Hermite interpolation from a to b: t is clamped to 0 … 1, weight 3t² − 2t³.
inline float smoothstep(float a, float b, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float w = u * u * (3.0f - 2.0f * u);
    return a + (b - a) * w;
}

// Turn as the game writes it: angles in degrees, applied about z, then x, then y.
inline Quat eulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return qy * qx * qz;
}

} // namespace kd
