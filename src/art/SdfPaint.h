#pragma once

// Drawing icons from signed distances: a shape is a function that is negative inside, and a painter
// lays colours over a pixel wherever a shape covers it. The rasteriser supersamples each pixel so hard
// edges come out smooth.

#include "core/Types.h"
#include "engine/Render.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace kd::art::sdf {

// Subsamples per axis; 9 samples a pixel smooth the hard edges of the shapes.
inline constexpr int kSubsamples = 3;

// A pixel being painted, premultiplied so that averaging subsamples leaves no dark fringe.
struct Paint {
    Vec4 premultiplied{0.0f};
    // Lays `color` over what is there wherever the signed distance `d` is inside (≤ 0).
    void layer(float d, const Color& color) {
        if (d > 0.0f) return;
        premultiplied = Vec4{Vec3(color) * color.a, color.a} + premultiplied * (1.0f - color.a);
    }
};

// Paints `width` × `height` pixels. The painter gets points with y up, ±1 over the height and
// ±width/height over the width, so shapes keep their proportions on any size of picture.
template <class Painter> TexturePtr rasterize(const std::string& name, int width, int height, Painter paint) {
    auto texture = Texture::make(name, width, height, Color{1.0f, 1.0f, 1.0f, 0.0f});
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float n = static_cast<float>(kSubsamples);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            Vec4 sum{0.0f};
            for (int j = 0; j < kSubsamples; ++j)
                for (int i = 0; i < kSubsamples; ++i) {
                    const float sx = (static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / n) / width;
                    const float sy = (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / n) / height;
                    Paint pixel;
                    paint(Vec2{(sx * 2.0f - 1.0f) * aspect, 1.0f - sy * 2.0f}, pixel);
                    sum += pixel.premultiplied;
                }
            sum /= n * n;
            texture->setPixel(px, py, Color{sum.a > 0.0f ? Vec3(sum) / sum.a : Vec3{1.0f}, sum.a});
        }
    return texture;
}

inline float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// A box of half size `half` round `c`, corners rounded by `radius`.
inline float box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f) {
    const Vec2 q = glm::abs(p - c) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A stroke from a to b, `w` either side, with round ends.
inline float segment(Vec2 p, Vec2 a, Vec2 b, float w) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - w;
}

inline float ring(Vec2 p, Vec2 c, float r, float w) { return std::abs(glm::length(p - c) - r) - w; }

// Any simple polygon, corners in order (after Inigo Quilez's formulation).
inline float polygon(Vec2 p, std::span<const Vec2> v) {
    const std::size_t n = v.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

} // namespace kd::art::sdf
