#include "art/TeamFlags.h"

#include "art/ArtMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kd::art {

namespace {

using Kind = FlagMark::Kind;
using Dir = FlagField::Direction;

constexpr float kPi = std::numbers::pi_v<float>;

// The shades most flags share; a flag with its own shade writes it in place.
constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1.0f};
constexpr Color kBlack{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Color kRed{0.81f, 0.07f, 0.15f, 1.0f};
constexpr Color kYellow{0.99f, 0.82f, 0.09f, 1.0f};
constexpr Color kNavy{0.0f, 0.14f, 0.40f, 1.0f};

FlagField horizontal(std::vector<Color> colors, std::vector<float> weights = {}) {
    return FlagField{Dir::Horizontal, std::move(colors), std::move(weights)};
}
FlagField vertical(std::vector<Color> colors, std::vector<float> weights = {}) {
    return FlagField{Dir::Vertical, std::move(colors), std::move(weights)};
}
FlagField plain(Color c) { return FlagField{Dir::Horizontal, {c}, {}}; }

// `n` stripes alternating between two colours, starting with `first`.
FlagField stripes(int n, Color first, Color second) {
    std::vector<Color> colors;
    for (int i = 0; i < n; ++i) colors.push_back(i % 2 == 0 ? first : second);
    return horizontal(std::move(colors));
}

// The four trigrams round a taegeuk, three bars each, across the diagonals of a 3 : 2 flag.
std::vector<FlagMark> trigrams() {
    constexpr float kAspect = 1.5f;
    constexpr float kReach = 0.39f; // centre to trigram centre, flag heights
    const float diagonal = std::atan2(1.0f, kAspect);
    std::vector<FlagMark> bars;
    for (int corner = 0; corner < 4; ++corner) {
        // Corners in turn: upper fly, upper hoist, lower hoist, lower fly (y up, angle counter-clockwise).
        const float a = (corner % 2 == 0 ? diagonal : kPi - diagonal) * (corner < 2 ? 1.0f : -1.0f);
        const Vec2 dir{std::cos(a), std::sin(a)};
        for (int bar = -1; bar <= 1; ++bar) {
            const Vec2 c = dir * (kReach + 0.0625f * static_cast<float>(bar));
            bars.push_back(FlagMark{.kind = Kind::Bar,
                                    .color = kBlack,
                                    .at = {0.5f + c.x / kAspect, 0.5f - c.y},
                                    .size = 0.125f,
                                    .width = 0.042f,
                                    .angle = glm::degrees(a) + 90.0f});
        }
    }
    return bars;
}

std::vector<FlagMark> korea() {
    std::vector<FlagMark> marks{FlagMark{.kind = Kind::YinYang,
                                         .color = {0.80f, 0.05f, 0.20f, 1.0f},
                                         .size = 0.25f,
                                         .angle = 33.7f,
                                         .second = {0.0f, 0.20f, 0.55f, 1.0f}}};
    for (const FlagMark& bar : trigrams()) marks.push_back(bar);
    return marks;
}

// Team-id order fixes every flag list of the game: never reorder, only append.
const std::vector<TeamInfo> kTeams{
    {"Brazil",
     plain({0.0f, 0.61f, 0.23f, 1.0f}),
     {{.kind = Kind::Diamond, .color = {1.0f, 0.86f, 0.0f, 1.0f}, .box = {0.085f, 0.12f, 0.915f, 0.88f}},
      {.kind = Kind::Disc, .color = {0.0f, 0.15f, 0.46f, 1.0f}, .size = 0.25f}},
     {1.0f, 0.86f, 0.0f, 1.0f}},
    {"Argentina",
     horizontal({{0.45f, 0.70f, 0.90f, 1.0f}, kWhite, {0.45f, 0.70f, 0.90f, 1.0f}}),
     {{.kind = Kind::Sun, .color = {0.98f, 0.73f, 0.0f, 1.0f}, .size = 0.15f, .count = 16}},
     {0.45f, 0.70f, 0.90f, 1.0f}},
    {"Germany", horizontal({kBlack, {0.87f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.81f, 0.0f, 1.0f}}), {}, kBlack},
    {"France",
     vertical({{0.0f, 0.14f, 0.58f, 1.0f}, kWhite, {0.94f, 0.25f, 0.21f, 1.0f}}),
     {},
     {0.0f, 0.14f, 0.58f, 1.0f}},
    {"Italy",
     vertical({{0.0f, 0.57f, 0.27f, 1.0f}, kWhite, {0.81f, 0.17f, 0.20f, 1.0f}}),
     {},
     {0.0f, 0.36f, 0.75f, 1.0f}},
    {"Spain",
     horizontal({{0.67f, 0.08f, 0.11f, 1.0f}, {0.95f, 0.77f, 0.0f, 1.0f}, {0.67f, 0.08f, 0.11f, 1.0f}},
                {1.0f, 2.0f, 1.0f}),
     {},
     {0.67f, 0.08f, 0.11f, 1.0f}},
    {"England", plain(kWhite), {{.kind = Kind::Cross, .color = {0.80f, 0.06f, 0.18f, 1.0f}, .width = 0.2f}}, kWhite},
    {"Netherlands",
     horizontal({{0.68f, 0.11f, 0.16f, 1.0f}, kWhite, {0.13f, 0.28f, 0.55f, 1.0f}}),
     {},
     {1.0f, 0.45f, 0.0f, 1.0f}},
    {"Portugal",
     vertical({{0.0f, 0.40f, 0.0f, 1.0f}, {0.85f, 0.05f, 0.10f, 1.0f}}, {2.0f, 3.0f}),
     {{.kind = Kind::Disc, .color = {1.0f, 0.84f, 0.0f, 1.0f}, .at = {0.4f, 0.5f}, .size = 0.22f},
      {.kind = Kind::Disc, .color = {0.85f, 0.05f, 0.10f, 1.0f}, .at = {0.4f, 0.5f}, .size = 0.13f},
      {.kind = Kind::Disc, .color = kWhite, .at = {0.4f, 0.5f}, .size = 0.07f}},
     {0.85f, 0.05f, 0.10f, 1.0f}},
    {"Belgium",
     vertical({kBlack, {0.99f, 0.85f, 0.10f, 1.0f}, {0.93f, 0.20f, 0.25f, 1.0f}}),
     {},
     {0.93f, 0.20f, 0.25f, 1.0f}},
    {"Japan",
     plain(kWhite),
     {{.kind = Kind::Disc, .color = {0.74f, 0.0f, 0.18f, 1.0f}, .size = 0.3f}},
     {0.0f, 0.20f, 0.55f, 1.0f}},
    {"South Korea", plain(kWhite), korea(), {0.80f, 0.05f, 0.20f, 1.0f}},
    {"Sweden",
     plain({0.0f, 0.42f, 0.66f, 1.0f}),
     {{.kind = Kind::Cross, .color = {1.0f, 0.80f, 0.0f, 1.0f}, .at = {0.375f, 0.5f}, .width = 0.2f}},
     {1.0f, 0.80f, 0.0f, 1.0f}},
    {"Denmark",
     plain({0.78f, 0.06f, 0.18f, 1.0f}),
     {{.kind = Kind::Cross, .color = kWhite, .at = {0.378f, 0.5f}, .width = 0.143f}},
     {0.78f, 0.06f, 0.18f, 1.0f}},
    {"Norway",
     plain({0.73f, 0.05f, 0.18f, 1.0f}),
     {{.kind = Kind::Cross, .color = kWhite, .at = {0.364f, 0.5f}, .width = 0.25f},
      {.kind = Kind::Cross, .color = {0.0f, 0.13f, 0.36f, 1.0f}, .at = {0.364f, 0.5f}, .width = 0.125f}},
     {0.0f, 0.13f, 0.36f, 1.0f}},
    {"Iceland",
     plain({0.01f, 0.32f, 0.61f, 1.0f}),
     {{.kind = Kind::Cross, .color = kWhite, .at = {0.36f, 0.5f}, .width = 0.25f},
      {.kind = Kind::Cross, .color = {0.86f, 0.12f, 0.15f, 1.0f}, .at = {0.36f, 0.5f}, .width = 0.125f}},
     {0.01f, 0.32f, 0.61f, 1.0f}},
    {"Switzerland",
     plain({0.85f, 0.0f, 0.0f, 1.0f}),
     {{.kind = Kind::Plus, .color = kWhite, .size = 0.3125f, .width = 0.1875f}},
     {0.85f, 0.0f, 0.0f, 1.0f}},
    {"Turkey",
     plain({0.89f, 0.04f, 0.09f, 1.0f}),
     {{.kind = Kind::Crescent, .color = kWhite, .at = {0.36f, 0.5f}, .size = 0.25f, .width = 0.0625f},
      {.kind = Kind::Star, .color = kWhite, .at = {0.56f, 0.5f}, .size = 0.125f, .angle = 90.0f}},
     {0.89f, 0.04f, 0.09f, 1.0f}},
    {"United States",
     stripes(13, {0.70f, 0.13f, 0.20f, 1.0f}, kWhite),
     {{.kind = Kind::Rect, .color = {0.24f, 0.23f, 0.43f, 1.0f}, .box = {0.0f, 0.0f, 0.4f, 7.0f / 13.0f}},
      {.kind = Kind::DotGrid,
       .color = kWhite,
       .size = 0.022f,
       .box = {0.0f, 0.0f, 0.4f, 7.0f / 13.0f},
       .count = 6,
       .rows = 5}},
     {0.24f, 0.23f, 0.43f, 1.0f}},
    {"Chile",
     horizontal({kWhite, {0.84f, 0.16f, 0.18f, 1.0f}}),
     {{.kind = Kind::Rect, .color = {0.0f, 0.22f, 0.65f, 1.0f}, .box = {0.0f, 0.0f, 1.0f / 3.0f, 0.5f}},
      {.kind = Kind::Star, .color = kWhite, .at = {1.0f / 6.0f, 0.25f}, .size = 0.125f}},
     {0.84f, 0.16f, 0.18f, 1.0f}},
    {"Czech Republic",
     horizontal({kWhite, {0.84f, 0.08f, 0.16f, 1.0f}}),
     {{.kind = Kind::HoistTriangle, .color = {0.07f, 0.27f, 0.49f, 1.0f}}},
     {0.84f, 0.08f, 0.16f, 1.0f}},
    {"Jamaica",
     plain({0.0f, 0.61f, 0.23f, 1.0f}),
     {{.kind = Kind::HoistTriangle, .color = kBlack},
      {.kind = Kind::FlyTriangle, .color = kBlack},
      {.kind = Kind::Saltire, .color = {1.0f, 0.72f, 0.0f, 1.0f}, .width = 0.14f}},
     {1.0f, 0.72f, 0.0f, 1.0f}},
    {"Scotland", plain({0.0f, 0.37f, 0.72f, 1.0f}), {{.kind = Kind::Saltire, .color = kWhite, .width = 0.2f}}, kNavy},
    {"Nigeria",
     vertical({{0.0f, 0.53f, 0.32f, 1.0f}, kWhite, {0.0f, 0.53f, 0.32f, 1.0f}}),
     {},
     {0.0f, 0.53f, 0.32f, 1.0f}},
    {"Ghana",
     horizontal({kRed, kYellow, {0.0f, 0.42f, 0.25f, 1.0f}}),
     {{.kind = Kind::Star, .color = kBlack, .size = 0.17f}},
     kYellow},
    {"Colombia", horizontal({kYellow, {0.0f, 0.22f, 0.58f, 1.0f}, kRed}, {2.0f, 1.0f, 1.0f}), {}, kYellow},
    {"Greece",
     stripes(9, {0.05f, 0.37f, 0.69f, 1.0f}, kWhite),
     {{.kind = Kind::Rect, .color = {0.05f, 0.37f, 0.69f, 1.0f}, .box = {0.0f, 0.0f, 0.3704f, 5.0f / 9.0f}},
      {.kind = Kind::Cross,
       .color = kWhite,
       .at = {0.1852f, 0.2778f},
       .width = 1.0f / 9.0f,
       .box = {0.0f, 0.0f, 0.3704f, 5.0f / 9.0f}}},
     {0.05f, 0.37f, 0.69f, 1.0f}},
    {"Vietnam",
     plain({0.85f, 0.15f, 0.12f, 1.0f}),
     {{.kind = Kind::Star, .color = {1.0f, 0.87f, 0.0f, 1.0f}, .size = 0.3f}},
     {1.0f, 0.87f, 0.0f, 1.0f}},
    {"Bangladesh",
     plain({0.0f, 0.42f, 0.31f, 1.0f}),
     {{.kind = Kind::Disc, .color = {0.96f, 0.16f, 0.25f, 1.0f}, .at = {0.45f, 0.5f}, .size = 0.2f}},
     {0.0f, 0.42f, 0.31f, 1.0f}},
    {"Panama",
     plain(kWhite),
     {{.kind = Kind::Rect, .color = {0.85f, 0.07f, 0.12f, 1.0f}, .box = {0.5f, 0.0f, 1.0f, 0.5f}},
      {.kind = Kind::Rect, .color = {0.0f, 0.32f, 0.58f, 1.0f}, .box = {0.0f, 0.5f, 0.5f, 1.0f}},
      {.kind = Kind::Star, .color = {0.0f, 0.32f, 0.58f, 1.0f}, .at = {0.25f, 0.25f}, .size = 0.14f},
      {.kind = Kind::Star, .color = {0.85f, 0.07f, 0.12f, 1.0f}, .at = {0.75f, 0.75f}, .size = 0.14f}},
     {0.85f, 0.07f, 0.12f, 1.0f}},
    {"Cameroon",
     vertical({{0.0f, 0.48f, 0.37f, 1.0f}, kRed, kYellow}),
     {{.kind = Kind::Star, .color = kYellow, .size = 0.14f}},
     {0.0f, 0.48f, 0.37f, 1.0f}},
    {"DR Congo",
     plain({0.0f, 0.50f, 1.0f, 1.0f}),
     {{.kind = Kind::RisingBand, .color = kYellow, .width = 0.30f},
      {.kind = Kind::RisingBand, .color = kRed, .width = 0.20f},
      {.kind = Kind::Star, .color = kYellow, .at = {0.15f, 0.22f}, .size = 0.13f}},
     {0.0f, 0.50f, 1.0f, 1.0f}},
};

// --- one sample of a flag ---------------------------------------------------------------------------

Color fieldAt(const FlagField& field, float u, float v) {
    if (field.colors.empty()) return kWhite;
    const float t = std::clamp(field.direction == Dir::Horizontal ? v : u, 0.0f, 1.0f);
    const std::size_t n = field.colors.size();
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) total += i < field.weights.size() ? field.weights[i] : 1.0f;
    float edge = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        edge += (i < field.weights.size() ? field.weights[i] : 1.0f) / total;
        if (t < edge) return field.colors[i];
    }
    return field.colors[n - 1];
}

float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    if (len <= 1e-6f) return glm::length(p - a);
    return std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}

// `p` turned by −degrees about the origin, so a shape turned by `degrees` can be tested unturned.
Vec2 unturn(Vec2 p, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// A five-pointed star with its first point along +y; `p` relative to its centre, y up.
bool insideStar(Vec2 p, float radius) {
    const float rho = glm::length(p);
    if (rho >= radius) return false;
    constexpr float kInner = 0.382f; // inner over outer radius of a regular pentagram
    if (rho <= radius * kInner * 0.81f) return true;
    constexpr float kSector = 2.0f * kPi / 5.0f;
    float a = std::atan2(p.x, p.y); // from +y
    a = std::abs(a - kSector * std::round(a / kSector));
    const Vec2 q{rho * std::sin(a), rho * std::cos(a)}; // folded into the half sector, tip along +y
    const Vec2 tip{0.0f, radius};
    const Vec2 notch{radius * kInner * std::sin(kSector * 0.5f), radius * kInner * std::cos(kSector * 0.5f)};
    // Inside when on the same side of the tip–notch edge as the centre.
    const Vec2 e = notch - tip;
    const float side = e.x * (q.y - tip.y) - e.y * (q.x - tip.x);
    const float centreSide = e.x * (0.0f - tip.y) - e.y * (0.0f - tip.x);
    return side * centreSide > 0.0f;
}

// The lower edges belong to the box and the upper ones do not, so boxes that meet do not overlap.
bool insideBox(const Box& box, float u, float v) {
    return u >= box.minX && u < box.maxX && v >= box.minY && v < box.maxY;
}

// Whether (u, v) lies in `m`; `p` is the same point in flag heights (x from the hoist, y down).
bool insideMark(const FlagMark& m, float u, float v, Vec2 p, float aspect) {
    const Vec2 c{m.at.x * aspect, m.at.y};
    const Vec2 d = p - c;
    const Vec2 up{d.x, -d.y}; // y up, for turned shapes
    const float half = m.width * 0.5f;
    switch (m.kind) {
    case Kind::Rect: return insideBox(m.box, u, v);
    case Kind::Cross: return insideBox(m.box, u, v) && (std::abs(d.x) < half || std::abs(d.y) < half);
    case Kind::Plus:
        return (std::abs(d.x) < half && std::abs(d.y) < m.size) || (std::abs(d.y) < half && std::abs(d.x) < m.size);
    case Kind::Saltire: {
        if (!insideBox(m.box, u, v)) return false;
        const Vec2 a{m.box.minX * aspect, m.box.minY}, b{m.box.maxX * aspect, m.box.maxY};
        return distanceToLine(p, a, b) < half || distanceToLine(p, {a.x, b.y}, {b.x, a.y}) < half;
    }
    case Kind::Disc: return glm::dot(d, d) < m.size * m.size;
    case Kind::Star: return glm::dot(d, d) < m.size * m.size && insideStar(unturn(up, m.angle), m.size);
    case Kind::Crescent: {
        const Vec2 bite = d - Vec2{m.width, 0.0f};
        const float inner = m.size * 0.8f;
        return glm::dot(d, d) < m.size * m.size && glm::dot(bite, bite) >= inner * inner;
    }
    case Kind::Sun: {
        const float rho = glm::length(d);
        const float core = m.size * 0.6f;
        if (rho < core) return true;
        if (rho >= m.size) return false;
        const float turns = (std::atan2(d.y, d.x) / (2.0f * kPi) + 0.5f) * static_cast<float>(std::max(m.count, 1));
        const float across = std::abs(turns - std::floor(turns) - 0.5f); // 0 on a ray's axis, 0.5 between
        return across < 0.4f * (1.0f - (rho - core) / (m.size - core));
    }
    case Kind::YinYang: {
        // Whether the point takes `color` rather than `second`; the caller tests the disc itself.
        const Vec2 q = unturn(up, m.angle);
        const float r2 = m.size * m.size * 0.25f;
        const Vec2 left = q + Vec2{m.size * 0.5f, 0.0f}, right = q - Vec2{m.size * 0.5f, 0.0f};
        if (glm::dot(left, left) < r2) return true;
        if (glm::dot(right, right) < r2) return false;
        return q.y > 0.0f;
    }
    case Kind::Bar: {
        // Most samples are far from a bar: rule them out before paying for the turn.
        const float reach = m.size + half;
        if (glm::dot(d, d) >= reach * reach) return false;
        const Vec2 q = unturn(up, m.angle);
        return std::abs(q.x) < m.size && std::abs(q.y) < half;
    }
    case Kind::Diamond: {
        const float hu = (m.box.maxX - m.box.minX) * 0.5f, hv = (m.box.maxY - m.box.minY) * 0.5f;
        if (hu <= 0.0f || hv <= 0.0f) return false;
        const float cu = m.box.minX + hu, cv = m.box.minY + hv;
        return std::abs(u - cu) / hu + std::abs(v - cv) / hv < 1.0f;
    }
    case Kind::HoistTriangle:
    case Kind::FlyTriangle: {
        const float s = m.kind == Kind::HoistTriangle ? u : 1.0f - u;
        const float tip = m.kind == Kind::HoistTriangle ? m.at.x : 1.0f - m.at.x;
        const float tv = std::clamp(m.at.y, 1e-3f, 1.0f - 1e-3f);
        const float reach = v < tv ? tip * v / tv : tip * (1.0f - v) / (1.0f - tv);
        return s < reach;
    }
    case Kind::RisingBand: return distanceToLine(p, {0.0f, 1.0f}, {aspect, 0.0f}) < half;
    case Kind::DotGrid: {
        if (!insideBox(m.box, u, v) || m.count < 1 || m.rows < 1) return false;
        const float cellU = (m.box.maxX - m.box.minX) / static_cast<float>(m.count);
        const float cellV = (m.box.maxY - m.box.minY) / static_cast<float>(m.rows);
        const float cu = m.box.minX + (std::floor((u - m.box.minX) / cellU) + 0.5f) * cellU;
        const float cv = m.box.minY + (std::floor((v - m.box.minY) / cellV) + 0.5f) * cellV;
        const Vec2 dot = p - Vec2{cu * aspect, cv};
        return glm::dot(dot, dot) < m.size * m.size;
    }
    }
    return false;
}

// The flag over a grid of `width` × `height` pixels whose centres sit at origin + (i + ½) × step in
// flag coordinates. One sample per pixel centre finds the flat areas; a pixel whose centre differs from
// a neighbour's has an edge running through it and is averaged over 4 × 4 samples instead.
template <class Sample> std::vector<Color> flagPixels(int width, int height, Vec2 origin, Vec2 step, Sample sample) {
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    const auto centreX = [&](int px) { return origin.x + (static_cast<float>(px) + 0.5f) * step.x; };
    const auto centreY = [&](int py) { return origin.y + (static_cast<float>(py) + 0.5f) * step.y; };
    std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) pixels[at(px, py)] = sample(centreX(px), centreY(py));
    std::vector<std::uint8_t> edge(pixels.size(), 0);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Color& c = pixels[at(px, py)];
            const int left = std::max(px - 1, 0), right = std::min(px + 1, width - 1);
            const int up = std::max(py - 1, 0), down = std::min(py + 1, height - 1);
            edge[at(px, py)] = c != pixels[at(left, py)] || c != pixels[at(right, py)] || c != pixels[at(px, up)] ||
                               c != pixels[at(px, down)];
        }
    }
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            if (!edge[at(px, py)]) continue;
            Color sum{0.0f};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    sum += sample(centreX(px) + (static_cast<float>(sx) - 1.5f) * 0.25f * step.x,
                                  centreY(py) + (static_cast<float>(sy) - 1.5f) * 0.25f * step.y);
            pixels[at(px, py)] = sum / 16.0f;
        }
    }
    return pixels;
}

// Texture::setPixel rounds through libm, which is most of the cost of a flag; every channel here is
// already within 0 … 1, so a plain round-half-up writes the same bytes faster.
void putPixel(Texture& texture, int x, int y, const Color& c) {
    const auto at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width) + static_cast<std::size_t>(x)) * 4;
    for (int i = 0; i < 4; ++i)
        texture.rgba[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// --- the disc top -----------------------------------------------------------------------------------

// Layout of a disc top, as fractions of its radius.
constexpr float kFlagRadius = 0.78f;
constexpr float kGrooveOuter = 0.81f;
constexpr float kRimOuter = 0.92f;
// Light from the upper left (y up), as the scene lights the pieces.
const Vec2 kLight = glm::normalize(Vec2{-0.6f, 0.8f});
constexpr Color kRimSilver{0.93f, 0.94f, 0.96f, 1.0f};

// The flag part of the badge at (x, y), both −1 … 1, y up: domed, lit from the upper left, and
// shadowed just inside the raised rim on the side the light comes from.
Color shadeFlag(Color flag, float x, float y, float r, float facing) {
    const float edge = r / kFlagRadius;
    float shade = 1.0f - 0.16f * edge * edge * edge + 0.05f * facing * edge;
    const float lip = smoothstep(0.0f, 1.0f, (edge - 0.86f) / 0.14f);
    shade -= lip * (0.10f + 0.16f * std::max(facing, 0.0f));
    const float gloss = std::max(0.0f, 1.0f - glm::length(Vec2{x, y} - Vec2{-0.26f, 0.30f}) / 0.5f);
    const Vec3 lit = glm::clamp(Vec3(flag) * shade, 0.0f, 1.0f);
    return Color{glm::mix(lit, Vec3{1.0f}, 0.20f * gloss * gloss), 1.0f};
}

// The ring round the flag: a dark groove, then a rounded bright rim with a glint on the light's side.
Color rimAt(const TeamInfo& team, float r, float facing) {
    const Vec3 silver = glm::mix(Vec3(kRimSilver), Vec3(team.trim), 0.12f);
    const float across = std::clamp((r - kGrooveOuter) / (kRimOuter - kGrooveOuter), 0.0f, 1.0f);
    const float bulge = std::sin(kPi * across);
    const float light = 0.74f + 0.20f * bulge + 0.22f * facing * (0.4f + 0.6f * bulge);
    const float f2 = std::max(facing, 0.0f) * std::max(facing, 0.0f);
    const float glint = 0.35f * bulge * f2 * f2 * f2;
    return Color{glm::clamp(silver * light + Vec3{glint}, 0.0f, 1.0f), 1.0f};
}

Color trimAt(const TeamInfo& team, float r, float facing, float pixel) {
    const float outerLine = coverage(0.975f - r, pixel);
    const Vec3 c = Vec3(team.trim) * (0.86f + 0.14f * facing);
    return Color{glm::mix(c * 0.62f, c, outerLine), 1.0f};
}

} // namespace

const std::vector<TeamInfo>& teamList() { return kTeams; }

int teamCount() { return static_cast<int>(kTeams.size()); }

const TeamInfo& teamInfo(int teamId) {
    if (teamId < 0 || teamId >= teamCount()) teamId = 0;
    return kTeams[static_cast<std::size_t>(teamId)];
}

Color flagColorAt(const TeamInfo& team, float u, float v, float aspect) {
    const Vec2 p{u * aspect, v};
    Color c = fieldAt(team.field, u, v);
    for (const FlagMark& m : team.marks) {
        if (m.kind == Kind::YinYang) {
            // The only two-coloured mark: inside its disc it paints one colour or the other.
            const Vec2 d = p - Vec2{m.at.x * aspect, m.at.y};
            if (glm::dot(d, d) < m.size * m.size) c = insideMark(m, u, v, p, aspect) ? m.color : m.second;
        } else if (insideMark(m, u, v, p, aspect)) {
            c = m.color;
        }
    }
    return c;
}

TexturePtr makeFlagTexture(int teamId, int width, int height) {
    const TeamInfo& team = teamInfo(teamId);
    width = std::clamp(width, 4, 2048);
    height = std::clamp(height, 4, 2048);
    auto texture = Texture::make(team.name, width, height, kWhite);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Vec2 step{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
    const auto sample = [&team, aspect](float u, float v) { return flagColorAt(team, u, v, aspect); };
    const std::vector<Color> pixels = flagPixels(width, height, Vec2{0.0f}, step, sample);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            Color c =
                pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)];
            // A faint darker border keeps a white flag apart from a white panel behind it.
            const bool border = px == 0 || py == 0 || px == width - 1 || py == height - 1;
            if (border) c = scaled(c, 0.82f);
            putPixel(*texture, px, py, Color{Vec3(c), 1.0f});
        }
    }
    return texture;
}

SpritePtr makeFlagSprite(int teamId) {
    auto texture = makeFlagTexture(teamId, 96, 64);
    return std::make_shared<const Sprite>(Sprite{texture->name, texture, Vec4{0.0f, 0.0f, 1.0f, 1.0f}});
}

TexturePtr makeUnitTexture(int teamId, int size, std::optional<Color> trim) {
    TeamInfo team = teamInfo(teamId);
    if (trim) team.trim = *trim;
    size = std::clamp(size, 16, 1024);
    auto texture = Texture::make(team.name, size, size, Color{Vec3(team.trim), 0.0f});
    const float pixel = 2.0f / static_cast<float>(size);
    // The square flag, squeezed from its usual width, spans the flag circle's bounding square; round
    // marks keep their shape because the flag is drawn at aspect 1.
    const float flagStep = pixel / (2.0f * kFlagRadius);
    const float flagOrigin = 0.5f - 1.0f / (2.0f * kFlagRadius);
    const Color groove{Vec3(team.trim) * 0.18f + Vec3{0.04f}, 1.0f};
    const auto sample = [&team](float u, float v) {
        return flagColorAt(team, std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f), 1.0f);
    };
    // The flag is sampled only over the pixels of its circle's bounding square.
    const int lo = std::max(0, static_cast<int>(std::floor((1.0f - kFlagRadius) / pixel)) - 2);
    const int span = size - 2 * lo;
    const std::vector<Color> flagColors =
        flagPixels(span, span, Vec2{flagOrigin + static_cast<float>(lo) * flagStep}, Vec2{flagStep}, sample);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) * pixel - 1.0f;
            const float y = 1.0f - (static_cast<float>(py) + 0.5f) * pixel;
            const float r = std::sqrt(x * x + y * y);
            const float alpha = coverage(r - (1.0f - pixel * 0.5f), pixel);
            if (alpha <= 0.0f) continue;
            const float facing = r > 1e-4f ? glm::dot(Vec2{x, y} / r, kLight) : 0.0f;
            // Each ring is worked out only where it shows, the flag over the groove over the rim over the trim.
            Color c = groove;
            if (r > kGrooveOuter - pixel) {
                c = rimAt(team, r, facing);
                if (r > kRimOuter - pixel)
                    c = glm::mix(trimAt(team, r, facing, pixel), c, coverage(r - kRimOuter, pixel));
                c = glm::mix(c, groove, coverage(r - kGrooveOuter, pixel));
            }
            if (r < kFlagRadius + pixel) {
                const auto at = static_cast<std::size_t>(py - lo) * static_cast<std::size_t>(span) +
                                static_cast<std::size_t>(px - lo);
                const Color flag = shadeFlag(flagColors[at], x, y, r, facing);
                c = glm::mix(c, flag, coverage(r - kFlagRadius, pixel));
            }
            putPixel(*texture, px, py, Color{Vec3(c), alpha});
        }
    }
    return texture;
}

std::vector<SpritePtr> makeAllFlagSprites() {
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < teamCount(); ++i) sprites.push_back(makeFlagSprite(i));
    return sprites;
}

std::vector<TexturePtr> makeAllUnitTextures(int size) {
    std::vector<TexturePtr> textures;
    for (int i = 0; i < teamCount(); ++i) textures.push_back(makeUnitTexture(i, size));
    return textures;
}

} // namespace kd::art
