#include "art/AimArt.h"

#include "art/ArtMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kd::art {

namespace {

// Signed distance from `p` to a simple polygon (negative inside), after Inigo Quilez's formulation.
template <std::size_t N>
float polygonDistance(Vec2 p, const std::array<Vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

} // namespace

MeshPtr makeFlatRect(Vec2 min, Vec2 max, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Vec3 towardCamera{0.0f, 0.0f, -1.0f};
    // Corners and winding as Mesh::quad: counter-clockwise as the camera sees them.
    mesh->vertices = {
        {{min.x, min.y, 0.0f}, towardCamera, {0.0f, 1.0f}},
        {{max.x, min.y, 0.0f}, towardCamera, {1.0f, 1.0f}},
        {{max.x, max.y, 0.0f}, towardCamera, {1.0f, 0.0f}},
        {{min.x, max.y, 0.0f}, towardCamera, {0.0f, 0.0f}},
    };
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TexturePtr makeDragFanTexture(const DragFanDef& def, Vec2& rectMin, Vec2& rectMax) {
    const float half = glm::radians(std::clamp(def.halfAngle, 1.0f, 80.0f));
    const float outer = std::max(def.outerRadius, 1e-3f);
    const float inner = std::clamp(def.innerRadius, 0.0f, outer * 0.95f);
    // Room round the wedge for the rim's glow.
    const float margin = outer * 0.08f;
    rectMin = Vec2{0.0f, -(outer * std::sin(half) + margin)};
    rectMax = Vec2{outer + margin, outer * std::sin(half) + margin};
    const int width = std::clamp(def.size, 16, 1024);
    const Vec2 extent = rectMax - rectMin;
    const int height = std::max(8, static_cast<int>(std::lround(width * extent.y / extent.x)));
    const float pixel = extent.x / static_cast<float>(width);

    auto texture = Texture::make(def.name, width, height, Color{1.0f, 1.0f, 1.0f, 0.0f});
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p{rectMin.x + (static_cast<float>(px) + 0.5f) * pixel,
                         rectMax.y - (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * extent.y};
            const float r = glm::length(p);
            const float angle = std::abs(std::atan2(p.y, p.x));
            // Distance outside the wedge's straight sides, and outside its arc.
            const float side = r * std::sin(std::clamp(angle - half, -1.5f, 1.5f));
            const float beyond = r - outer;
            const float inWedge = coverage(side, 2.0f * pixel) * coverage(beyond, 2.0f * pixel);
            // Denser towards the finger, as a band that is stretched harder there.
            const float t = std::clamp((r - inner) / (outer - inner), 0.0f, 1.0f);
            const float body = 0.08f + 0.42f * t * t;
            const float rim = coverage(std::abs(beyond + 0.012f) - 0.010f, 2.0f * pixel);
            const float edge = 0.55f * t * coverage(std::abs(side) - 0.004f, 2.0f * pixel);
            const float glow = 0.35f * std::max(0.0f, 1.0f - std::abs(beyond) / margin) * (angle < half ? 1.0f : 0.0f);
            const float fade = coverage(inner - r, outer * 0.12f);
            const float alpha = std::max({body * inWedge, rim * (angle < half + 0.02f ? 1.0f : 0.0f), edge, glow});
            texture->setPixel(px, py, Color{1.0f, 1.0f, 1.0f, std::clamp(alpha * (1.0f - fade), 0.0f, 1.0f)});
        }
    }
    return texture;
}

TexturePtr makeAimArrowBodyTexture(const AimArrowBodyDef& def) {
    const int width = std::clamp(def.width, 32, 1024);
    const float aspect = std::clamp(def.aspect, 0.05f, 1.0f);
    const int height = std::max(8, static_cast<int>(std::lround(width * aspect)));
    const float pixel = 1.0f / static_cast<float>(width);
    const float outline = std::max(def.outline, 0.0f);
    // The head fills the height but for the outline and a pixel of air.
    const float head = aspect * 0.5f - outline - 1.5f * pixel;
    const float shaft = std::clamp(def.shaftHalf, 0.0f, head);
    const float neck = std::clamp(def.neck, 0.05f, 0.95f);
    const float tip = 1.0f - outline - 1.5f * pixel;
    const float tail = outline + 1.5f * pixel;
    const std::array<Vec2, 7> shape{{{tail, -shaft},
                                     {neck, -shaft},
                                     {neck, -head},
                                     {tip, 0.0f},
                                     {neck, head},
                                     {neck, shaft},
                                     {tail, shaft}}};

    const Color dark{0.05f, 0.06f, 0.08f, 1.0f};
    auto texture = Texture::make(def.name, width, height, Color{dark.r, dark.g, dark.b, 0.0f});
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p{(static_cast<float>(px) + 0.5f) * pixel,
                         aspect * 0.5f - (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * aspect};
            const float d = polygonDistance(p, shape);
            // It grows out of the unit: faint at the tail, full from about half way.
            const float fade = 0.2f + 0.8f * smoothstep(0.0f, 1.0f, p.x / 0.5f);
            const float fill = coverage(d, 1.5f * pixel);
            const float edge = coverage(d - outline, 1.5f * pixel) * 0.7f;
            // Brighter along the middle, as if the arrow were a raised ridge.
            const float ridge = 1.0f - 0.25f * std::clamp(std::abs(p.y) / std::max(head, 1e-3f), 0.0f, 1.0f);
            const Color c = over(Color{dark.r, dark.g, dark.b, edge}, Color{ridge, ridge, ridge, 1.0f}, fill);
            texture->setPixel(px, py, Color{Vec3(c), std::max(edge, fill) * fade});
        }
    }
    return texture;
}

TexturePtr makeGlowDotTexture(const std::string& name, int size) {
    size = std::clamp(size, 8, 512);
    auto texture = Texture::make(name, size, size, Color{1.0f, 1.0f, 1.0f, 0.0f});
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / size * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(x * x + y * y);
            const float core = coverage(r - 0.32f, 4.0f / size);
            const float t = std::clamp((r - 0.32f) / 0.68f, 0.0f, 1.0f);
            const float glow = 0.55f * (1.0f - t) * (1.0f - t);
            texture->setPixel(px, py, Color{1.0f, 1.0f, 1.0f, std::max(core, glow)});
        }
    }
    return texture;
}

} // namespace kd::art
