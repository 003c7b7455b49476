#include "art/PieceArt.h"

#include "art/ArtMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kd::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Layout of a badge, as fractions of its radius.
constexpr float kFlagRadius = 0.70f;
constexpr float kGrooveOuter = 0.745f;
// The disc mesh paints its side from radius 0.96, so the rim must run clear past it, with the thin dark
// edge beyond.
constexpr float kOuterLine = 0.985f;

// Light from the upper left in texture space (y up), matching the scene's light.
const Vec2 kLight2D = glm::normalize(Vec2{-0.6f, 0.8f});

// Subsamples per axis: enough to smooth the flag's band edges and the circle's rim once the picture is
// drawn at a quarter of its size, as pieces are.
constexpr int kSubsamples = 2;

Color colorAt(const std::vector<Color>& colors, std::size_t i) {
    if (colors.empty()) return colors::kWhite;
    return colors[std::min(i, colors.size() - 1)];
}

// Picks one of `n` bands for t in −1 … 1.
std::size_t band(float t, std::size_t n) {
    const float u = std::clamp((t + 1.0f) * 0.5f, 0.0f, 0.9999f);
    return static_cast<std::size_t>(u * static_cast<float>(n));
}

// The flag at (x, y), both −1 … 1 over the flag's circle, y up.
Color flagAt(const DiscTopDef& def, float x, float y) {
    const std::size_t n = std::clamp<std::size_t>(def.colors.size(), 1, 3);
    switch (def.pattern) {
    case FlagPattern::VerticalBands: return colorAt(def.colors, band(x, n));
    case FlagPattern::HorizontalBands: return colorAt(def.colors, band(-y, n));
    case FlagPattern::DiagonalBands: return colorAt(def.colors, band((x + y) * 0.7071f, n));
    case FlagPattern::Cross: {
        // Offset towards the hoist, as a Nordic cross is.
        const float cx = x + 0.25f;
        const float arm = std::min(std::abs(cx), std::abs(y));
        if (n >= 3 && arm < 0.11f) return colorAt(def.colors, 2);
        if (n >= 2 && arm < 0.24f) return colorAt(def.colors, 1);
        return colorAt(def.colors, 0);
    }
    case FlagPattern::Disc: {
        const float r = std::sqrt(x * x + y * y);
        if (n >= 2 && r < 0.45f) return colorAt(def.colors, 1);
        if (n >= 3 && r < 0.62f) return colorAt(def.colors, 2);
        return colorAt(def.colors, 0);
    }
    }
    return colorAt(def.colors, 0);
}

// One subsample of a badge at (x, y), both −1 … 1 over the whole texture, y up.
Color badgeAt(const DiscTopDef& def, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    if (r > 1.0f) return Color{Vec3(def.rim), 0.0f};
    const Vec2 dir = r > 1e-4f ? Vec2{x, y} / r : Vec2{0.0f};
    const float facing = glm::dot(dir, kLight2D);

    if (r <= kFlagRadius) {
        Color c = flagAt(def, x / kFlagRadius, y / kFlagRadius);
        // A cap is slightly domed: darker towards the groove, a soft gloss towards the light.
        const float shade = 1.0f - 0.20f * std::pow(r / kFlagRadius, 3.0f);
        const Vec2 glossCentre{-0.22f, 0.26f};
        const float gloss = std::max(0.0f, 1.0f - glm::length(Vec2{x, y} - glossCentre) / 0.45f);
        c = scaled(c, shade);
        return Color{glm::mix(Vec3(c), Vec3{1.0f}, 0.22f * gloss * gloss), 1.0f};
    }
    if (r <= kGrooveOuter) {
        // The groove between flag and rim: a dark line, lit a little on the side away from the light.
        return Color{Vec3(scaled(def.rim, 0.35f + 0.12f * -facing)), 1.0f};
    }
    if (r <= kOuterLine) {
        // The rim is rounded: brightest along its middle, lit on the light's side, shaded opposite.
        const float across = (r - kGrooveOuter) / (kOuterLine - kGrooveOuter);
        const float bulge = std::sin(kPi * across);
        const float light = 0.80f + 0.22f * bulge + 0.20f * facing * (0.4f + 0.6f * bulge);
        return Color{glm::clamp(Vec3(def.rim) * light, 0.0f, 1.0f), 1.0f};
    }
    return Color{Vec3(scaled(def.rim, 0.55f)), 1.0f};
}

// Averages kSubsamples² samples of `sample(x, y)` over the pixel, weighting colour by alpha so clear
// samples do not darken an edge.
template <class Sample>
Color supersample(int px, int py, int width, int height, Sample sample, const Color& clearColor) {
    Vec3 rgb{0.0f};
    float alpha = 0.0f;
    for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
            const float fx = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSubsamples) / width;
            const float fy = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSubsamples) / height;
            const Color c = sample(fx, fy);
            rgb += Vec3(c) * c.a;
            alpha += c.a;
        }
    }
    constexpr float kCount = kSubsamples * kSubsamples;
    if (alpha <= 0.0f) return Color{Vec3(clearColor), 0.0f};
    return Color{rgb / alpha, alpha / kCount};
}

// --- the ball --------------------------------------------------------------------------------------

constexpr float kGolden = 1.6180340f;

// The twelve pentagons of a truncated icosahedron sit on an icosahedron's corners, the twenty hexagons
// on its face centres (a dodecahedron's corners). Turned so one pentagon faces the camera (−z).
struct BallLayout {
    std::array<Vec3, 12> pentagons;
    std::array<Vec3, 20> hexagons;
};

BallLayout ballLayout() {
    const float g = kGolden, ig = 1.0f / kGolden;
    const std::array<Vec3, 12> ico{{{0, 1, g},
                                    {0, -1, g},
                                    {0, 1, -g},
                                    {0, -1, -g},
                                    {1, g, 0},
                                    {-1, g, 0},
                                    {1, -g, 0},
                                    {-1, -g, 0},
                                    {g, 0, 1},
                                    {-g, 0, 1},
                                    {g, 0, -1},
                                    {-g, 0, -1}}};
    const std::array<Vec3, 20> dodeca{{{1, 1, 1},    {1, 1, -1},   {1, -1, 1},   {1, -1, -1}, {-1, 1, 1},
                                       {-1, 1, -1},  {-1, -1, 1},  {-1, -1, -1}, {0, ig, g},  {0, -ig, g},
                                       {0, ig, -g},  {0, -ig, -g}, {ig, g, 0},   {-ig, g, 0}, {ig, -g, 0},
                                       {-ig, -g, 0}, {g, 0, ig},   {-g, 0, ig},  {g, 0, -ig}, {-g, 0, -ig}}};
    // Turns the corner (0, 1, g) onto −z.
    const Vec3 from = glm::normalize(Vec3{0.0f, 1.0f, g});
    const Vec3 to{0.0f, 0.0f, -1.0f};
    const Quat turn = glm::angleAxis(std::acos(glm::dot(from, to)), glm::normalize(glm::cross(from, to)));
    BallLayout layout;
    for (std::size_t i = 0; i < ico.size(); ++i) layout.pentagons[i] = turn * glm::normalize(ico[i]);
    for (std::size_t i = 0; i < dodeca.size(); ++i) layout.hexagons[i] = turn * glm::normalize(dodeca[i]);
    return layout;
}

// Angle from a face's centre to the middle of its edge on a truncated icosahedron, radians. Dividing
// the angle to each centre by its face's value turns "nearest centre" into "inside which face".
constexpr float kPentagonReach = 0.2875f; // 16.5°
constexpr float kHexagonReach = 0.3650f;  // 20.9°
constexpr float kFarCosine = 0.69f;       // cos(0.8)
// Seams, in the same normalised units.
constexpr float kSeamWidth = 0.045f;

Color ballAt(const BallTextureDef& def, const BallLayout& layout, float u, float v) {
    const float theta = kPi * v;
    const float phi = 2.0f * kPi * u;
    const Vec3 d{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), -std::cos(theta)};
    float best = 1e9f, second = 1e9f;
    bool bestIsPentagon = false;
    const auto consider = [&](const Vec3& centre, float reach, bool pentagon) {
        const float cosine = glm::dot(d, centre);
        // Faces more than 0.8 rad away can be neither of the two nearest; skipping them spares the acos.
        if (cosine < kFarCosine) return;
        const float reachOut = std::acos(std::min(cosine, 1.0f)) / reach;
        if (reachOut < best) {
            second = best;
            best = reachOut;
            bestIsPentagon = pentagon;
        } else if (reachOut < second) {
            second = reachOut;
        }
    };
    for (const Vec3& c : layout.pentagons) consider(c, kPentagonReach, true);
    for (const Vec3& c : layout.hexagons) consider(c, kHexagonReach, false);
    const Color face = bestIsPentagon ? def.patch : def.panel;
    const float toSeam = (second - best) * 0.5f;
    // Seams between two white panels are the only ones drawn: round a dark patch they would vanish.
    const float seam = coverage(toSeam - kSeamWidth * 0.5f, 0.02f);
    return Color{glm::mix(Vec3(face), Vec3(def.seam), bestIsPentagon ? 0.0f : seam), 1.0f};
}

} // namespace

TexturePtr makeDiscTopTexture(const DiscTopDef& def) {
    const int size = std::clamp(def.size, 32, 1024);
    auto texture = Texture::make(def.name, size, size, Color{Vec3(def.rim), 0.0f});
    const auto sample = [&def](float fx, float fy) { return badgeAt(def, fx * 2.0f - 1.0f, 1.0f - fy * 2.0f); };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) texture->setPixel(px, py, supersample(px, py, size, size, sample, def.rim));
    return texture;
}

TexturePtr makeBallTexture(const BallTextureDef& def) {
    const int width = std::clamp(def.width, 32, 2048);
    const int height = width / 2;
    auto texture = Texture::make(def.name, width, height, def.panel);
    const BallLayout layout = ballLayout();
    const auto sample = [&](float u, float v) { return ballAt(def, layout, u, v); };
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            texture->setPixel(px, py, supersample(px, py, width, height, sample, def.panel));
    return texture;
}

TexturePtr makeShadowTexture(const ShadowTextureDef& def) {
    const int size = std::clamp(def.size, 8, 1024);
    auto texture = Texture::make(def.name, size, size, Color{0.0f, 0.0f, 0.0f, 0.0f});
    const float core = std::clamp(def.core, 0.0f, 0.95f);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / size * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2.0f - 1.0f;
            const float t = std::clamp((std::sqrt(x * x + y * y) - core) / (1.0f - core), 0.0f, 1.0f);
            // A smoothstep falloff squared: a penumbra that thins out softly instead of ending in a ring.
            const float fall = 1.0f - t * t * (3.0f - 2.0f * t);
            texture->setPixel(px, py, Color{0.0f, 0.0f, 0.0f, def.opacity * fall * fall});
        }
    }
    return texture;
}

TexturePtr makeRingTexture(const RingTextureDef& def) {
    const int size = std::clamp(def.size, 8, 1024);
    auto texture = Texture::make(def.name, size, size, Color{1.0f, 1.0f, 1.0f, 0.0f});
    const float half = std::max(def.width * 0.5f, 0.0f);
    const float glow = std::max(def.glow, 1e-3f);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / size * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2.0f - 1.0f;
            const float off = std::abs(std::sqrt(x * x + y * y) - def.radius) - half;
            const float solid = coverage(off, 2.0f / size);
            const float t = std::clamp(off / glow, 0.0f, 1.0f);
            const float halo = 0.45f * (1.0f - t) * (1.0f - t);
            texture->setPixel(px, py, Color{1.0f, 1.0f, 1.0f, std::max(solid, halo)});
        }
    }
    return texture;
}

TexturePtr makeAimArrowTexture(const std::string& name) {
    constexpr int kWidth = 128, kHeight = 32;
    auto texture = Texture::make(name, kWidth, kHeight, Color{1.0f, 1.0f, 1.0f, 0.0f});
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const float u = (static_cast<float>(px) + 0.5f) / kWidth;
            const float v = (static_cast<float>(py) + 0.5f) / kHeight;
            const float alpha = 0.15f + 0.85f * smoothstep(0.0f, 1.0f, u / 0.65f);
            // Brighter along the middle, as if the arrow were a raised ridge.
            const float ridge = 1.0f - 0.18f * std::abs(v - 0.5f) * 2.0f;
            texture->setPixel(px, py, Color{ridge, ridge, ridge, alpha});
        }
    }
    return texture;
}

} // namespace kd::art
