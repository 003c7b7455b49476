#include "art/GroundArt.h"

#include "art/ArtMath.h"
#include "art/SdfPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kd::art {

namespace {

constexpr float kPi = 3.14159265f;

// The goals and boards as the match screen builds them, for the preview picture.
constexpr float kGoalDepth = 1.6f;
constexpr float kBoardWidth = 0.45f;
constexpr float kPostRadius = 0.22f;

// In ground-id order: the order of the music loops too.
const std::vector<GroundStyle> kGrounds = {
    GroundStyle{
        .name = "Classic Green",
        .pitch = {},
        .surround = {{0.07f, 0.21f, 0.11f, 1.0f}, {0.08f, 0.23f, 0.12f, 1.0f}, {}},
        .light = GroundStyle::Light::Day,
        .banner = {0.13f, 0.48f, 0.22f, 1.0f},
        .accent = {1.0f, 0.86f, 0.35f, 1.0f},
    },
    // Dark turf under the masts: the pools of light carry the brightness, so the grass itself is
    // close to black-green and the lines a cool white.
    GroundStyle{
        .name = "Night Stadium",
        .pitch = {{0.05f, 0.22f, 0.19f, 1.0f}, {0.07f, 0.27f, 0.23f, 1.0f}, {0.86f, 0.94f, 1.0f, 0.92f}},
        .surround = {{0.02f, 0.07f, 0.08f, 1.0f}, {0.025f, 0.08f, 0.09f, 1.0f}, {}},
        .light = GroundStyle::Light::Floodlit,
        .banner = {0.10f, 0.18f, 0.42f, 1.0f},
        .accent = {0.62f, 0.86f, 1.0f, 1.0f},
    },
    GroundStyle{
        .name = "Sunny Park",
        .pitch = {{0.40f, 0.60f, 0.14f, 1.0f}, {0.48f, 0.67f, 0.18f, 1.0f}, {0.99f, 0.99f, 0.93f, 0.94f}},
        .surround = {{0.24f, 0.40f, 0.10f, 1.0f}, {0.26f, 0.43f, 0.11f, 1.0f}, {}},
        .light = GroundStyle::Light::Sunny,
        .banner = {0.92f, 0.52f, 0.10f, 1.0f},
        .accent = {1.0f, 0.95f, 0.55f, 1.0f},
    },
    // Pale, grey-green winter grass; the lines are painted blue so they still read against frost.
    GroundStyle{
        .name = "Winter Field",
        .pitch = {{0.46f, 0.58f, 0.53f, 1.0f}, {0.52f, 0.63f, 0.59f, 1.0f}, {0.16f, 0.36f, 0.80f, 0.90f}},
        .surround = {{0.70f, 0.76f, 0.80f, 1.0f}, {0.73f, 0.79f, 0.83f, 1.0f}, {}},
        .light = GroundStyle::Light::Frost,
        .banner = {0.30f, 0.56f, 0.80f, 1.0f},
        .accent = {0.94f, 0.98f, 1.0f, 1.0f},
    },
};

// --- light -----------------------------------------------------------------------------------------

float gauss(Vec2 d, float sigma) { return std::exp(-glm::dot(d, d) / (2.0f * sigma * sigma)); }

// How far `p` lies inside the pitch (negative outside), world units.
float insetOf(const PitchFrame& f, Vec2 p) {
    return std::min({p.x - f.minX, f.maxX - p.x, p.y - f.minY, f.maxY - p.y});
}

// Brightness of the floodlights' pools at `p`: four masts beyond the corners aim at the four quarters,
// and their light overlaps over the centre. About 0 off the pitch, up to about 1 in a pool.
float floodlight(const PitchFrame& f, Vec2 p) {
    const Vec2 c = f.center();
    const Vec2 q{f.width() * 0.27f, f.height() * 0.24f};
    float sum = 0.0f;
    for (const Vec2 s : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) sum += gauss(p - (c + s * q), 5.2f);
    return std::min(sum, 1.25f);
}

// `c` (a colour of the grass or the boards at world point `p`) under the ground's light. `pitch` is
// the playing area the lights are aimed at and the snow banks against.
Color litAt(const GroundStyle& s, const PitchFrame& pitch, Vec2 p, Color c, std::uint32_t seed) {
    Vec3 rgb{c};
    switch (s.light) {
    case GroundStyle::Light::Day: break;
    case GroundStyle::Light::Floodlit: {
        const float pool = floodlight(pitch, p);
        // Cool light adds to the dark turf rather than scaling it, so the pools glow.
        rgb = rgb * (0.55f + 0.85f * pool) + Vec3{0.02f, 0.05f, 0.06f} * pool;
        break;
    }
    case GroundStyle::Light::Sunny: {
        const Vec2 from = (p - pitch.center()) / Vec2{pitch.width(), pitch.height()};
        const float sun = 1.06f - 0.10f * (from.x - from.y);
        // Clouds: large, soft-edged and few.
        const float cloud =
            std::clamp((fractalNoise(p.x * 0.07f, p.y * 0.07f, seed + 11u, 2) - 0.12f) * 3.0f, 0.0f, 1.0f);
        rgb = rgb * Vec3{1.05f, 1.02f, 0.90f} * sun * (1.0f - 0.13f * cloud);
        break;
    }
    case GroundStyle::Light::Frost: {
        const float rime =
            std::clamp(0.30f + 0.45f * fractalNoise(p.x * 0.45f, p.y * 0.45f, seed + 21u, 3), 0.0f, 1.0f);
        // Sparse crystals that catch the light; dense ones would read as noise, not frost.
        const float fleck =
            0.40f * std::clamp((valueNoise(p.x * 11.0f, p.y * 11.0f, seed + 31u) - 0.70f) * 8.0f, 0.0f, 1.0f);
        // Snow lies deep off the pitch and drifts a little way onto it along the boards.
        const float inset = insetOf(pitch, p);
        const float drift = inset < 0.0f ? 0.80f : std::clamp(1.0f - inset / 1.6f, 0.0f, 1.0f) * 0.55f;
        const float wind = 0.5f + 0.5f * valueNoise(p.x * 0.6f, p.y * 0.6f, seed + 41u);
        const float snow = std::clamp(rime * 0.45f + fleck + drift * (0.6f + 0.4f * wind), 0.0f, 0.92f);
        rgb = glm::mix(rgb * Vec3{0.96f, 1.0f, 1.04f}, Vec3{0.93f, 0.96f, 1.0f}, snow);
        break;
    }
    }
    return Color{glm::clamp(rgb, 0.0f, 1.0f), c.a};
}

// Runs `litAt` over a texture that covers `covered` of the world.
void lightTexture(Texture& t, const GroundStyle& s, const PitchFrame& covered, const PitchFrame& pitch,
                  std::uint32_t seed) {
    for (int py = 0; py < t.height; ++py)
        for (int px = 0; px < t.width; ++px) {
            const Vec2 p{covered.minX + (static_cast<float>(px) + 0.5f) / static_cast<float>(t.width) * covered.width(),
                         covered.maxY -
                             (static_cast<float>(py) + 0.5f) / static_cast<float>(t.height) * covered.height()};
            t.setPixel(px, py, litAt(s, pitch, p, t.pixel(px, py), seed));
        }
    t.changed();
}

// The texel of `t` (covering `covered`) under world point `p`, clamped to the edge.
Color sampleAt(const Texture& t, const PitchFrame& covered, Vec2 p) {
    const int px = static_cast<int>((p.x - covered.minX) / covered.width() * static_cast<float>(t.width));
    const int py = static_cast<int>((covered.maxY - p.y) / covered.height() * static_cast<float>(t.height));
    return t.pixel(std::clamp(px, 0, t.width - 1), std::clamp(py, 0, t.height - 1));
}

// --- the preview picture -----------------------------------------------------------------------------

// What stands on the ground at `p` in the preview, over grass `grass`: boards, goals with nets and
// posts, and the shadows they cast towards the lower right.
struct Stood {
    Color color;
    bool covered = false; // something other than grass shows at the point
};

Stood furnitureAt(const PitchFrame& f, Vec2 p, Color grass, float feather) {
    const float mouthHalf = (f.goalMaxY - f.goalMinY) * 0.5f;
    const float gy = f.goalCenterY();
    Color c = grass;
    const auto boardDistance = [&](Vec2 q) {
        // Outside the pitch, within the boards' width, except across the goal mouths.
        const Vec2 half{f.width() * 0.5f + kBoardWidth * 0.5f, f.height() * 0.5f + kBoardWidth * 0.5f};
        const Vec2 d = glm::abs(q - f.center()) - half;
        const float ring =
            std::abs(std::max(d.x, d.y) + std::min(glm::length(glm::max(d, Vec2{0.0f})), 0.0f)) - kBoardWidth * 0.5f;
        const bool atMouth = std::abs(q.y - gy) < mouthHalf && std::abs(q.x - f.center().x) > f.width() * 0.5f - 0.1f;
        return atMouth ? 1e3f : ring;
    };
    const auto goalDistance = [&](Vec2 q) {
        const float x = std::abs(q.x - f.center().x) - (f.width() * 0.5f + kGoalDepth * 0.5f);
        const Vec2 d = glm::abs(Vec2{x, q.y - gy}) - Vec2{kGoalDepth * 0.5f, mouthHalf};
        return glm::length(glm::max(d, Vec2{0.0f})) + std::min(std::max(d.x, d.y), 0.0f);
    };

    // Shadows first: everything stands a little above the grass.
    const Vec2 shadowShift{-0.18f, 0.26f};
    const float shade =
        std::max(coverage(boardDistance(p + shadowShift), 0.5f), coverage(goalDistance(p + shadowShift), 0.5f));
    c = over(c, Color{0, 0, 0, 1}, 0.35f * shade);

    bool covered = false;
    const float goal = coverage(goalDistance(p), feather);
    if (goal > 0.0f) {
        covered = true;
        const float x = std::abs(p.x - f.center().x) - f.width() * 0.5f;
        const Vec2 cell = glm::abs(glm::fract(Vec2{x, p.y - gy} / 0.32f) - 0.5f);
        const float cord = std::max(coverage(0.44f - cell.x, 0.08f), coverage(0.44f - cell.y, 0.08f));
        Color net = over(Color{Vec3(grass) * 0.55f, 1.0f}, Color{0.95f, 0.96f, 0.98f, 1.0f}, 0.6f * cord);
        // A white frame round the net's roof.
        net = glm::mix(Color{0.93f, 0.94f, 0.96f, 1.0f}, net, coverage(goalDistance(p) + 0.10f, feather));
        c = over(c, net, goal);
    }
    const float board = coverage(boardDistance(p), feather);
    if (board > 0.0f) {
        covered = true;
        // Lit from the upper left: the outer half of the top and left boards catches the light.
        const float up = glm::dot(glm::normalize(p - f.center() + Vec2{1e-3f}), glm::normalize(Vec2{-1.0f, 1.0f}));
        c = over(c, Color{Vec3{0.86f + 0.08f * up}, 1.0f}, board);
    }
    for (const float side : {-1.0f, 1.0f})
        for (const float edge : {f.goalMinY, f.goalMaxY}) {
            const Vec2 post{f.center().x + side * f.width() * 0.5f, edge};
            const float cover = coverage(glm::length(p - post) - kPostRadius, feather);
            covered = covered || cover > 0.0f;
            c = over(c, Color{1, 1, 1, 1}, cover);
        }
    return {c, covered};
}

// --- the name banner ---------------------------------------------------------------------------------

float boxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance to a five-pointed star of outer radius `r` centred on the origin, point up (y down).
float starDistance(Vec2 p, float r) {
    std::array<Vec2, 10> v;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const float a = -kPi / 2.0f + static_cast<float>(k) * kPi / 5.0f;
        const float radius = k % 2 == 0 ? r : r * 0.45f;
        v[k] = Vec2{std::cos(a), std::sin(a)} * radius;
    }
    return sdf::polygon(p, v);
}

// Signed distance to the ground's emblem of radius `r` centred on the origin (y down).
float emblemDistance(GroundStyle::Light light, Vec2 p, float r) {
    switch (light) {
    case GroundStyle::Light::Day: return starDistance(p, r);
    case GroundStyle::Light::Floodlit: {
        const float moon =
            std::max(glm::length(p) - r * 0.78f, -(glm::length(p - Vec2{r * 0.38f, -r * 0.22f}) - r * 0.64f));
        return std::min(moon, starDistance(p - Vec2{r * 0.62f, r * 0.42f}, r * 0.34f));
    }
    case GroundStyle::Light::Sunny: {
        float d = glm::length(p) - r * 0.46f;
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            d = std::min(d, segmentDistance(p, dir * r * 0.66f, dir * r * 0.98f) - r * 0.08f);
        }
        return d;
    }
    case GroundStyle::Light::Frost: {
        float d = 1e3f;
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i) * kPi / 3.0f + kPi / 2.0f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            d = std::min(d, segmentDistance(p, -dir * r, dir * r) - r * 0.07f);
            // Two small barbs near each end of each arm.
            for (const float end : {-1.0f, 1.0f}) {
                const Vec2 at = dir * r * 0.6f * end;
                for (const float turn : {-1.0f, 1.0f}) {
                    const float b = a + turn * kPi / 4.0f + (end < 0.0f ? kPi : 0.0f);
                    d = std::min(d,
                                 segmentDistance(p, at, at + Vec2{std::cos(b), std::sin(b)} * r * 0.34f) - r * 0.06f);
                }
            }
        }
        return d;
    }
    }
    return 1e3f;
}

Color bannerAt(const GroundStyle& s, Vec2 p, Vec2 size) {
    const float w = size.x, h = size.y;
    const float feather = 1.2f;
    // The body floats above two tails that fold back behind it at each end.
    const Vec2 bodyCentre{w * 0.5f, h * 0.43f};
    const Vec2 bodyHalf{w * 0.41f, h * 0.36f};
    const float tailTop = h * 0.24f, tailBottom = h * 0.94f;
    const float tailLength = w * 0.13f;
    Color c = colors::kClear;

    // Soft shadow under the whole ribbon.
    const float shadowBody = boxDistance(p - Vec2{0.0f, h * 0.05f}, bodyCentre, bodyHalf, h * 0.12f);
    c = over(c, Color{0, 0, 0, 1}, 0.35f * coverage(shadowBody, h * 0.18f));

    for (const float side : {-1.0f, 1.0f}) {
        // Along the tail from the body's end outwards, with a V notch cut into its far end.
        const float x0 = side < 0.0f ? bodyCentre.x - bodyHalf.x + w * 0.04f : bodyCentre.x + bodyHalf.x - w * 0.04f;
        const float along = (p.x - x0) * side;
        const float notch = tailLength - std::abs(p.y - (tailTop + tailBottom) * 0.5f) * 0.55f;
        const float tail = std::max({-along, along - notch, tailTop - p.y, p.y - tailBottom});
        const Color tailColour = Color{Vec3(s.banner) * 0.62f, 1.0f};
        c = over(c, tailColour, coverage(tail, feather));
        // The fold where the tail turns under the body: a darker wedge just below the body's end.
        const float fold =
            std::max({-along, along - w * 0.04f, bodyCentre.y + bodyHalf.y - h * 0.04f - p.y, p.y - tailBottom});
        c = over(c, Color{Vec3(s.banner) * 0.35f, 1.0f}, coverage(fold, feather));
    }

    const float body = boxDistance(p, bodyCentre, bodyHalf, h * 0.10f);
    if (body < feather) {
        const float t = std::clamp((p.y - (bodyCentre.y - bodyHalf.y)) / (2.0f * bodyHalf.y), 0.0f, 1.0f);
        Color fill{glm::mix(Vec3(s.banner) * 1.30f, Vec3(s.banner) * 0.82f, t), 1.0f};
        // A gloss on the upper half, as on a satin ribbon.
        fill = over(fill, Color{1, 1, 1, 1}, 0.16f * coverage(t - 0.48f, 0.1f));
        fill = over(fill, s.accent, 0.9f * coverage(std::abs(body + h * 0.075f) - h * 0.018f, feather));
        for (const float side : {-1.0f, 1.0f}) {
            const Vec2 at{bodyCentre.x + side * (bodyHalf.x - h * 0.40f), bodyCentre.y};
            const float e = emblemDistance(s.light, p - at, h * 0.23f);
            fill = over(fill, Color{0, 0, 0, 1},
                        0.3f * coverage(emblemDistance(s.light, p - at - Vec2{1.5f}, h * 0.23f), feather));
            fill = over(fill, s.accent, coverage(e, feather));
        }
        c = over(c, fill, coverage(body, feather));
    }
    return c;
}

SpritePtr spriteOf(TexturePtr texture, const std::string& name) {
    return std::make_shared<Sprite>(Sprite{name, std::move(texture), {0.0f, 0.0f, 1.0f, 1.0f}});
}

std::uint32_t seedOf(int groundId) { return 0x6B1Du + static_cast<std::uint32_t>(groundId) * 977u; }

} // namespace

int groundCount() { return static_cast<int>(kGrounds.size()); }

const GroundStyle& groundStyle(int groundId) {
    return groundId >= 0 && groundId < groundCount() ? kGrounds[static_cast<std::size_t>(groundId)] : kGrounds.front();
}

TexturePtr makeGroundPitchTexture(int groundId, const PitchFrame& frame, float pixelsPerUnit) {
    const GroundStyle& s = groundStyle(groundId);
    PitchTextureDef def;
    def.name = s.name + " pitch";
    def.frame = frame;
    def.colors = s.pitch;
    def.pixelsPerUnit = pixelsPerUnit;
    TexturePtr t = makePitchTexture(def);
    if (s.light != GroundStyle::Light::Day) lightTexture(*t, s, frame, frame, seedOf(groundId));
    return t;
}

TexturePtr makeGroundSurroundTexture(int groundId, const PitchFrame& surroundFrame, const PitchFrame& pitchFrame,
                                     float pixelsPerUnit) {
    const GroundStyle& s = groundStyle(groundId);
    PitchTextureDef def;
    def.name = s.name + " surround";
    def.frame = surroundFrame;
    def.colors = s.surround;
    def.pixelsPerUnit = pixelsPerUnit;
    def.stripes = std::max(1, static_cast<int>(surroundFrame.width() / 2.0f));
    def.markings = false;
    TexturePtr t = makePitchTexture(def);
    if (s.light != GroundStyle::Light::Day) lightTexture(*t, s, surroundFrame, pitchFrame, seedOf(groundId));
    return t;
}

TexturePtr makeGroundPicture(int groundId, int width, int height) {
    const GroundStyle& s = groundStyle(groundId);
    const int w = std::clamp(width, 32, 1024), h = std::clamp(height, 32, 1024);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const PitchFrame pitch;
    // The pitch, its goals and a strip of grass round them, at the picture's shape.
    const float viewWidth = std::max(pitch.width() + 2.0f * (kGoalDepth + 1.2f), (pitch.height() + 2.6f) * aspect);
    const float viewHeight = viewWidth / aspect;
    const Vec2 c = pitch.center();
    const PitchFrame view{.minX = c.x - viewWidth * 0.5f,
                          .maxX = c.x + viewWidth * 0.5f,
                          .minY = c.y - viewHeight * 0.5f,
                          .maxY = c.y + viewHeight * 0.5f};
    // The grass textures come out at the picture's own scale; their lines and the furniture's edges
    // are feathered already, so the picture needs no oversampling.
    const float ppu = static_cast<float>(w) / viewWidth;
    const TexturePtr grass = makeGroundPitchTexture(groundId, pitch, ppu);
    const TexturePtr round = makeGroundSurroundTexture(groundId, view, pitch, ppu);

    auto picture = Texture::make(s.name, w, h);
    const float feather = 1.3f / ppu;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const Vec2 p{view.minX + (static_cast<float>(px) + 0.5f) / ppu,
                         view.maxY - (static_cast<float>(py) + 0.5f) / ppu};
            const bool onPitch = insetOf(pitch, p) >= 0.0f;
            const Color ground = onPitch ? sampleAt(*grass, pitch, p) : sampleAt(*round, view, p);
            const Stood stood = furnitureAt(pitch, p, ground, feather);
            // Boards and nets take the ground's light too (frost, floodlight); the grass has it already.
            const Color lit = stood.covered ? litAt(s, pitch, p, stood.color, seedOf(groundId) + 5u) : stood.color;
            picture->setPixel(px, py, Color{Vec3(lit), 1.0f});
        }
    return picture;
}

TexturePtr makeGroundNameBanner(int groundId, int width, int height) {
    const GroundStyle& s = groundStyle(groundId);
    const int w = std::clamp(width, 32, 1024), h = std::clamp(height, 32, 1024);
    auto t = Texture::make(s.name + " banner", w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            t->setPixel(px, py,
                        bannerAt(s, Vec2{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f},
                                 Vec2{static_cast<float>(w), static_cast<float>(h)}));
    return t;
}

SpritePtr makeGroundPictureSprite(int groundId, int width, int height) {
    return spriteOf(makeGroundPicture(groundId, width, height), groundStyle(groundId).name);
}

SpritePtr makeGroundNameBannerSprite(int groundId, int width, int height) {
    // The texture is named "<ground> banner", the sprite the ground alone: the screen writes that name on it.
    return spriteOf(makeGroundNameBanner(groundId, width, height), groundStyle(groundId).name);
}

} // namespace kd::art
