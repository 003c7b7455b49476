/*
 * Paints small interface pictures from signed distances, where a negative distance is inside a
 * shape. Each painter gets one point and lays coloured shapes over one another from back to front,
 * while rasterize runs it over the whole texture. Points are measured in half heights from the
 * centre with y upwards, so a wide picture spans −aspect to +aspect in x. Icons go through a
 * sprite cache; the bar and frame makers paint a texture on each call.
 */
#include "screens/ConfigIcons.h"

#include "art/SdfPaint.h"
#include "screens/MenuWidgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kd::ui {

namespace {

using namespace art::sdf;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

// Multiplying x by `dir` mirrors the point, so one set of strokes serves both directions.
void chevron(Vec2 p, Paint& out, float dir) {
    // Pointing along `dir` (−1 left, +1 right), drawn a touch towards its tip so it looks centred.
    const Vec2 q{p.x * dir + 0.12f, p.y};
    // The smaller of the two distances joins the strokes into one shape, so they are painted as a
    // single layer where they meet.
    const float d =
        std::min(segment(q, {-0.30f, 0.58f}, {0.28f, 0.0f}, 0.16f), segment(q, {-0.30f, -0.58f}, {0.28f, 0.0f}, 0.16f));
    out.layer(d, kWhite);
}

void lock(Vec2 p, Paint& out) {
    out.layer(circle(p, {0, 0}, 0.98f), Color{0.05f, 0.07f, 0.10f, 0.88f});
    out.layer(ring(p, {0, 0}, 0.92f, 0.04f), Color{1, 1, 1, 0.25f});
    // Shackle behind the body, then the body with a keyhole.
    out.layer(std::max(ring(p, {0.0f, 0.12f}, 0.28f, 0.08f), -p.y + 0.05f), Color{0.80f, 0.82f, 0.86f, 1});
    // The legs continue the arch from y = 0.12 to −0.05. The body's top is at −0.28 + 0.32 = 0.04,
    // so it covers their ends and no gap shows.
    out.layer(segment(p, {-0.28f, 0.12f}, {-0.28f, -0.05f}, 0.08f), Color{0.80f, 0.82f, 0.86f, 1});
    out.layer(segment(p, {0.28f, 0.12f}, {0.28f, -0.05f}, 0.08f), Color{0.80f, 0.82f, 0.86f, 1});
    const float body = box(p, {0.0f, -0.28f}, {0.44f, 0.32f}, 0.08f);
    out.layer(body, Color{0.78f, 0.56f, 0.12f, 1});
    // The lighter face is smaller and set higher than the body: 0.14 of the darker gold shows
    // below it but only 0.02 above, which gives the body a thick lower edge.
    out.layer(box(p, {0.0f, -0.22f}, {0.40f, 0.24f}, 0.06f), Color{1.0f, 0.80f, 0.28f, 1});
    const float hole = std::min(circle(p, {0.0f, -0.20f}, 0.09f), box(p, {0.0f, -0.34f}, {0.04f, 0.12f}));
    out.layer(hole, Color{0.25f, 0.15f, 0.02f, 1});
}

void stopwatch(Vec2 p, Paint& out) {
    // The dial sits below the middle to make room for the button: its ring's centre line tops out
    // at 0.56, and the stem runs from 0.58 into the button, whose lower edge is at 0.70.
    const Vec2 c{0.0f, -0.10f};
    out.layer(ring(p, c, 0.66f, 0.11f), kWhite);
    out.layer(box(p, {0.0f, 0.78f}, {0.16f, 0.08f}, 0.03f), kWhite);
    out.layer(segment(p, {0.0f, 0.58f}, {0.0f, 0.72f}, 0.07f), kWhite);
    out.layer(segment(p, {0.50f, 0.54f}, {0.62f, 0.66f}, 0.07f), kWhite);
    out.layer(segment(p, c, c + Vec2{0.0f, 0.42f}, 0.07f), kWhite);
    out.layer(segment(p, c, c + Vec2{0.28f, -0.16f}, 0.07f), kWhite);
    out.layer(circle(p, c, 0.09f), kWhite);
}

void check(Vec2 p, Paint& out) {
    // Adding to y moves the shadow down, to a centre at −0.06, so it shows under the disc and not
    // above it.
    out.layer(circle(p + Vec2{0.0f, 0.06f}, {0, 0}, 0.98f), kShadow);
    out.layer(circle(p, {0, 0}, 0.94f), Color{0.12f, 0.52f, 0.22f, 1});
    // Raised by 0.04, the lighter disc leaves a rim of 0.08 at the top and 0.16 at the bottom.
    out.layer(circle(p, {0, 0.04f}, 0.82f), Color{0.26f, 0.78f, 0.36f, 1});
    const float tick = std::min(segment(p, {-0.42f, 0.02f}, {-0.12f, -0.30f}, 0.12f),
                                segment(p, {-0.12f, -0.30f}, {0.46f, 0.36f}, 0.12f));
    out.layer(tick, kWhite);
}

} // namespace

TexturePtr makeConfigIconTexture(ConfigIcon icon, int size) {
    size = std::clamp(size, 16, 512);
    const std::string name = "configIcon" + std::to_string(static_cast<int>(icon));
    switch (icon) {
    case ConfigIcon::ChevronLeft: return rasterize(name, size, size, [](Vec2 p, Paint& o) { chevron(p, o, -1.0f); });
    case ConfigIcon::ChevronRight: return rasterize(name, size, size, [](Vec2 p, Paint& o) { chevron(p, o, 1.0f); });
    case ConfigIcon::Lock: return rasterize(name, size, size, lock);
    case ConfigIcon::Stopwatch: return rasterize(name, size, size, stopwatch);
    case ConfigIcon::Check: return rasterize(name, size, size, check);
    }
    // Reached only by a value that is none of the named icons; nothing is painted on it.
    return Texture::make(name, size, size);
}

// The key holds the size as asked, before clamping, so 8 and 16 make two entries with the same
// pixels.
SpritePtr configIcon(GameAssets& assets, ConfigIcon icon, int size) {
    return cachedSprite(assets, artKey("configIcon", icon, size), [=] { return makeConfigIconTexture(icon, size); });
}

TexturePtr makeBarTrackTexture(const std::string& name, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return rasterize(name, width, height, [aspect](Vec2 p, Paint& out) {
        // A corner radius of 1 is half the height, which makes the ends full half circles.
        out.layer(box(p, {0, 0}, {aspect, 1.0f}, 1.0f), Color{0.0f, 0.0f, 0.0f, 0.55f});
        // A lip of light along the bottom edge reads as a groove cut into the panel.
        out.layer(std::max(box(p, {0, 0}, {aspect, 1.0f}, 1.0f), -(p.y + 0.6f)), Color{1, 1, 1, 0.10f});
    });
}

TexturePtr makeBarTicksTexture(const std::string& name, int width, int height, int segments) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // For 200 × 20 pixels and 10 segments, aspect is 10 and step is 2, so nine dividers stand at
    // −8, −6 … 8. The lower bound of 1 avoids dividing by zero; with one segment or fewer the loop
    // draws nothing.
    const float step = 2.0f * aspect / static_cast<float>(std::max(segments, 1));
    return rasterize(name, width, height, [aspect, step, segments](Vec2 p, Paint& out) {
        for (int i = 1; i < segments; ++i) {
            const float x = -aspect + step * static_cast<float>(i);
            out.layer(std::abs(p.x - x) - 0.09f, Color{0.03f, 0.05f, 0.08f, 0.75f});
        }
    });
}

TexturePtr makeGlowFrameTexture(const std::string& name, int width, int height, float radius, float glow) {
    const float h = static_cast<float>(height) * 0.5f;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // In units of the half height: the box sits `glow` pixels inside the picture's edge.
    const float g = glow / h, r = radius / h, stroke = 1.6f / h;
    return rasterize(name, width, height, [aspect, g, r, stroke](Vec2 p, Paint& out) {
        const float d = box(p, {0, 0}, {aspect - g, 1.0f - g}, r);
        // Falls from 1 on the outline to 0 at a distance of g, inwards as well as outwards.
        // Squared below, it gives an alpha of 0.6 on the line and 0.15 halfway out.
        const float halo = std::clamp(1.0f - std::abs(d) / g, 0.0f, 1.0f);
        // A constant −1 counts every pixel as inside, so the alpha alone shapes the glow.
        out.layer(-1.0f, Color{1.0f, 1.0f, 1.0f, 0.6f * halo * halo});
        out.layer(std::abs(d) - stroke, kWhite);
    });
}

} // namespace kd::ui
