// The art made at start-up: clips that start and stop silently within their peak, textures that put
// their features where the meshes and the pitch frame expect them, meshes wound the way the renderer
// culls, and all of it the same on every run.

#include "art/MeshArt.h"
#include "art/PieceArt.h"
#include "art/PitchArt.h"
#include "art/SoundArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kd::test {
namespace {

// --- sounds ----------------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    std::function<AudioClipPtr()> make;
    float seconds;
};

class Clip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clip, IsNamedMonoAtTheRightLengthFadesAtBothEndsAndStaysUnderItsPeak) {
    const ClipCase& c = GetParam();
    const AudioClipPtr clip = c.make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_NEAR(clip->length(), c.seconds, 0.005f);
    ASSERT_FALSE(clip->samples.empty());
    float peak = 0.0f;
    for (float x : clip->samples) {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, std::abs(x));
    }
    EXPECT_LE(peak, 0.9f);
    EXPECT_GE(peak, 0.3f) << "too quiet to hear over the game";
    // A clip that starts or ends away from zero clicks.
    EXPECT_LT(std::abs(clip->samples.front()), 1e-3f);
    EXPECT_LT(std::abs(clip->samples.back()), 1e-3f);
}

TEST_P(Clip, IsTheSameOnEveryCall) {
    const ClipCase& c = GetParam();
    EXPECT_EQ(c.make()->samples, c.make()->samples);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Clip,
                         ::testing::Values(ClipCase{"whistle", art::makeWhistleClip, 0.6f},
                                           ClipCase{"kick", art::makeKickClip, 0.15f},
                                           ClipCase{"knock", art::makeKnockClip, 0.09f},
                                           ClipCase{"tick", art::makeTickClip, 0.035f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WhistleClip, TrillsBetweenTwoPitches) {
    // Zero crossings per 10 ms window: a two-tone trill shows two clearly different rates.
    const AudioClipPtr clip = art::makeWhistleClip();
    const std::size_t window = 441;
    float lowest = 1e9f, highest = 0.0f;
    for (std::size_t start = 4410; start + window < clip->samples.size() - 4410; start += window) {
        int crossings = 0;
        for (std::size_t i = start + 1; i < start + window; ++i)
            crossings += (clip->samples[i - 1] < 0.0f) != (clip->samples[i] < 0.0f) ? 1 : 0;
        const float hz = static_cast<float>(crossings) / 2.0f / 0.01f;
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
    }
    EXPECT_GT(lowest, 1500.0f);
    EXPECT_LT(highest, 3500.0f);
    EXPECT_GT(highest - lowest, 200.0f);
}

// --- textures --------------------------------------------------------------------------------------

// The texel of a pitch texture over world point (x, y).
Color pitchTexel(const Texture& t, const art::PitchTextureDef& def, float x, float y) {
    const int px = static_cast<int>((x - def.frame.minX + def.margin) * def.pixelsPerUnit);
    const int py = static_cast<int>((def.frame.maxY + def.margin - y) * def.pixelsPerUnit);
    return t.pixel(px, py);
}

bool whitish(const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
// Paint over grass: far redder and bluer than any grass (whose red and blue stay near 0.2), even where
// a line only half covers a texel.
bool painted(const Color& c) { return c.r > 0.45f && c.b > 0.45f; }
bool grassy(const Color& c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }

TEST(PitchTexture, CoversTheFrameAndPaintsTheMarkingsWhereThePitchHasThem) {
    for (const float ppu : {16.0f, 32.0f}) {
        art::PitchTextureDef def;
        def.pixelsPerUnit = ppu;
        const TexturePtr t = art::makePitchTexture(def);
        EXPECT_EQ(t->name, "grass");
        EXPECT_EQ(t->width, static_cast<int>(std::lround(def.frame.width() * ppu)));
        EXPECT_EQ(t->height, static_cast<int>(std::lround(def.frame.height() * ppu)));

        const art::PitchFrame& f = def.frame;
        const Vec2 c = f.center();
        const float inset = 0.06f; // the middle of a line that runs along the frame's edge
        struct Probe {
            const char* what;
            Vec2 at;
            bool line;
        } const kProbes[] = {
            {"halfway line", {c.x, c.y + 5.0f}, true},
            {"centre spot", c, true},
            {"centre circle", {c.x + 2.6f, c.y}, true},
            {"touch line", {-7.0f, f.maxY - inset}, true},
            {"goal line", {f.minX + inset, f.minY + 1.0f}, true},
            {"penalty box front", {f.maxX - 4.6f, f.goalCenterY() + 1.0f}, true},
            {"penalty spot", {f.minX + 3.3f, f.goalCenterY()}, true},
            {"open grass", {-7.5f, 1.5f}, false},
            {"inside the goal area", {f.maxX - 0.8f, f.goalCenterY() + 0.5f}, false},
        };
        for (const Probe& p : kProbes) {
            const Color texel = pitchTexel(*t, def, p.at.x, p.at.y);
            if (p.line)
                EXPECT_TRUE(painted(texel)) << p.what << " at " << ppu << " px/unit";
            else
                EXPECT_TRUE(grassy(texel)) << p.what << " at " << ppu << " px/unit";
        }
    }
}

TEST(PitchTexture, IsRepeatableAndItsSeedAndColoursChangeIt) {
    art::PitchTextureDef def;
    def.pixelsPerUnit = 8.0f;
    const TexturePtr a = art::makePitchTexture(def);
    EXPECT_EQ(a->rgba, art::makePitchTexture(def)->rgba);
    art::PitchTextureDef reseeded = def;
    reseeded.seed += 1;
    EXPECT_NE(a->rgba, art::makePitchTexture(reseeded)->rgba);
    art::PitchTextureDef plain = def;
    plain.markings = false;
    EXPECT_TRUE(grassy(pitchTexel(*art::makePitchTexture(plain), plain, 0.0f, 4.0f)));
}

TEST(DiscTopTexture, ShowsTheFlagInsideARimThatCoversWhereTheDiscSidesSample) {
    const Color blue{0.1f, 0.3f, 0.8f, 1.0f}, white{1.0f, 1.0f, 1.0f, 1.0f}, red{0.8f, 0.1f, 0.1f, 1.0f};
    const Color rim{0.2f, 0.6f, 0.2f, 1.0f};
    const TexturePtr t = art::makeDiscTopTexture(
        {.name = "test", .colors = {blue, white, red}, .pattern = art::FlagPattern::VerticalBands, .rim = rim});
    const int s = t->width;
    ASSERT_EQ(t->height, s);
    EXPECT_EQ(t->pixel(0, 0).a, 0.0f) << "outside the circle is clear";
    EXPECT_EQ(t->pixel(s / 2, s / 2).a, 1.0f);
    // Bands left to right, the middle one white; shading only darkens a little.
    const Color left = t->pixel(s / 2 - s / 5, s / 2), middle = t->pixel(s / 2, s / 2),
                right = t->pixel(s / 2 + s / 5, s / 2);
    EXPECT_GT(left.b, left.r + 0.3f);
    EXPECT_TRUE(whitish(middle));
    EXPECT_GT(right.r, right.b + 0.3f);
    // Mesh::disc paints its sides from radius 0.96: that ring must be the rim colour, all the way round.
    for (int k = 0; k < 16; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
        const Color texel = t->pixel(static_cast<int>(s * (0.5f + 0.48f * std::cos(a))),
                                     static_cast<int>(s * (0.5f - 0.48f * std::sin(a))));
        EXPECT_EQ(texel.a, 1.0f) << k;
        EXPECT_GT(texel.g, texel.r + 0.1f) << k;
        EXPECT_GT(texel.g, texel.b + 0.1f) << k;
    }
}

TEST(BallTexture, FacesTheCameraWithADarkPatchOnWhitePanels) {
    const TexturePtr t = art::makeBallTexture();
    ASSERT_EQ(t->height * 2, t->width);
    // Row 0 is the pole the sphere mesh turns to the camera.
    EXPECT_LT(t->pixel(t->width / 3, 0).r, 0.3f);
    int dark = 0;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) dark += t->pixel(x, y).r < 0.3f ? 1 : 0;
    // Twelve pentagons cover a bit over a tenth of a ball; the lat-long map stretches the poles' ones.
    const float share = static_cast<float>(dark) / static_cast<float>(t->width * t->height);
    EXPECT_GT(share, 0.10f);
    EXPECT_LT(share, 0.40f);
}

TEST(ShadowTexture, FallsOffFromTheCentreToClear) {
    const TexturePtr t = art::makeShadowTexture({.name = "s", .size = 64, .opacity = 0.5f, .core = 0.4f});
    EXPECT_NEAR(t->pixel(32, 32).a, 0.5f, 0.01f);
    EXPECT_EQ(t->pixel(0, 32).a, 0.0f);
    EXPECT_EQ(t->pixel(0, 0).a, 0.0f);
    for (int x = 33; x < 64; ++x) EXPECT_LE(t->pixel(x, 32).a, t->pixel(x - 1, 32).a) << x;
    EXPECT_EQ(t->pixel(40, 32).r, 0.0f);
}

// --- meshes ----------------------------------------------------------------------------------------

// The renderer keeps a face whose outward normal is −(b − a) × (c − a); it must agree with the normal
// the mesh gives its corners, or the face disappears (or shows from behind).
void expectWoundOutwards(const Mesh& mesh) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 outward = glm::normalize(-glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_GT(glm::dot(outward, a.normal), 0.99f) << mesh.name << " triangle " << i / 3;
    }
}

TEST(MeshArt, BoxIsAUnitCubeWithEveryFaceWoundOutwards) {
    const MeshPtr box = art::makeBoxMesh();
    EXPECT_EQ(box->indices.size(), 36u);
    expectWoundOutwards(*box);
    for (const MeshVertex& v : box->vertices)
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(std::abs(v.position[k]), 0.5f);
}

TEST(MeshArt, GridMatchesTheEngineQuadInSizeUvAndWinding) {
    const MeshPtr grid = art::makeGridMesh(4, 3);
    EXPECT_EQ(grid->indices.size(), 4u * 3u * 6u);
    expectWoundOutwards(*grid);
    const MeshPtr quad = Mesh::quad();
    // Every corner of the engine's quad is a corner of the grid, with the same uv.
    for (const MeshVertex& q : quad->vertices) {
        bool found = false;
        for (const MeshVertex& g : grid->vertices)
            found = found || (glm::length(g.position - q.position) < 1e-6f && glm::length(g.uv - q.uv) < 1e-6f);
        EXPECT_TRUE(found) << q.position.x << ", " << q.position.y;
    }
}

} // namespace
} // namespace kd::test
