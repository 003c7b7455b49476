#include "art/PitchArt.h"

#include "art/ArtMath.h"
#include "art/Box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kd::art {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Marking sizes in world units. A real pitch scaled to this frame would give hairline markings and a
// tiny centre circle; these are sized to read on a phone while keeping football's proportions.
constexpr float kLineWidth = 0.12f;
constexpr float kCentreCircleRadius = 2.6f;
constexpr float kCentreSpotRadius = 0.17f;
constexpr float kPenaltyBoxDepth = 4.6f;
constexpr float kPenaltyBoxHalfWidth = 6.2f;
constexpr float kGoalAreaDepth = 1.7f;
constexpr float kGoalAreaHalfWidth = 4.9f;
constexpr float kPenaltySpotDistance = 3.3f;
constexpr float kPenaltySpotRadius = 0.14f;
constexpr float kPenaltyArcRadius = 2.6f;
constexpr float kCornerArcRadius = 0.7f;

// Edge softness of the markings and the stripes, in texture pixels.
constexpr float kLineFeather = 1.3f;
constexpr float kStripeFeather = 1.5f;

// One painted shape. Strokes (segments, circles) are kLineWidth wide; spots are filled. A circle keeps
// only the part inside its clip box, which makes the penalty arcs and corner arcs.
struct Marking {
    enum class Kind { Segment, Circle, Spot } kind;
    Vec2 a{0.0f};
    Vec2 b{0.0f};
    float radius = 0.0f;
    Box clip{-kInf, -kInf, kInf, kInf};

    // The box outside which the paint is further than `reach` away.
    Box bounds(float reach) const {
        const float r = reach + kLineWidth;
        switch (kind) {
        case Kind::Segment:
            return {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
        case Kind::Circle:
        case Kind::Spot: return {a.x - radius - r, a.y - radius - r, a.x + radius + r, a.y + radius + r};
        }
        return {};
    }

    // Signed distance from the painted area, world units (negative inside the paint).
    float distance(const Vec2& p) const {
        switch (kind) {
        case Kind::Segment: {
            const Vec2 ab = b - a;
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) - kLineWidth * 0.5f;
        }
        case Kind::Circle: {
            if (p.x < clip.minX || p.y < clip.minY || p.x > clip.maxX || p.y > clip.maxY) return kInf;
            return std::abs(glm::length(p - a) - radius) - kLineWidth * 0.5f;
        }
        case Kind::Spot: return glm::length(p - a) - radius;
        }
        return kInf;
    }
};

Marking segment(Vec2 a, Vec2 b) { return {Marking::Kind::Segment, a, b, 0.0f, {}}; }
Marking circle(Vec2 c, float r, Box clip = {-kInf, -kInf, kInf, kInf}) {
    return {Marking::Kind::Circle, c, c, r, clip};
}
Marking spot(Vec2 c, float r) { return {Marking::Kind::Spot, c, c, r, {}}; }

// Strokes along an axis-aligned rectangle whose outer edge is the given box, so lines drawn on the
// boundary stay inside it.
void addBox(std::vector<Marking>& out, float x0, float y0, float x1, float y1) {
    const float h = kLineWidth * 0.5f;
    const float l = std::min(x0, x1) + h, r = std::max(x0, x1) - h;
    const float bottom = std::min(y0, y1) + h, top = std::max(y0, y1) - h;
    out.push_back(segment({l, bottom}, {r, bottom}));
    out.push_back(segment({r, bottom}, {r, top}));
    out.push_back(segment({r, top}, {l, top}));
    out.push_back(segment({l, top}, {l, bottom}));
}

std::vector<Marking> markingsFor(const PitchFrame& f) {
    std::vector<Marking> m;
    const Vec2 c = f.center();
    const float gy = f.goalCenterY();
    addBox(m, f.minX, f.minY, f.maxX, f.maxY);
    m.push_back(segment({c.x, f.minY}, {c.x, f.maxY}));
    m.push_back(circle(c, kCentreCircleRadius));
    m.push_back(spot(c, kCentreSpotRadius));

    const float h = kLineWidth * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const float goalX = side < 0.0f ? f.minX : f.maxX;
        // The boxes share their outer edge with the goal line, which is already painted.
        const float boxX = goalX - side * kPenaltyBoxDepth;
        m.push_back(segment({boxX, gy - kPenaltyBoxHalfWidth + h}, {boxX, gy + kPenaltyBoxHalfWidth - h}));
        m.push_back(segment({goalX, gy - kPenaltyBoxHalfWidth + h}, {boxX, gy - kPenaltyBoxHalfWidth + h}));
        m.push_back(segment({goalX, gy + kPenaltyBoxHalfWidth - h}, {boxX, gy + kPenaltyBoxHalfWidth - h}));

        const float areaX = goalX - side * kGoalAreaDepth;
        m.push_back(segment({areaX, gy - kGoalAreaHalfWidth + h}, {areaX, gy + kGoalAreaHalfWidth - h}));
        m.push_back(segment({goalX, gy - kGoalAreaHalfWidth + h}, {areaX, gy - kGoalAreaHalfWidth + h}));
        m.push_back(segment({goalX, gy + kGoalAreaHalfWidth - h}, {areaX, gy + kGoalAreaHalfWidth - h}));

        const Vec2 penaltySpot{goalX - side * kPenaltySpotDistance, gy};
        m.push_back(spot(penaltySpot, kPenaltySpotRadius));
        // Only the part of the arc outside the penalty box is painted.
        const Box outsideBox = side < 0.0f ? Box{boxX + h, -kInf, kInf, kInf} : Box{-kInf, -kInf, boxX - h, kInf};
        m.push_back(circle(penaltySpot, kPenaltyArcRadius, outsideBox));
    }
    const Box inside{f.minX, f.minY, f.maxX, f.maxY};
    for (const Vec2 corner : {Vec2{f.minX, f.minY}, Vec2{f.maxX, f.minY}, Vec2{f.minX, f.maxY}, Vec2{f.maxX, f.maxY}})
        m.push_back(circle(corner, kCornerArcRadius, inside));
    return m;
}

// Slow patches of lusher and drier grass, −1 … 1. They change over metres, so they are worked out on a
// coarse grid of texels and blended between its points: the pitch is half a million texels.
class PatchField {
public:
    static constexpr int kCell = 8; // texels per grid step

    PatchField(const PitchTextureDef& def, Vec2 topLeft, float ppu, int width, int height)
        : columns_(width / kCell + 2), rows_(height / kCell + 2) {
        values_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const Vec2 p = topLeft + Vec2{static_cast<float>(c * kCell), -static_cast<float>(r * kCell)} / ppu;
                values_[static_cast<std::size_t>(r * columns_ + c)] =
                    fractalNoise(p.x * 0.22f, p.y * 0.22f, def.seed, 3);
            }
    }

    float at(int px, int py) const {
        const int c = px / kCell, r = py / kCell;
        const float tx = static_cast<float>(px % kCell) / kCell, ty = static_cast<float>(py % kCell) / kCell;
        const auto v = [&](int cc, int rr) { return values_[static_cast<std::size_t>(rr * columns_ + cc)]; };
        const float top = v(c, r) + (v(c + 1, r) - v(c, r)) * tx;
        const float bottom = v(c, r + 1) + (v(c + 1, r + 1) - v(c, r + 1)) * tx;
        return top + (bottom - top) * ty;
    }

private:
    int columns_, rows_;
    std::vector<float> values_;
};

// Grass colour at a world point: the mowing stripe (soft edged), slow patches of lusher and drier grass,
// clumps, and per-pixel grain so large flat areas do not look printed.
Color grassAt(const PitchTextureDef& def, const Vec2& p, int px, int py, float patches) {
    const PitchFrame& f = def.frame;
    const float stripeWidth = f.width() / static_cast<float>(std::max(def.stripes, 1));
    const float s = (p.x - f.minX) / stripeWidth;
    const float intoStripe = (s - std::floor(s)) * stripeWidth * def.pixelsPerUnit;
    const float edge = std::min(intoStripe, stripeWidth * def.pixelsPerUnit - intoStripe);
    const bool odd = (static_cast<long>(std::floor(s)) & 1) != 0;
    // Across a boundary the colour blends half each way, so neighbouring stripes meet without a seam.
    const float blend = 0.5f + 0.5f * std::clamp(edge / kStripeFeather, 0.0f, 1.0f);
    const float stripeAmount = odd ? blend : 1.0f - blend;
    Color c = glm::mix(def.colors.base, def.colors.stripe, stripeAmount);

    const float clumps = valueNoise(p.x * 2.6f, p.y * 2.6f, def.seed + 101u);
    const float grain = latticeValue(px, py, def.seed + 202u);
    const float brightness = 1.0f + 0.07f * patches + 0.03f * clumps + 0.025f * grain;
    // Drier patches drift towards yellow, lusher ones towards blue-green.
    const Vec3 tint = patches > 0.0f ? Vec3{1.0f + 0.05f * patches, 1.0f + 0.02f * patches, 1.0f}
                                     : Vec3{1.0f, 1.0f, 1.0f - 0.06f * patches};
    c = Color{glm::clamp(Vec3(c) * tint * brightness, 0.0f, 1.0f), 1.0f};

    // The ground darkens a little towards the boards, as a stadium's light falls off.
    const Vec2 fromCentre = (p - f.center()) / (Vec2{f.width(), f.height()} * 0.5f);
    const float edgeShade = 1.0f - 0.07f * std::clamp(glm::dot(fromCentre, fromCentre) - 0.35f, 0.0f, 1.0f);
    return scaled(c, edgeShade);
}

} // namespace

TexturePtr makePitchTexture(const PitchTextureDef& def) {
    const PitchFrame& f = def.frame;
    const float ppu = std::clamp(def.pixelsPerUnit, 8.0f, 128.0f);
    const float margin = std::max(def.margin, 0.0f);
    const float left = f.minX - margin;
    const float top = f.maxY + margin;
    const int width = static_cast<int>(std::lround((f.width() + 2.0f * margin) * ppu));
    const int height = static_cast<int>(std::lround((f.height() + 2.0f * margin) * ppu));
    auto texture = Texture::make(def.name, width, height, def.colors.base);

    const std::vector<Marking> markings = def.markings ? markingsFor(f) : std::vector<Marking>{};
    const float feather = kLineFeather / ppu;
    // Most of the pitch is far from every line; a box per marking, sorted out row by row, skips the
    // distance maths there.
    std::vector<Box> bounds;
    for (const Marking& m : markings) bounds.push_back(m.bounds(feather));
    const PatchField patches(def, Vec2{left, top}, ppu, width, height);
    std::vector<std::size_t> rowMarkings;
    for (int py = 0; py < height; ++py) {
        const float y = top - (static_cast<float>(py) + 0.5f) / ppu;
        rowMarkings.clear();
        for (std::size_t i = 0; i < markings.size(); ++i)
            if (y >= bounds[i].minY && y <= bounds[i].maxY) rowMarkings.push_back(i);
        for (int px = 0; px < width; ++px) {
            const Vec2 p{left + (static_cast<float>(px) + 0.5f) / ppu, y};
            Color c = grassAt(def, p, px, py, patches.at(px, py));
            float d = kInf;
            for (const std::size_t i : rowMarkings)
                if (p.x >= bounds[i].minX && p.x <= bounds[i].maxX) d = std::min(d, markings[i].distance(p));
            if (d < feather) {
                // Paint wears unevenly; a faint noise keeps the lines from looking vector-drawn.
                const float wear = 1.0f - 0.12f * std::max(0.0f, valueNoise(p.x * 3.0f, p.y * 3.0f, def.seed + 303u));
                c = over(c, def.colors.line, coverage(d, feather) * wear);
            }
            texture->setPixel(px, py, Color{Vec3(c), 1.0f});
        }
    }
    return texture;
}

TexturePtr makeNetTexture(const NetTextureDef& def) {
    const float ppu = std::clamp(def.pixelsPerUnit, 8.0f, 128.0f);
    const int width = std::max(2, static_cast<int>(std::lround(def.size.x * ppu)));
    const int height = std::max(2, static_cast<int>(std::lround(def.size.y * ppu)));
    // Clear texels carry the cord's colour so filtering does not darken the cords' edges.
    auto texture = Texture::make(def.name, width, height, Color{Vec3(def.cord), 0.0f});
    const float cell = std::max(def.cell, 2.0f / ppu);
    const float cordHalf = 0.018f;
    const float feather = 1.0f / ppu;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vec2 p{(static_cast<float>(px) + 0.5f) / ppu, (static_cast<float>(py) + 0.5f) / ppu};
            // Distance to the nearest cord of a grid turned 45°, as a net's diamonds are.
            const float u = (p.x + p.y) / cell, v = (p.x - p.y) / cell;
            const float du = std::abs(u - std::round(u)) * cell * 0.7071f;
            const float dv = std::abs(v - std::round(v)) * cell * 0.7071f;
            const float dCord = std::min(du, dv) - cordHalf;
            const float dEdge = std::min({p.x, p.y, def.size.x - p.x, def.size.y - p.y}) - 0.05f;
            const float a = std::max(coverage(dCord, feather), coverage(dEdge, feather));
            if (a > 0.0f) texture->setPixel(px, py, Color{Vec3(def.cord), def.cord.a * a});
        }
    }
    return texture;
}

} // namespace kd::art
