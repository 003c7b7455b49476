// Fans (a disc's cap: triangles round one centre, one colour, a flat picture laid on them; a turned quad with a
// picture, as a piece's shadow) drawn by the
// software renderer from a copy of their own, against the same triangles handed to SDL's rasteriser. The
// tolerance is the one of RectanglePathTest.cpp, taken over the fan's own square: every pixel has a pixel of
// the triangles' picture within one pixel of it within 40 levels a channel, but for 1.5 % of them, and the
// mean difference stays under 6 levels.

#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace kd {
namespace {

using namespace test;

constexpr int kNear = 40;
constexpr double kMostAstray = 0.015;
constexpr double kMostMeanLevels = 6.0;
constexpr Color kGroundColor{0.4f, 0.45f, 0.4f, 1.0f};
constexpr Rgb kGround{102, 115, 102};

struct FanDef {
    Vec2 centre{400.3f, 300.6f};
    float radius = 29.2f;
    float turn = 0.0f; // radians the picture is turned by
    int segments = 48; // round the whole circle
    int drawn = 48;    // of them; fewer leave an open fan
    bool textured = true;
    Color color{1.0f};
    // Two triangles, a square of side 2 · radius turned by `turn` with the picture on it (a piece's shadow
    // turning with the piece), in place of the fan round the centre.
    bool quad = false;
    // A band round the centre between 0.7 · radius and radius, squashed as a disc's rim is seen, its corners
    // lit one by one and the picture's rim on it, in place of the fan; `drawn` past `segments` goes round
    // again over what it drew.
    bool band = false;
};

// A picture with detail at every scale: quadrants in four colours, a ring, and a bar across, on clear
// outside the circle it fills, as a disc's top.
TexturePtr discPicture() {
    constexpr int kSize = 256;
    TexturePtr t = Texture::make("fanPicture", kSize, kSize);
    const Color quadrant[4] = {
        {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.1f, 0.2f, 0.9f, 1}, {0.95f, 0.9f, 0.2f, 1}};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f,
                        dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::hypot(dx, dy);
            Color c = quadrant[(dy > 0 ? 2 : 0) + (dx > 0 ? 1 : 0)];
            if (std::abs(r - 0.3f) < 0.04f || std::abs(dy) < 0.03f) c = Color{1.0f};
            if (r > 0.5f) c = colors::kClear;
            t->setPixel(x, y, c);
        }
    return t;
}

// As the scene renderer hands a cap over: three corners a triangle, centre first, round counter-clockwise.
void addFan(std::vector<ScreenVertex>& v, std::vector<int>& idx, const FanDef& f) {
    if (f.quad) {
        const Vec2 across{std::cos(f.turn) * f.radius, std::sin(f.turn) * f.radius};
        const Vec2 up{-across.y, across.x};
        const int first = static_cast<int>(v.size());
        v.push_back({f.centre - across - up, f.color, {0.0f, 1.0f}});
        v.push_back({f.centre + across - up, f.color, {1.0f, 1.0f}});
        v.push_back({f.centre + across + up, f.color, {1.0f, 0.0f}});
        v.push_back({f.centre - across + up, f.color, {0.0f, 0.0f}});
        for (const int corner : {0, 1, 2, 0, 2, 3}) idx.push_back(first + corner);
        return;
    }
    if (f.band) {
        const auto at = [&](int i, float scale) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(f.segments);
            const float light = 0.6f + 0.4f * std::cos(a - 0.8f);
            const Color lit{f.color.r * light, f.color.g * light, f.color.b * light, f.color.a};
            const Vec2 picture{0.5f + 0.48f * std::cos(a - f.turn), 0.5f - 0.48f * std::sin(a - f.turn)};
            return ScreenVertex{f.centre + Vec2{std::cos(a), 0.45f * std::sin(a)} * f.radius * scale, lit, picture};
        };
        for (int i = 0; i < f.drawn; ++i)
            for (const ScreenVertex& corner :
                 {at(i, 0.7f), at(i, 1.0f), at(i + 1, 0.7f), at(i + 1, 0.7f), at(i, 1.0f), at(i + 1, 1.0f)}) {
                idx.push_back(static_cast<int>(v.size()));
                v.push_back(corner);
            }
        return;
    }
    const auto point = [&](int i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(f.segments);
        const Vec2 on{std::cos(a), std::sin(a)};
        const Vec2 picture{std::cos(a - f.turn), std::sin(a - f.turn)};
        return ScreenVertex{f.centre + on * f.radius, f.color, Vec2{0.5f + 0.5f * picture.x, 0.5f - 0.5f * picture.y}};
    };
    for (int i = 0; i < f.drawn; ++i)
        for (const ScreenVertex& corner : {ScreenVertex{f.centre, f.color, {0.5f, 0.5f}}, point(i), point(i + 1)}) {
            idx.push_back(static_cast<int>(v.size()));
            v.push_back(corner);
        }
}

class FanDrawing : public ::testing::Test {
protected:
    // Each frame's fans, drawn over a grey ground by both paths; the pictures of each frame, saved.
    void drawBoth(const std::vector<std::vector<FanDef>>& frames) {
        for (const bool copies : {true, false}) {
            Log& log = copies ? copiesLog_ : trianglesLog_;
            log.setEcho(false);
            auto backend = makeHeadlessBackend(HeadlessBackendDef{.rectangles = copies, .backdrops = false}, log);
            Renderer& r = *backend->renderer();
            for (std::size_t n = 0; n < frames.size(); ++n) {
                r.beginFrame(kGroundColor);
                for (const FanDef& f : frames[n]) {
                    std::vector<ScreenVertex> v;
                    std::vector<int> idx;
                    addFan(v, idx, f);
                    r.drawTriangles(f.textured ? picture_.get() : nullptr, v, idx);
                }
                r.endFrame();
                static const TempDir dir;
                const std::string path =
                    dir.file("kd_fan_" + std::to_string(n) + (copies ? "_copies.bmp" : "_tri.bmp"));
                EXPECT_TRUE(r.saveScreenshot(path));
                (copies ? copyShots_ : triangleShots_).push_back(path);
            }
            if (copies) copiesBackend_ = std::move(backend);
        }
    }

    // The tolerance over the output square [x0, x1) × [y0, y1), origin top left.
    void expectNear(std::size_t frame, int x0, int y0, int x1, int y1) {
        const Picture copies(copyShots_.at(frame)), triangles(triangleShots_.at(frame));
        ASSERT_TRUE(copies.loaded() && triangles.loaded());
        long astray = 0;
        double sum = 0.0;
        const auto near = [](const Rgb& a, const Rgb& b) {
            return std::abs(a.r - b.r) <= kNear && std::abs(a.g - b.g) <= kNear && std::abs(a.b - b.b) <= kNear;
        };
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb a = triangles.at(x, y), b = copies.at(x, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = near(triangles.at(x + dx, y + dy), b);
                astray += found ? 0 : 1;
            }
        const double pixels = static_cast<double>(x1 - x0) * (y1 - y0);
        EXPECT_LE(static_cast<double>(astray) / pixels, kMostAstray) << astray << " astray, frame " << frame;
        EXPECT_LE(sum / (3.0 * pixels), kMostMeanLevels) << "frame " << frame;
        // What is compared holds the fan: a good part of the square is not the ground.
        long covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += copies.at(x, y) == kGround ? 0 : 1;
        EXPECT_GT(static_cast<double>(covered) / pixels, 0.02) << "frame " << frame;
    }
    // The square round a fan of radius up to 40 reference pixels at `centre` (reference pixels, y up).
    void expectNear(std::size_t frame, Vec2 centre) {
        const int x = static_cast<int>(centre.x), y = 720 - static_cast<int>(centre.y);
        expectNear(frame, x - 42, y - 42, x + 42, y + 42);
    }

    TexturePtr picture_ = discPicture();
    Log copiesLog_, trianglesLog_;
    std::unique_ptr<Backend> copiesBackend_;
    std::vector<std::string> copyShots_, triangleShots_;
};

void PrintTo(const FanDef& f, std::ostream* os) {
    *os << "turn " << f.turn << ", "
        << (f.quad   ? "quad"
            : f.band ? "band "
                     : "")
        << (f.quad ? "" : std::to_string(f.drawn) + "/" + std::to_string(f.segments))
        << (f.textured ? " textured" : " plain");
}

class FanCases : public FanDrawing, public ::testing::WithParamInterface<FanDef> {};

TEST_P(FanCases, LookAsTheirTrianglesWithinTheTolerance) {
    drawBoth({{GetParam()}});
    expectNear(0, GetParam().centre);
    EXPECT_EQ(copiesLog_.warningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fans, FanCases,
    ::testing::Values(
        FanDef{}, FanDef{.turn = 0.7f}, FanDef{.turn = 2.9f, .color = Color{0.6f, 0.7f, 0.9f, 0.8f}},
        FanDef{.radius = 9.0f, .turn = 1.3f}, FanDef{.radius = 38.0f, .turn = -0.4f, .drawn = 20},
        FanDef{.textured = false, .color = Color{0.8f, 0.8f, 0.85f, 1.0f}},
        FanDef{.segments = 12, .drawn = 12, .textured = false, .color = Color{0.2f, 0.1f, 0.7f, 0.5f}},
        FanDef{.radius = 28.0f, .turn = 0.004f, .quad = true},
        FanDef{.radius = 20.0f, .turn = 0.9f, .color = Color{0.3f, 0.3f, 0.3f, 0.6f}, .quad = true},
        FanDef{.radius = 30.0f, .turn = 0.2f, .textured = false, .color = Color{0.7f, 0.7f, 0.75f, 1.0f}, .quad = true},
        FanDef{.radius = 38.0f, .turn = 0.3f, .band = true},
        FanDef{.radius = 30.0f, .drawn = 60, .color = Color{0.9f, 0.8f, 0.7f, 0.6f}, .band = true}));

// Pieces moving, fading or turning in place beside one at rest, one of them leaving: every frame shows each where it is
// now, never a copy made for another place, turn or colour.
TEST_F(FanDrawing, FollowTheirPiecesFrameByFrame) {
    const FanDef still{.centre = {900.0f, 400.0f}, .turn = 0.5f};
    std::vector<std::vector<FanDef>> frames;
    for (int n = 0; n < 6; ++n) {
        const float t = static_cast<float>(n);
        std::vector<FanDef> fans{
            FanDef{.centre = {300.0f + 3.3f * t, 300.0f + 0.4f * t}, .turn = 0.3f * t}, still,
            FanDef{.centre = {600.0f, 200.0f}, .color = Color{1.0f, 1.0f, 1.0f, 1.0f - 0.1f * t}}, // fading
            FanDef{.centre = {1000.0f, 200.0f}, .turn = 0.2f * t},                                 // turning
            FanDef{.centre = {300.0f, 550.0f + 2.1f * t}, .radius = 30.0f, .turn = 0.01f * t, .quad = true}};
        if (n >= 3) fans.erase(fans.begin()); // the first goes; its copy must not stand in for another
        frames.push_back(fans);
    }
    drawBoth(frames);
    for (std::size_t n = 0; n < frames.size(); ++n)
        for (const FanDef& f : frames[n]) expectNear(n, f.centre);
    // Where the first piece stood, the ground again.
    const Picture last(copyShots_.back());
    EXPECT_EQ(last.at(306, 720 - 300), kGround);
}

TEST_F(FanDrawing, LetGoOfTheirCopiesOnceNoLongerDrawn) {
    drawBoth({{FanDef{}, FanDef{.centre = {700.0f, 300.0f}}}});
    auto* r = dynamic_cast<SdlRenderer*>(copiesBackend_->renderer());
    ASSERT_NE(r, nullptr);
    const std::size_t held = r->copiesHeld();
    EXPECT_GE(held, 2u);
    for (int f = 1; f <= 2; ++f) {
        r->beginFrame(colors::kBlack);
        r->endFrame();
        // A frame without them may be a blink; two are a piece gone.
        EXPECT_EQ(r->copiesHeld(), f == 1 ? held : held - 2) << "after " << f << " frames";
    }
}

// A piece at rest long enough lends its picture's pixels to the renderer's copies (it is also shown whole, so
// an SDL copy of it is kept); when it moves, its cap is painted from the picture painted again, as it would
// have been had the pixels never been lent.
TEST(FanLending, AMovedPieceIsPaintedFromItsPictureMadeAgain) {
    const FanDef still{};
    const FanDef moved{.centre = {700.0f, 300.0f}, .turn = 0.4f};
    const auto frame = [](Renderer& r, const Texture* picture, const FanDef& fan) {
        r.beginFrame(kGroundColor);
        std::vector<ScreenVertex> v;
        std::vector<int> idx;
        addFan(v, idx, fan);
        r.drawTriangles(picture, v, idx);
        const std::vector<ScreenVertex> whole{{{1000, 500}, Color{1.0f}, {0, 1}},
                                              {{1256, 500}, Color{1.0f}, {1, 1}},
                                              {{1256, 700}, Color{1.0f}, {1, 0}},
                                              {{1000, 700}, Color{1.0f}, {0, 0}}};
        const std::vector<int> two{0, 1, 2, 0, 2, 3};
        r.drawTriangles(picture, whole, two);
        r.endFrame();
    };
    Log log, freshLog;
    log.setEcho(false);
    freshLog.setEcho(false);
    auto backend = makeHeadlessBackend(HeadlessBackendDef{.backdrops = false}, log);
    Renderer& r = *backend->renderer();
    int painted = 0;
    const TexturePtr picture = Texture::deferred("lentDisc", [&painted] {
        ++painted;
        return discPicture();
    });
    for (long f = 0; f < SdlRenderer::kLendAfterFrames + 2 * SdlRenderer::kSweepEveryFrames; ++f)
        frame(r, picture.get(), still);
    ASSERT_TRUE(picture->lent());
    frame(r, picture.get(), moved);
    static const TempDir dir;
    ASSERT_TRUE(r.saveScreenshot(dir.file("kd_fan_lent.bmp")));

    auto freshBackend = makeHeadlessBackend(HeadlessBackendDef{.backdrops = false}, freshLog);
    const TexturePtr freshPicture = discPicture();
    frame(*freshBackend->renderer(), freshPicture.get(), moved);
    ASSERT_TRUE(freshBackend->renderer()->saveScreenshot(dir.file("kd_fan_fresh.bmp")));

    const Picture shown(dir.file("kd_fan_lent.bmp")), expected(dir.file("kd_fan_fresh.bmp"));
    ASSERT_TRUE(shown.loaded() && expected.loaded());
    for (int y = 720 - 342; y < 720 - 258; ++y)
        for (int x = 658; x < 742; ++x) ASSERT_EQ(shown.at(x, y), expected.at(x, y)) << x << "," << y;
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(log.warningCount(), 0);
}

} // namespace
} // namespace kd
