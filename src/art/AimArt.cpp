/*
 * Builds the flat mesh and the white or dark-edged textures for aiming pieces. Each texture maker
 * first limits its measures, then visits every pixel, measures how far its centre lies from the
 * shape's edge (negative inside) and turns that into alpha with coverage(). In the band and the
 * arrow, row 0 is the top, which matches the mesh's v running down. The band's rectangle and its
 * picture both start from DragBandShape, so they agree on the corrected measures.
 */
#include "art/AimArt.h"

#include "art/ArtMath.h"
#include "art/SdfPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kd::art {

namespace {

// Signed distance to a strip that tapers from a disc of radius `ra` at `a` to one of radius `rb` at `b`
// (the hull of the two), after Inigo Quilez's uneven capsule.
float taperedDistance(Vec2 p, Vec2 a, float ra, Vec2 b, float rb) {
    // The division below needs a and b apart; DragBandShape sees to that by keeping `end` beyond
    // `start`.
    const float h = glm::length(b - a);
    const Vec2 axis = (b - a) / h;
    // The strip is symmetric about its axis, so the point is folded to one side: x is the distance
    // from the axis, y the distance along it from `a`.
    const Vec2 q{std::abs(glm::dot(p - a, Vec2{-axis.y, axis.x})), glm::dot(p - a, axis)};
    // k and c are the sine and cosine of the side's slant. With the default band, h = 0.18 and k =
    // 0.023 / 0.18, about 0.128. The floor of 0 keeps the square root real when one disc holds the
    // other.
    const float k = (ra - rb) / h;
    const float c = std::sqrt(std::max(1.0f - k * k, 0.0f));
    // Position measured along the slanted side: before its start the disc at `a` is nearest, past
    // c * h the disc at `b`, and between them the straight side.
    const float along = glm::dot(q, Vec2{-k, c});
    if (along < 0.0f) return glm::length(q) - ra;
    if (along > c * h) return glm::length(q - Vec2{0.0f, h}) - rb;
    return glm::dot(q, Vec2{c, k}) - ra;
}

// The band's measures as drawn, each kept where the shape allows (a knob no narrower than the end it caps).
struct DragBandShape {
    // Members are initialised in this order, and later ones read earlier ones: `end` needs
    // `start`, `endHalf` needs `startHalf`, `knob` needs `endHalf`. Reordering them would read
    // unset values. A start of 0.12 with an end of 0.10 gives an end of 0.121.
    float start, end, startHalf, endHalf, knob, outline;
    explicit DragBandShape(const DragBandDef& def)
        : start(std::max(def.start, 0.0f)), end(std::max(def.end, start + 1e-3f)),
          startHalf(std::max(def.startHalf, 1e-3f)), endHalf(std::clamp(def.endHalf, 1e-4f, startHalf)),
          knob(std::max(def.knob, endHalf)), outline(std::max(def.outline, 0.0f)) {}
};

} // namespace

MeshPtr makeFlatRect(Vec2 min, Vec2 max, const std::string& name, bool doubleSided) {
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
    // The back face reuses the four vertices with the winding reversed, so its normals still point
    // towards the camera.
    if (doubleSided) mesh->indices.insert(mesh->indices.end(), {0, 2, 1, 0, 3, 2});
    return mesh;
}

void dragBandRect(const DragBandDef& def, Vec2& rectMin, Vec2& rectMax) {
    const DragBandShape b(def);
    // Leaves clear space round the shape for the outline and soft edges. The defaults give a
    // margin of 0.018 and a rectangle from (0.057, -0.063) to (0.354, 0.063).
    const float margin = 2.0f * b.outline + 0.004f;
    rectMin = Vec2{b.start - b.startHalf - margin, -(std::max(b.startHalf, b.knob) + margin)};
    rectMax = Vec2{b.end + b.knob + margin, std::max(b.startHalf, b.knob) + margin};
}

TexturePtr makeDragBandTexture(const DragBandDef& def, Vec2& rectMin, Vec2& rectMax) {
    const DragBandShape shape(def);
    const float start = shape.start, end = shape.end, startHalf = shape.startHalf, endHalf = shape.endHalf;
    const float knob = shape.knob, outline = shape.outline;
    dragBandRect(def, rectMin, rectMax);
    const int width = std::clamp(def.size, 16, 1024);
    const Vec2 extent = rectMax - rectMin;
    // Follows the rectangle's proportions: the defaults give 192 * 0.126 / 0.297, rounded to 81
    // rows.
    const int height = std::max(8, static_cast<int>(std::lround(width * extent.y / extent.x)));
    const float pixel = extent.x / static_cast<float>(width);

    auto texture = Texture::make(def.name, width, height, Color{1.0f, 1.0f, 1.0f, 0.0f});
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // y is scaled by the row count, not by `pixel`, because rounding the height leaves
            // pixels not quite square.
            const Vec2 p{rectMin.x + (static_cast<float>(px) + 0.5f) * pixel,
                         rectMax.y - (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * extent.y};
            const float band = taperedDistance(p, Vec2{start, 0.0f}, startHalf, Vec2{end, 0.0f}, endHalf);
            const float ball = glm::length(p - Vec2{end, 0.0f}) - knob;
            const float fill = coverage(band, 1.5f * pixel);
            // Taking the absolute distance makes a line centred on the boundary, half of it inside
            // the band and half outside.
            const float edge = coverage(std::abs(band) - outline * 0.5f, 1.5f * pixel);
            const float knobFill = coverage(ball, 1.5f * pixel);
            // Out of the disc it comes faint and firms up towards the finger.
            const float along = std::clamp((p.x - start) / std::max(def.fadeIn, 1e-3f), 0.0f, 1.0f);
            // Alpha is 0 up to `start`, so the round cap behind it never shows. The knob is left
            // out of this fade.
            const float strip = std::max(0.6f * fill, 0.9f * edge) * smoothstep(0.0f, 1.0f, along);
            texture->setPixel(px, py, Color{1.0f, 1.0f, 1.0f, std::max(strip, 0.95f * knobFill)});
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
    // The outline runs round from the tail's lower corner; x = `neck` comes twice on each side to
    // make the step from shaft to head.
    const std::array<Vec2, 7> shape{
        {{tail, -shaft}, {neck, -shaft}, {neck, -head}, {tip, 0.0f}, {neck, head}, {neck, shaft}, {tail, shaft}}};

    const Color dark{0.05f, 0.06f, 0.08f, 1.0f};
    auto texture = Texture::make(def.name, width, height, Color{dark.r, dark.g, dark.b, 0.0f});
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p{(static_cast<float>(px) + 0.5f) * pixel,
                         aspect * 0.5f - (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * aspect};
            const float d = sdf::polygon(p, shape);
            // It grows out of the unit: faint at the tail, full from about half way.
            const float fade = 0.2f + 0.8f * smoothstep(0.0f, 1.0f, p.x / 0.5f);
            const float fill = coverage(d, 1.5f * pixel);
            // Subtracting `outline` grows the arrow by that much, so this covers the arrow and its
            // rim; the fill then hides all but the rim, which stays at 0.7.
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
            // Coordinates span 2 across `size` pixels, so 4 / size softens the core's rim over two
            // pixels.
            const float core = coverage(r - 0.32f, 4.0f / size);
            // t runs from 0 at the core's rim to 1 at the middle of each side, and the clamp keeps
            // the corners clear. Halfway, at r = 0.66, the glow is 0.55 * 0.25, about 0.14.
            const float t = std::clamp((r - 0.32f) / 0.68f, 0.0f, 1.0f);
            const float glow = 0.55f * (1.0f - t) * (1.0f - t);
            texture->setPixel(px, py, Color{1.0f, 1.0f, 1.0f, std::max(core, glow)});
        }
    }
    return texture;
}

} // namespace kd::art
