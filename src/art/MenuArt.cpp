/*
 * Paints the front-end pictures from signed distances. Each maker clamps its size and hands
 * `rasterize` a painter, which gets a point p (y up, −1 … 1 over the height) and stacks coloured
 * layers on a `Paint`, later layers over earlier ones. Shapes are combined before they are
 * layered: `std::min` joins two, `std::max(a, -b)` cuts b out of a, and subtracting a number grows
 * an outline. The ball icon differs: it works out a point on a sphere and looks its colour up in a
 * panel texture that must be painted first.
 */
#include "art/MenuArt.h"

#include "art/PieceArt.h"
#include "art/SdfPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kd::art {

namespace {

using namespace sdf;

constexpr float kPi = std::numbers::pi_v<float>;

// --- signed distances (negative inside) ---------------------------------------------------------------

// Part of a ring from angle a0 counter-clockwise to a1 (radians), with round ends.
float arc(Vec2 p, Vec2 c, float r, float w, float a0, float a1) {
    // `w` is half the stroke's thickness, and the round ends have the same radius.
    const Vec2 q = p - c;
    // atan2 gives −π … π and the loop only raises the angle, so `a0` must not lie below −π. With a
    // span of π/2 … 3π/2, a point at −3π/4 becomes 5π/4 and counts as inside.
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2.0f * kPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - w;
    // Beyond the span the nearest part of the stroke is one of its two end points.
    const Vec2 e0 = c + r * Vec2{std::cos(a0), std::sin(a0)};
    const Vec2 e1 = c + r * Vec2{std::cos(a1), std::sin(a1)};
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

// Near enough for strokes and blobs that are not far from round.
float ellipse(Vec2 p, Vec2 c, Vec2 radii) { return (glm::length((p - c) / radii) - 1.0f) * std::min(radii.x, radii.y); }

// Directions of a five-pointed star's corners, outer and inner in turn, the first straight up.
std::array<Vec2, 10> starDirections() {
    std::array<Vec2, 10> d;
    for (std::size_t k = 0; k < d.size(); ++k) {
        // Steps of 36° from 90°, so even k are the outer corners and odd k the inner ones, which
        // `star` relies on.
        const float a = kPi * 0.5f + static_cast<float>(k) * kPi / 5.0f;
        d[k] = Vec2{std::cos(a), std::sin(a)};
    }
    return d;
}
// Worked out once at start-up; `star` then only scales and shifts them, with no sine or cosine per
// point.
const std::array<Vec2, 10> kStarDirections = starDirections();

float star(Vec2 p, Vec2 c, float outer, float inner) {
    // Far outside, the distance to the bounding circle is close enough and spares the polygon.
    const float bound = circle(p, c, outer);
    // Callers may grow the star by less than this 0.1 only, as `starIcon` does with 0.04. A larger
    // offset would bring out the bounding circle instead of the star.
    if (bound > 0.1f) return bound;
    std::array<Vec2, 10> corners;
    for (std::size_t k = 0; k < corners.size(); ++k) corners[k] = c + (k % 2 ? inner : outer) * kStarDirections[k];
    return polygon(p, corners);
}

// Vertical gradient from `top` (y = 1) to `bottom` (y = −1).
Color vertical(Vec2 p, const Color& top, const Color& bottom) {
    return glm::mix(bottom, top, std::clamp((p.y + 1.0f) * 0.5f, 0.0f, 1.0f));
}

const Color kWhite = colors::kWhite;
const Color kGoldLight{1.0f, 0.87f, 0.34f, 1.0f};
const Color kGoldDark{0.90f, 0.58f, 0.10f, 1.0f};
const Color kGoldDeep{0.72f, 0.44f, 0.05f, 1.0f};

// --- icons --------------------------------------------------------------------------------------------

void gear(Vec2 p, Paint& out) {
    // Eight teeth from one box: the point's angle is rounded to the nearest multiple of 45° and
    // the point turned back by it. A point at 100° has turn 90° and lands at 10°, beside the tooth
    // on the +x axis.
    const float sector = 2.0f * kPi / 8.0f;
    const float turn = std::round(std::atan2(p.y, p.x) / sector) * sector;
    const Vec2 q{std::cos(turn) * p.x + std::sin(turn) * p.y, -std::sin(turn) * p.x + std::cos(turn) * p.y};
    const float body = std::min(circle(p, {0, 0}, 0.66f), box(q, {0.74f, 0.0f}, {0.16f, 0.15f}, 0.05f));
    // The hub is cut out rather than painted, so whatever lies behind the icon shows through.
    out.layer(std::max(body, -circle(p, {0, 0}, 0.27f)), kWhite);
}

void coin(Vec2 p, Paint& out) {
    // Of this disc only the band from 0.80 to 0.94 stays visible as the rim; the glint's radius of
    // 0.87 is its middle.
    out.layer(circle(p, {0, 0}, 0.94f), kGoldDeep);
    out.layer(circle(p, {0, 0}, 0.80f), vertical(p, kGoldLight, kGoldDark));
    out.layer(ring(p, {0, 0}, 0.66f, 0.03f), Color{Vec3(kGoldDeep), 0.8f});
    out.layer(star(p, {0, -0.02f}, 0.42f, 0.18f), Color{0.86f, 0.55f, 0.08f, 1.0f});
    // A glint on the rim where the light comes from.
    out.layer(arc(p, {0, 0}, 0.87f, 0.028f, 1.85f, 2.75f), Color{1, 1, 1, 0.75f});
}

void trophy(Vec2 p, Paint& out) {
    const Color gold = vertical(p, kGoldLight, kGoldDark);
    // The handles come before the bowl, which then covers the parts that run under it.
    out.layer(arc(p, {-0.50f, 0.44f}, 0.22f, 0.065f, 0.5f * kPi, 1.5f * kPi), gold);
    out.layer(arc(p, {0.50f, 0.44f}, 0.22f, 0.065f, -0.5f * kPi, 0.5f * kPi), gold);
    // A circle cut flat at y = 0.80, which makes the cup's brim.
    const float bowl = std::max(circle(p, {0, 0.60f}, 0.58f), p.y - 0.80f);
    out.layer(bowl, gold);
    // Taking the maximum with the bowl keeps the highlight's stroke from spilling past the cup.
    out.layer(std::max(segment(p, {-0.32f, 0.70f}, {-0.22f, 0.24f}, 0.05f), bowl), Color{1, 1, 1, 0.45f});
    out.layer(star(p, {0.04f, 0.46f}, 0.17f, 0.075f), kGoldDeep);
    out.layer(box(p, {0, -0.12f}, {0.08f, 0.18f}), gold);
    out.layer(box(p, {0, 0.02f}, {0.17f, 0.05f}, 0.04f), kGoldDark);
    out.layer(box(p, {0, -0.40f}, {0.27f, 0.08f}, 0.03f), kGoldDark);
    out.layer(box(p, {0, -0.62f}, {0.46f, 0.13f}, 0.05f), kGoldDeep);
}

void plus(Vec2 p, Paint& out) {
    out.layer(std::min(segment(p, {-0.56f, 0}, {0.56f, 0}, 0.15f), segment(p, {0, -0.56f}, {0, 0.56f}, 0.15f)), kWhite);
}

void bag(Vec2 p, Paint& out) {
    // The handle's ends rest at y = 0.32, the top edge of the body.
    out.layer(arc(p, {0, 0.32f}, 0.30f, 0.075f, 0.0f, kPi), kWhite);
    const float body = box(p, {0, -0.24f}, {0.66f, 0.56f}, 0.12f);
    // The slit is wider than the body (0.70 against 0.66), so it parts the bag from side to side.
    out.layer(std::max(body, -box(p, {0, 0.14f}, {0.70f, 0.035f})), kWhite);
}

void gift(Vec2 p, Paint& out) {
    const Color red{0.88f, 0.22f, 0.26f, 1.0f};
    const Color redLight{0.97f, 0.34f, 0.36f, 1.0f};
    const Color ribbon = vertical(p, kGoldLight, kGoldDark);
    out.layer(ellipse(p, {-0.26f, 0.55f}, {0.22f, 0.16f}), ribbon);
    out.layer(ellipse(p, {0.26f, 0.55f}, {0.22f, 0.16f}), ribbon);
    out.layer(ellipse(p, {-0.26f, 0.55f}, {0.10f, 0.06f}), Color{0.75f, 0.45f, 0.06f, 1.0f});
    out.layer(ellipse(p, {0.26f, 0.55f}, {0.10f, 0.06f}), Color{0.75f, 0.45f, 0.06f, 1.0f});
    const float body = box(p, {0, -0.36f}, {0.62f, 0.46f}, 0.06f);
    const float lid = box(p, {0, 0.20f}, {0.74f, 0.15f}, 0.06f);
    out.layer(body, red);
    out.layer(lid, redLight);
    // The upright ribbon is longer than the box and is clipped to the union of body and lid.
    out.layer(std::max(box(p, {0, -0.2f}, {0.12f, 0.7f}), std::min(body, lid)), ribbon);
    out.layer(circle(p, {0, 0.44f}, 0.11f), ribbon);
}

void back(Vec2 p, Paint& out) {
    const float d =
        std::min({segment(p, {0.58f, 0}, {-0.52f, 0}, 0.12f), segment(p, {-0.52f, 0}, {-0.06f, 0.46f}, 0.12f),
                  segment(p, {-0.52f, 0}, {-0.06f, -0.46f}, 0.12f)});
    out.layer(d, kWhite);
}

void starIcon(Vec2 p, Paint& out) { out.layer(star(p, {0, -0.06f}, 0.86f, 0.38f) - 0.04f, kWhite); }

void share(Vec2 p, Paint& out) {
    const Vec2 a{0.48f, 0.54f}, b{-0.48f, 0.0f}, c{0.48f, -0.54f};
    const float links = std::min(segment(p, a, b, 0.075f), segment(p, b, c, 0.075f));
    out.layer(std::min({links, circle(p, a, 0.22f), circle(p, b, 0.22f), circle(p, c, 0.22f)}), kWhite);
}

void shield(Vec2 p, Paint& out) {
    const std::array<Vec2, 8> corners{{{0.0f, 0.92f},
                                       {0.74f, 0.64f},
                                       {0.68f, -0.06f},
                                       {0.40f, -0.58f},
                                       {0.0f, -0.92f},
                                       {-0.40f, -0.58f},
                                       {-0.68f, -0.06f},
                                       {-0.74f, 0.64f}}};
    const float tick = std::min(segment(p, {-0.32f, 0.04f}, {-0.08f, -0.24f}, 0.09f),
                                segment(p, {-0.08f, -0.24f}, {0.36f, 0.36f}, 0.09f));
    // The tick is a hole, so it stays readable whatever colour tints the white shield.
    out.layer(std::max(polygon(p, corners) - 0.03f, -tick), kWhite);
}

void speaker(Vec2 p, Paint& out) {
    const std::array<Vec2, 4> cone{{{-0.40f, 0.22f}, {0.02f, 0.56f}, {0.02f, -0.56f}, {-0.40f, -0.22f}}};
    // Box and cone meet at x = −0.40; growing the cone by 0.03 makes them overlap, leaving no gap.
    float d = std::min(box(p, {-0.56f, 0}, {0.16f, 0.22f}, 0.04f), polygon(p, cone) - 0.03f);
    d = std::min({d, arc(p, {0.0f, 0}, 0.40f, 0.07f, -0.8f, 0.8f), arc(p, {0.0f, 0}, 0.70f, 0.07f, -0.85f, 0.85f)});
    out.layer(d, kWhite);
}

void note(Vec2 p, Paint& out) {
    // The beam climbs 0.16 from left to right, and the right head and stem sit 0.16 higher than
    // the left ones. Change these together.
    const std::array<Vec2, 4> beam{{{-0.225f, 0.50f}, {0.745f, 0.66f}, {0.745f, 0.90f}, {-0.225f, 0.74f}}};
    const float d = std::min({ellipse(p, {-0.40f, -0.56f}, {0.25f, 0.19f}), ellipse(p, {0.44f, -0.40f}, {0.25f, 0.19f}),
                              segment(p, {-0.18f, -0.52f}, {-0.18f, 0.62f}, 0.065f),
                              segment(p, {0.68f, -0.36f}, {0.68f, 0.78f}, 0.065f), polygon(p, beam)});
    out.layer(d, kWhite);
}

void vibrate(Vec2 p, Paint& out) {
    float d = std::max(box(p, {0, 0}, {0.30f, 0.56f}, 0.10f), -box(p, {0, 0.03f}, {0.19f, 0.38f}, 0.03f));
    d = std::min(d, circle(p, {0, -0.47f}, 0.045f));
    // The zigzag is written for the right side; multiplying x by −1 mirrors it to the left.
    for (float side : {-1.0f, 1.0f}) {
        const std::array<Vec2, 5> zig{
            {{0.52f, 0.34f}, {0.64f, 0.17f}, {0.52f, 0.0f}, {0.64f, -0.17f}, {0.52f, -0.34f}}};
        for (std::size_t k = 0; k + 1 < zig.size(); ++k)
            d = std::min(d, segment(p, zig[k] * Vec2{side, 1}, zig[k + 1] * Vec2{side, 1}, 0.05f));
    }
    out.layer(d, kWhite);
}

void goal(Vec2 p, Paint& out) {
    const Vec2 half{0.88f, 0.52f};
    out.layer(segment(p, {-0.98f, -0.56f}, {0.98f, -0.56f}, 0.025f), Color{1, 1, 1, 0.55f});
    // The net: thin lines a sixth of the mouth apart, inside the frame.
    const Vec2 cell = glm::abs(glm::fract((p + half) / 0.16f) - Vec2{0.5f}) * 0.16f;
    // `cell` is zero at the middle of each 0.16 cell, so the lines run through the middles: the
    // first upright one is at x = −0.80, 0.08 in from the edge. 0.012 is half a line's thickness.
    const float net = std::max(std::min(cell.x, cell.y) - 0.012f, box(p, {0, 0}, half));
    out.layer(net, Color{1, 1, 1, 0.5f});
    const float frame = std::min({segment(p, {-0.88f, -0.56f}, {-0.88f, 0.52f}, 0.065f),
                                  segment(p, {0.88f, -0.56f}, {0.88f, 0.52f}, 0.065f),
                                  segment(p, {-0.88f, 0.52f}, {0.88f, 0.52f}, 0.065f)});
    out.layer(frame, kWhite);
}

// --- the switch's lettering -----------------------------------------------------------------------------

constexpr float kLetterHalfHeight = 0.36f;
// Half the thickness of a stroke, in units of half the switch's height.
constexpr float kLetterStroke = 0.075f;
// Measured between stroke centre lines. Strokes spill 0.075 to either side, so only 0.02 of it
// shows between O and N; at 0.15 they would touch.
constexpr float kLetterGap = 0.17f;

float glyphWidth(char c) { return c == 'O' ? 0.62f : c == 'N' ? 0.50f : 0.36f; }

// One capital of "ON" and "OFF", its left edge at x = 0 and its middle at y = 0.
float glyph(Vec2 q, char c) {
    const float h = kLetterHalfHeight, w = glyphWidth(c), s = kLetterStroke;
    switch (c) {
    // The absolute value turns the filled ellipse into an outline.
    case 'O': return std::abs(ellipse(q, {w * 0.5f, 0}, {w * 0.5f, h})) - s;
    case 'N':
        return std::min(
            {segment(q, {0, -h}, {0, h}, s), segment(q, {0, h}, {w, -h}, s), segment(q, {w, -h}, {w, h}, s)});
    // Any character other than O and N is drawn as an F, so a new label needs its own cases here
    // and in `glyphWidth`.
    default:
        return std::min({segment(q, {0, -h}, {0, h}, s), segment(q, {0, h}, {w, h}, s),
                         segment(q, {0, 0.02f}, {w * 0.82f, 0.02f}, s)});
    }
}

// A word centred on `centre`.
float word(Vec2 p, const std::string& text, Vec2 centre) {
    // Starts one gap short because the loop adds a gap after the last letter too. "ON" comes to
    // 0.62 + 0.17 + 0.50 = 1.29 and starts 0.645 left of the centre.
    float total = -kLetterGap;
    for (char c : text) total += glyphWidth(c) + kLetterGap;
    float x = centre.x - total * 0.5f;
    // An empty text keeps this huge distance and so draws nothing.
    float d = 1e9f;
    for (char c : text) {
        d = std::min(d, glyph(p - Vec2{x, centre.y}, c));
        x += glyphWidth(c) + kLetterGap;
    }
    return d;
}

// Bilinear, wrapping round in u (the ball's longitude) and clamped in v.
Color sampleWrapped(const Texture& t, float u, float v) {
    // Texel centres lie at half steps. In a texture 384 wide, u = 0 gives x = −0.5, an even blend
    // of columns 383 and 0, which hides the seam.
    const float x = u * static_cast<float>(t.width) - 0.5f;
    const float y = std::clamp(v * static_cast<float>(t.height) - 0.5f, 0.0f, static_cast<float>(t.height - 1));
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        // `%` keeps the sign of a negative column, so the width is added and the remainder taken
        // again: −1 becomes the last column.
        return t.pixel(((px % t.width) + t.width) % t.width, std::clamp(py, 0, t.height - 1));
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

} // namespace

TexturePtr makeMenuIconTexture(MenuIcon icon, int size, const std::string& name) {
    size = std::clamp(size, 16, 512);
    void (*painter)(Vec2, Paint&) = gear;
    switch (icon) {
    case MenuIcon::Gear: painter = gear; break;
    case MenuIcon::Coin: painter = coin; break;
    case MenuIcon::Trophy: painter = trophy; break;
    case MenuIcon::Plus: painter = plus; break;
    case MenuIcon::Bag: painter = bag; break;
    case MenuIcon::Gift: painter = gift; break;
    case MenuIcon::Back: painter = back; break;
    case MenuIcon::Star: painter = starIcon; break;
    case MenuIcon::Share: painter = share; break;
    case MenuIcon::Shield: painter = shield; break;
    case MenuIcon::Speaker: painter = speaker; break;
    case MenuIcon::Note: painter = note; break;
    case MenuIcon::Vibrate: painter = vibrate; break;
    case MenuIcon::Goal: painter = goal; break;
    }
    // The default name holds the enum's number but not the size: a coin is "menuIcon1" at any
    // size, and reordering `MenuIcon` changes the names.
    const std::string textureName = name.empty() ? "menuIcon" + std::to_string(static_cast<int>(icon)) : name;
    return rasterize(textureName, size, size, painter);
}

TexturePtr makeSwitchTexture(const SwitchTextureDef& def) {
    const int height = std::clamp(def.height, 8, 512);
    // `height` is the lower bound here, so it has to be clamped first.
    const int width = std::clamp(def.width, height, 1024);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // One unit in from the pill's end, the centre of its round cap: ±1.33 for 168 × 72 pixels.
    const float knobX = def.on ? aspect - 1.0f : 1.0f - aspect;
    const Color base = def.on ? def.onColor : def.offColor;
    const Color ink = def.on ? colors::kWhite : Color{0.86f, 0.88f, 0.91f, 1.0f};
    const std::string label = def.on ? "ON" : "OFF";
    // The lettering sits in the middle of the part of the pill the knob leaves free.
    const Vec2 labelAt{def.on ? -1.0f : 1.0f, 0.0f};
    return rasterize(def.name, width, height, [&](Vec2 p, Paint& out) {
        const float pill = box(p, {0, 0}, {aspect, 1.0f}, 1.0f);
        out.layer(pill, Color{Vec3(base) * 0.62f, 1.0f});
        // A channel above 0.8 would pass 1 when brightened by 1.25, hence the cap.
        const Color top{glm::min(Vec3(base) * 1.25f, Vec3{1.0f}), 1.0f};
        // Adding 0.09 shrinks the pill, leaving the darker one below as a border.
        out.layer(pill + 0.09f, vertical(p, top, Color{Vec3(base) * 0.9f, 1.0f}));
        out.layer(word(p, label, labelAt), ink);
        // The knob's shadow, shifted right and down, goes on before the knob so that only its edge
        // shows.
        out.layer(circle(p, {knobX + 0.04f, -0.08f}, 0.80f), Color{0, 0, 0, 0.28f});
        out.layer(circle(p, {knobX, 0.0f}, 0.78f), vertical(p, colors::kWhite, Color{0.84f, 0.86f, 0.89f, 1.0f}));
    });
}

TexturePtr makeBallIconPanels() { return makeBallTexture({.name = "ballIconPanels", .width = 384}); }

TexturePtr makeBallIconTexture(int size, const std::string& name, const Texture& panels) {
    size = std::clamp(size, 16, 512);
    // The panels may stand for their maker yet; their size is known once they are painted.
    panels.paint();
    // The viewer is on the −z side, so the light's z is negative too.
    const Vec3 light = glm::normalize(Vec3{-0.5f, 0.6f, -0.62f});
    return rasterize(name, size, size, [&](Vec2 p, Paint& out) {
        const float r2 = glm::dot(p, p);
        // Returning without a layer leaves the point clear.
        if (r2 > 0.94f * 0.94f) return;
        // The sphere point under p, as the ball's mesh maps its picture: v from the pole facing the
        // viewer, u round the axis.
        const Vec2 q = p / 0.94f;
        // Rounding at the very rim can push the value just below zero, which the square root must
        // not see.
        const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
        const Vec3 normal{q.x, q.y, -z};
        float u = std::atan2(q.y, q.x) / (2.0f * kPi);
        // atan2 yields −0.5 … 0.5 turns; the lower half moves to 0.5 … 1 to match the longitude
        // `makeBallTexture` paints by.
        if (u < 0.0f) u += 1.0f;
        // v runs from 0 at the icon's centre to 0.5 at its rim, so only the upper half of the
        // panel texture is used.
        const float v = std::acos(std::clamp(z, -1.0f, 1.0f)) / kPi;
        const Color face = sampleWrapped(panels, u, v);
        const float lit = std::max(0.0f, glm::dot(normal, light));
        // The high power keeps the highlight small: at `lit` = 0.9 it adds only about 0.02,
        // against 0.45 at full light.
        const float shine = std::pow(lit, 28.0f) * 0.45f;
        Vec3 c = Vec3(face) * (0.42f + 0.62f * lit) + Vec3{shine};
        // A dark edge so the white ball stands out on a light bar.
        c = glm::mix(c, Vec3{0.12f, 0.13f, 0.15f}, std::clamp((std::sqrt(r2) / 0.94f - 0.93f) / 0.07f, 0.0f, 1.0f));
        // The circle test is already done, so a distance well inside fills the point. The cap is
        // needed since full light and shine add up to more than 1.
        out.layer(-1.0f, Color{glm::min(c, Vec3{1.0f}), 1.0f});
    });
}

} // namespace kd::art
