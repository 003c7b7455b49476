/*
 * Fills textures pixel by pixel on the CPU, sampling at pixel centres, for panels and for a
 * full-screen background. The panel turns a signed distance to its outline into soft edges and a
 * border, while the backdrop blends two colours by distance from the middle. Sizes below 2 are
 * raised to 2.
 */
#include "art/UiArt.h"

#include "art/ArtMath.h"

#include <algorithm>
#include <cmath>

namespace kd::art {

namespace {

// Signed distance from a rounded rectangle centred on the origin, pixels (negative inside).
float roundedBoxDistance(Vec2 p, Vec2 half, float radius) {
    // With half (128, 32) and radius 24, the corner pixel (127.5, 31.5) gives q = (23.5, 23.5), so
    // the distance is 33.2 − 24 = 9.2: outside.
    const Vec2 q = glm::abs(p) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

constexpr std::uint32_t kDitherSeed = 0xB4C7u;

} // namespace

TexturePtr makePanelTexture(const PanelTextureDef& def) {
    const int width = std::max(def.width, 2);
    const int height = std::max(def.height, 2);
    // Pixels skipped below keep the top colour at zero alpha, so filtering at the rim brings in no
    // foreign colour.
    auto texture = Texture::make(def.name, width, height, Color{Vec3(def.top), 0.0f});
    const Vec2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    const float radius = std::clamp(def.radius, 0.0f, std::min(half.x, half.y));
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p{static_cast<float>(px) + 0.5f - half.x, static_cast<float>(py) + 0.5f - half.y};
            const float d = roundedBoxDistance(p, half, radius);
            const float inside = coverage(d, 1.2f);
            if (inside <= 0.0f) continue;
            const float t = (static_cast<float>(py) + 0.5f) / static_cast<float>(height);
            Color c = glm::mix(def.top, def.bottom, t);
            // d is −border at the border's inner edge, so the sign flip keeps the gradient deeper
            // inside.
            if (def.border > 0.0f) c = over(c, def.borderColor, coverage(-(d + def.border), 1.2f));
            texture->setPixel(px, py, Color{Vec3(c), c.a * inside});
        }
    }
    return texture;
}

TexturePtr makeBackdropTexture(const BackdropTextureDef& def) {
    const int width = std::max(def.width, 2);
    const int height = std::max(def.height, 2);
    auto texture = Texture::make(def.name, width, height, def.edge);
    const Vec2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p = (Vec2{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f} - half) / half;
            // Side middles reach 0.68 and corners clamp to 1.
            const float t = std::clamp(glm::length(p * Vec2{0.85f, 1.0f}) / 1.25f, 0.0f, 1.0f);
            const float dither = latticeValue(px, py, kDitherSeed) / 255.0f;
            const Color c = glm::mix(def.centre, def.edge, t * t * (3.0f - 2.0f * t));
            texture->setPixel(px, py, Color{Vec3(c) + Vec3{dither}, 1.0f});
        }
    }
    return texture;
}

} // namespace kd::art
