#pragma once

// Small pieces shared by the art makers: coverage of soft edges, colour mixing and a noise that is the
// same on every run and every platform (integer hashing, no generator state).

#include "core/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kd::art {

// 0 outside, 1 inside, a smooth ramp `feather` wide centred on the edge at distance 0 (negative inside).
inline float coverage(float signedDistance, float feather) {
    if (feather <= 0.0f) return signedDistance <= 0.0f ? 1.0f : 0.0f;
    return std::clamp(0.5f - signedDistance / feather, 0.0f, 1.0f);
}

// Colour `top` laid over `base` with `amount` 0 … 1 of its own alpha.
inline Color over(const Color& base, const Color& top, float amount) {
    const float a = std::clamp(top.a * amount, 0.0f, 1.0f);
    return Color{Vec3(base) * (1.0f - a) + Vec3(top) * a, std::max(base.a, a)};
}

inline Color scaled(const Color& c, float factor) { return Color{Vec3(c) * factor, c.a}; }

// A well-mixed 32-bit hash of a lattice point; the seed picks one of many unrelated patterns.
inline std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed ^ 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// −1 … 1 at a lattice point.
inline float latticeValue(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash2(x, y, seed) >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Smooth value noise in −1 … 1, one feature per unit of (x, y).
inline float valueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    const float c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// A few octaves of value noise, each half the size and weight of the last; still −1 … 1.
inline float fractalNoise(float x, float y, std::uint32_t seed, int octaves = 3) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, scale = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x * scale, y * scale, seed + static_cast<std::uint32_t>(i) * 7919u);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return sum / total;
}

} // namespace kd::art
