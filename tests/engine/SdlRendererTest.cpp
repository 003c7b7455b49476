// The renderer the window and headless runs share, drawn into memory and read back from saved files:
// what reaches the picture, where a reference point lands under a letterbox, textures, text.

#include "engine/render/SdlRenderer.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kd {
namespace {

using namespace test;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// In a folder of this process's own, so test runs sharing a machine never write over each other's files.
std::string tempFile(const std::string& name) {
    static const TempDir dir;
    return dir.file("kd_renderer_" + name);
}

// Appends an axis-aligned rectangle in reference pixels as two triangles.
void addRect(std::vector<ScreenVertex>& v, std::vector<int>& idx, Vec2 lo, Vec2 hi, Color c) {
    const int base = static_cast<int>(v.size());
    v.push_back({{lo.x, lo.y}, c, {0, 1}});
    v.push_back({{hi.x, lo.y}, c, {1, 1}});
    v.push_back({{hi.x, hi.y}, c, {1, 0}});
    v.push_back({{lo.x, hi.y}, c, {0, 0}});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

// A square texture of four flat quadrants: top left, top right, bottom left, bottom right.
TexturePtr quadrants(int size, std::array<Color, 4> colours) {
    TexturePtr tex = Texture::make("quadrants", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->setPixel(x, y, colours[(y >= size / 2 ? 2 : 0) + (x >= size / 2 ? 1 : 0)]);
    return tex;
}

class HeadlessRendering : public ::testing::Test {
protected:
    Renderer& open(int width, int height) {
        log_.setEcho(false);
        backend_ = makeHeadlessBackend(HeadlessBackendDef{.render = true, .width = width, .height = height}, log_);
        Renderer* r = backend_->renderer();
        EXPECT_NE(r, nullptr);
        return *r;
    }
    Picture save(Renderer& r, const std::string& name) {
        const std::string path = tempFile(name);
        EXPECT_TRUE(r.saveScreenshot(path)) << path;
        return Picture(path);
    }

    Log log_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(HeadlessRendering, SavedFrameHoldsTheTriangleOverTheClearColour) {
    Renderer& r = open(1280, 720);
    const std::vector<ScreenVertex> tri{{{200, 100}, kRed, {}}, {{600, 100}, kRed, {}}, {{400, 500}, kRed, {}}};
    const std::vector<int> idx{0, 1, 2};
    r.beginFrame(kBlue);
    r.drawTriangles(nullptr, tri, idx);
    r.endFrame();

    for (const std::string name : {"triangle.bmp", "triangle.png"}) {
        SCOPED_TRACE(name);
        const Picture pic = save(r, name);
        ASSERT_TRUE(pic.loaded()) << SDL_GetError();
        ASSERT_EQ(pic.width(), 1280);
        ASSERT_EQ(pic.height(), 720);
        // Centroid (400, 233) in reference pixels, y up; the file's rows run top-down.
        EXPECT_EQ(pic.at(400, 720 - 233), kRedPx);
        // Near the base (400, 120), and where that point would land if y were not flipped.
        EXPECT_EQ(pic.at(400, 720 - 120), kRedPx);
        EXPECT_EQ(pic.at(400, 120), kBluePx) << "drawn upside down";
        EXPECT_EQ(pic.at(0, 0), kBluePx);
        EXPECT_EQ(pic.at(1279, 719), kBluePx);
    }
    EXPECT_EQ(log_.warningCount(), 0);
}

struct LetterboxCase {
    int width, height;
    float scale;                  // output pixels per reference pixel
    int centreX, centreY;         // where reference (320, 180) lands, origin top-left
    int left, top, right, bottom; // the 16:9 box in output pixels, right and bottom exclusive
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class Letterboxing : public HeadlessRendering, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterboxing, ReferencePointsLandInTheCentredBoxAndTheBarsStayBlack) {
    const LetterboxCase c = GetParam();
    Renderer& r = open(c.width, c.height);
    EXPECT_FLOAT_EQ(r.pixelScale(), c.scale);

    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    constexpr float kHalf = 20.0f;
    addRect(v, idx, {320 - kHalf, 180 - kHalf}, {320 + kHalf, 180 + kHalf}, kRed);
    // Everything outside the reference layout, where a wide scene would spill into the bars.
    addRect(v, idx, {-3000, -3000}, {-1, 3720}, kGreen);
    addRect(v, idx, {1281, -3000}, {4280, 3720}, kGreen);
    addRect(v, idx, {-3000, -3000}, {4280, -1}, kGreen);
    addRect(v, idx, {-3000, 721}, {4280, 3720}, kGreen);
    r.beginFrame(kBlue);
    r.drawTriangles(nullptr, v, idx);
    r.endFrame();

    const Picture pic = save(r, "letterbox_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp");
    ASSERT_TRUE(pic.loaded()) << SDL_GetError();
    const int in = static_cast<int>(kHalf * c.scale * 0.7f);
    const int out = static_cast<int>(kHalf * c.scale * 1.3f);
    EXPECT_EQ(pic.at(c.centreX, c.centreY), kRedPx);
    for (auto [dx, dy] : {std::pair{in, in}, {-in, -in}, {in, -in}, {-in, in}})
        EXPECT_EQ(pic.at(c.centreX + dx, c.centreY + dy), kRedPx) << dx << ", " << dy;
    for (auto [dx, dy] : {std::pair{out, 0}, {-out, 0}, {0, out}, {0, -out}})
        EXPECT_EQ(pic.at(c.centreX + dx, c.centreY + dy), kBluePx) << dx << ", " << dy;
    // The box to the pixel: its corners hold the clear colour, the bar pixel beside each is black.
    EXPECT_EQ(pic.at(c.left, c.top), kBluePx);
    EXPECT_EQ(pic.at(c.right - 1, c.bottom - 1), kBluePx);
    if (c.left > 0) {
        EXPECT_EQ(pic.at(c.left - 1, c.top), kBlackPx);
        EXPECT_EQ(pic.at(c.right, c.bottom - 1), kBlackPx);
    }
    if (c.top > 0) {
        EXPECT_EQ(pic.at(c.left, c.top - 1), kBlackPx);
        EXPECT_EQ(pic.at(c.right - 1, c.bottom), kBlackPx);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Letterboxing,
                         ::testing::Values(
                             // 16:9, no bars.
                             LetterboxCase{1280, 720, 1.0f, 320, 540, 0, 0, 1280, 720},
                             // 4:3: half size, 60-pixel bars above and below.
                             LetterboxCase{640, 480, 0.5f, 160, 330, 0, 60, 640, 420},
                             // Wide: 400/720 scale, a box 711 wide from x = 144, bars left and right.
                             LetterboxCase{1000, 400, 400.0f / 720.0f, 321, 300, 144, 0, 855, 400}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(HeadlessRendering, TexturesKeepTheirByteOrderAndReuploadWhenChanged) {
    Renderer& r = open(1280, 720);
    TexturePtr tex = Texture::make("swatch", 4, 4, kRed);
    tex->smooth = false;
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {100, 100}, {300, 300}, colors::kWhite);
    auto drawAndRead = [&](const std::string& name) {
        r.beginFrame(kBlue);
        r.drawTriangles(tex.get(), v, idx);
        r.endFrame();
        const Picture pic = save(r, name);
        EXPECT_TRUE(pic.loaded());
        return pic.loaded() ? pic.at(200, 720 - 200) : Rgb{-1, -1, -1};
    };

    EXPECT_EQ(drawAndRead("tex_red.bmp"), kRedPx);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->setPixel(x, y, kGreen);
    tex->changed();
    EXPECT_EQ(drawAndRead("tex_green.bmp"), kGreenPx) << "a new version must reach the screen";
}

// The renderer's copies of a texture (its SDL copy, drawn as it is, and a part scaled) are let go once the
// texture stops being drawn, is gone, or has let go of its pixels; drawn again, it shows as before.
struct LettingGo {
    const char* name;
    bool drawnOn;       // drawn every frame after the first
    bool released;      // the last holder lets the texture go after the first frame
    bool pixelsDropped; // a deferred texture's pixels let go after the first frame
    long framesHeld;    // frames after which the copies must still all be held (0: none to check)
    long framesGone;    // frames after which none may be left (0: they stay)
};

void PrintTo(const LettingGo& c, std::ostream* os) { *os << c.name; }

class RendererCopies : public HeadlessRendering, public ::testing::WithParamInterface<LettingGo> {};

TEST_P(RendererCopies, GoWhenTheirTextureIsNoLongerDrawnAndComeBackTheSame) {
    const LettingGo& c = GetParam();
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    TexturePtr tex = Texture::deferred("copied", [] { return quadrants(32, {kRed, kGreen, kBlue, colors::kWhite}); });
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {100, 100}, {132, 132}, colors::kWhite); // as it is
    addRect(v, idx, {300, 300}, {428, 428}, colors::kWhite); // scaled four times
    auto frame = [&](bool draw) {
        r->beginFrame(colors::kBlack);
        if (draw && tex) r->drawTriangles(tex.get(), v, idx);
        r->endFrame();
    };
    frame(true);
    const Picture first = save(*r, std::string("copies_first_") + c.name + ".bmp");
    const std::size_t held = r->copiesHeld();
    ASSERT_GE(held, 2u) << "one copy as it is and one scaled";
    if (c.released) tex.reset();
    if (c.pixelsDropped) {
        ASSERT_TRUE(tex->dropPixels());
    }
    const long last = std::max(c.framesHeld, c.framesGone);
    for (long f = 1; f <= last; ++f) {
        frame(c.drawnOn);
        if (f == c.framesHeld) {
            EXPECT_EQ(r->copiesHeld(), held) << "after " << f << " frames";
        }
        if (f == c.framesGone) {
            EXPECT_EQ(r->copiesHeld(), 0u) << "after " << f << " frames";
        }
    }
    if (!tex) return;
    frame(true);
    const Picture again = save(*r, std::string("copies_again_") + c.name + ".bmp");
    ASSERT_TRUE(first.loaded() && again.loaded());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{108, 612}, {124, 596}, {330, 400}, {400, 330}})
        EXPECT_EQ(again.at(x, y), first.at(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    SdlRenderer, RendererCopies,
    ::testing::Values(LettingGo{"DrawnEveryFrame", true, false, false, 4 * SdlRenderer::kEvictAfterFrames, 0},
                      LettingGo{"NoLongerDrawn", false, false, false, SdlRenderer::kEvictAfterFrames - 1,
                                SdlRenderer::kEvictAfterFrames + SdlRenderer::kSweepEveryFrames},
                      LettingGo{"Released", false, true, false, 0, SdlRenderer::kSweepEveryFrames},
                      LettingGo{"PixelsLetGo", false, false, true, 0, SdlRenderer::kSweepEveryFrames}),
    [](const auto& info) { return std::string(info.param.name); });

// A texture drawn the same way for a while is held once, in the renderer's copies: its own pixels are lent
// to them, and painted again only when another copy is needed, while a texture whose copies are made again
// every frame (a fade) keeps its pixels. Frames look the same throughout.
TEST_F(HeadlessRendering, SettledCopiesHoldTheOnlyPixelsOfTheirTexture) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    int painted = 0;
    TexturePtr tex = Texture::deferred("lent", [&painted] {
        ++painted;
        return quadrants(32, {kRed, kGreen, kBlue, colors::kWhite});
    });
    TexturePtr fading = Texture::deferred("fading", [] { return quadrants(32, {kGreen, kRed, kRed, kGreen}); });
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {100, 100}, {132, 132}, colors::kWhite); // as it is
    addRect(v, idx, {300, 300}, {428, 428}, colors::kWhite); // scaled four times
    long frames = 0;
    auto frame = [&](std::vector<ScreenVertex>& shape) {
        r->beginFrame(colors::kBlack);
        r->drawTriangles(tex.get(), shape, idx);
        std::vector<ScreenVertex> f;
        std::vector<int> fi;
        const float shade = 0.4f + 0.2f * static_cast<float>(frames++ % 2);
        addRect(f, fi, {600, 100}, {632, 132}, Color{shade, shade, shade, 1.0f});
        r->drawTriangles(fading.get(), f, fi);
        r->endFrame();
    };
    frame(v);
    EXPECT_TRUE(tex->lent()) << "its copy as it is holds its texels: lent as the frame ends";
    const Picture first = save(*r, "lent_first.bmp");
    for (long f = 0; f < SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames; ++f) frame(v);
    EXPECT_TRUE(tex->lent());
    EXPECT_EQ(tex->rgba.capacity(), 0u);
    EXPECT_FALSE(fading->lent()) << "copied again every frame";
    EXPECT_TRUE(fading->painted());
    const Picture lent = save(*r, "lent_drawn.bmp");
    ASSERT_TRUE(first.loaded() && lent.loaded());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{108, 612}, {124, 596}, {330, 400}, {400, 330}})
        EXPECT_EQ(lent.at(x, y), first.at(x, y)) << x << "," << y;
    EXPECT_EQ(painted, 1);

    // Drawn at a new size, it needs its pixels for the new copy: it takes them back from its copy as it is.
    std::vector<ScreenVertex> larger;
    idx.clear();
    addRect(larger, idx, {100, 100}, {164, 164}, colors::kWhite);
    frame(larger);
    EXPECT_EQ(painted, 1) << "not painted again";
    EXPECT_EQ(tex->rgba, quadrants(32, {kRed, kGreen, kBlue, colors::kWhite})->rgba) << "texel for texel";
    EXPECT_FALSE(tex->lent());
    const Picture grown = save(*r, "lent_grown.bmp");
    ASSERT_TRUE(grown.loaded());
    EXPECT_EQ(grown.at(110, 610), first.at(108, 612));
    EXPECT_EQ(grown.at(154, 610), first.at(124, 612));

    // Having needed its pixels again, it keeps them rather than be painted again at every new copy.
    for (long f = 0; f < SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames; ++f) frame(larger);
    EXPECT_FALSE(tex->lent());
    EXPECT_TRUE(tex->painted());
    const std::size_t held = r->copiesHeld();
    EXPECT_TRUE(tex->dropPixels());
    EXPECT_FALSE(tex->lent());
    for (long f = 0; f < SdlRenderer::kSweepEveryFrames; ++f) {
        r->beginFrame(colors::kBlack);
        r->endFrame();
    }
    EXPECT_LT(r->copiesHeld(), held);
    EXPECT_EQ(log_.warningCount(), 0);
}

// Once the copies of a lent texture go unused, the texture stands for its maker again, unpainted: copies let
// go to hold less must not come back as pixels. It is painted again when next drawn (or painted ahead for a
// screen near by, which the art library sees to).
TEST_F(HeadlessRendering, ALentTextureWhoseCopiesGoIsPaintedAgainOnlyWhenDrawn) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    std::vector<std::function<void()>> handed;
    int painted = 0;
    TexturePtr tex = Texture::deferred(
        "handed",
        [&painted] {
            ++painted;
            return quadrants(32, {kRed, kGreen, kBlue, colors::kWhite});
        },
        [&handed](std::function<void()> job) {
            handed.push_back(std::move(job));
            return true;
        });
    tex->paint();
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {100, 100}, {164, 164}, colors::kWhite);
    auto frames = [&](long count, bool draw) {
        for (long f = 0; f < count; ++f) {
            r->beginFrame(colors::kBlack);
            if (draw) r->drawTriangles(tex.get(), v, idx);
            r->endFrame();
        }
    };
    frames(SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames, true);
    ASSERT_TRUE(tex->lent());
    frames(SdlRenderer::kEvictAfterFrames + SdlRenderer::kSweepEveryFrames, false);
    EXPECT_EQ(r->copiesHeld(), 0u);
    EXPECT_FALSE(tex->lent());
    EXPECT_FALSE(tex->painted());
    EXPECT_TRUE(handed.empty()) << "handed to be painted with nothing to draw it";
    EXPECT_EQ(painted, 1);
    frames(1, true);
    EXPECT_TRUE(tex->painted());
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(save(*r, "handed_again.bmp").at(110, 610), kBluePx);
}

// A lent texture whose copies go, past the budget or unused, is given back to its holder (the art library,
// which has it painted ahead if a screen near by shows it), not painted at once.
TEST_F(HeadlessRendering, ALentTextureWhoseCopiesTheBudgetTakesIsGivenBackToItsHolder) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    std::vector<std::function<void()>> handed;
    int toldHolder = 0;
    TexturePtr seen = Texture::deferred(
        "seen",
        [] {
            return quadrants(32, {kRed, kGreen, kBlue, colors::kWhite});
        },
        [&handed](std::function<void()> job) {
            handed.push_back(std::move(job));
            return true;
        },
        [&toldHolder] { ++toldHolder; });
    constexpr int kSide = 720;
    std::vector<TexturePtr> next;
    for (std::size_t held = 0; held <= SdlRenderer::kCopyBudgetBytes; held += kSide * kSide * 4)
        next.push_back(quadrants(kSide, {kRed, kGreen, kBlue, colors::kWhite}));
    const auto show = [&](const TexturePtr& texture, Vec2 hi, long frames) {
        std::vector<ScreenVertex> v;
        std::vector<int> idx;
        addRect(v, idx, {0, 0}, hi, colors::kWhite);
        for (long f = 0; f < frames; ++f) {
            r->beginFrame(colors::kBlack);
            r->drawTriangles(texture.get(), v, idx);
            r->endFrame();
        }
    };
    show(seen, {64, 64}, SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames);
    ASSERT_TRUE(seen->lent());
    for (const TexturePtr& texture : next) show(texture, {kSide, kSide}, 2);
    EXPECT_FALSE(seen->lent());
    EXPECT_FALSE(seen->painted());
    EXPECT_EQ(toldHolder, 1);
    EXPECT_TRUE(handed.empty());
}

// A full-screen pitch with a large texture is what the software rasteriser gets wrong unless the renderer
// cuts it up; the cut pieces must still map every quadrant of the texture where it belongs.
TEST_F(HeadlessRendering, ALargeTextureFillingTheScreenMapsEachQuadrant) {
    Renderer& r = open(1280, 720);
    TexturePtr tex = quadrants(1024, {kRed, kGreen, colors::kWhite, colors::kBlack});
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {1280, 720}, colors::kWhite);
    r.beginFrame(kBlue);
    r.drawTriangles(tex.get(), v, idx);
    r.endFrame();

    const Picture pic = save(r, "large_texture.bmp");
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.at(320, 180), kRedPx);
    EXPECT_EQ(pic.at(960, 180), kGreenPx);
    EXPECT_EQ(pic.at(320, 540), (Rgb{255, 255, 255}));
    EXPECT_EQ(pic.at(960, 540), kBlackPx);
    // Either side of the texture's middle column, close to where the pieces meet.
    EXPECT_EQ(pic.at(636, 100), kRedPx);
    EXPECT_EQ(pic.at(643, 100), kGreenPx);
    EXPECT_EQ(log_.warningCount(), 0);
}

// The same full-screen quad with its texture turned a quarter: no rectangle copy can draw it, so it goes to
// the triangle rasteriser, which overflows on it unless the renderer cuts it up.
TEST_F(HeadlessRendering, ALargeTurnedTextureFillingTheScreenMapsEachQuadrant) {
    Renderer& r = open(1280, 720);
    TexturePtr tex = quadrants(1024, {kRed, kGreen, colors::kWhite, colors::kBlack});
    // Screen x follows texture v and screen y (up) follows texture u.
    const std::vector<ScreenVertex> v{{{0, 0}, colors::kWhite, {0, 0}},
                                      {{1280, 0}, colors::kWhite, {0, 1}},
                                      {{1280, 720}, colors::kWhite, {1, 1}},
                                      {{0, 720}, colors::kWhite, {1, 0}}};
    const std::vector<int> idx{0, 1, 2, 0, 2, 3};
    r.beginFrame(kBlue);
    r.drawTriangles(tex.get(), v, idx);
    r.endFrame();

    const Picture pic = save(r, "large_turned_texture.bmp");
    ASSERT_TRUE(pic.loaded());
    // Rows of the file run top-down: the top left is reference (320, 540), texture u 0.75, v 0.25.
    EXPECT_EQ(pic.at(320, 180), kGreenPx);
    EXPECT_EQ(pic.at(960, 180), kBlackPx);
    EXPECT_EQ(pic.at(320, 540), kRedPx);
    EXPECT_EQ(pic.at(960, 540), (Rgb{255, 255, 255}));
    EXPECT_EQ(log_.warningCount(), 0);
}

// Quads square to the screen are drawn as rectangle copies; each way of laying a texture on one must come
// out as the triangles draw it. The texture is four flat quadrants, so filtering only shows at their seams
// and the middle of each quadrant must match to within SDL's rounding of a tint.
struct RectangleCase {
    const char* name;
    Vec2 lo, hi; // reference pixels
    Vec4 uv;     // u0, v0 at lo.x / hi.y (the top left), u1, v1 at hi.x / lo.y
    Color tint;
    bool smooth;
    bool oneColour = false; // every texel the same (drawn as a fill)
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

class RectangleCopies : public HeadlessRendering, public ::testing::WithParamInterface<RectangleCase> {
protected:
    // Draws the case at 1280 × 720 with or without rectangle copies and returns the picture's path.
    std::string draw(bool rectangles) {
        const RectangleCase c = GetParam();
        log_.setEcho(false);
        backend_ = makeHeadlessBackend(HeadlessBackendDef{.rectangles = rectangles}, log_);
        Renderer& r = *backend_->renderer();
        const Color veil{0.2f, 0.6f, 1.0f, 0.8f};
        TexturePtr tex = c.oneColour ? quadrants(64, {veil, veil, veil, veil})
                                     : quadrants(64, {kRed, kGreen, kBlue, colors::kWhite});
        tex->smooth = c.smooth;
        const std::vector<ScreenVertex> v{{{c.lo.x, c.lo.y}, c.tint, {c.uv.x, c.uv.w}},
                                          {{c.hi.x, c.lo.y}, c.tint, {c.uv.z, c.uv.w}},
                                          {{c.hi.x, c.hi.y}, c.tint, {c.uv.z, c.uv.y}},
                                          {{c.lo.x, c.hi.y}, c.tint, {c.uv.x, c.uv.y}}};
        const std::vector<int> idx{0, 1, 2, 0, 2, 3};
        r.beginFrame(Color{0.2f, 0.2f, 0.2f, 1.0f});
        r.drawTriangles(tex.get(), v, idx);
        r.endFrame();
        const std::string path = tempFile(std::string(c.name) + (rectangles ? "_copy.bmp" : "_triangles.bmp"));
        EXPECT_TRUE(r.saveScreenshot(path));
        EXPECT_EQ(log_.warningCount(), 0);
        return path;
    }
};

TEST_P(RectangleCopies, MatchTheTrianglesInsideEachQuadrant) {
    const RectangleCase c = GetParam();
    const Picture triangles(draw(false));
    const Picture copies(draw(true));
    ASSERT_TRUE(triangles.loaded() && copies.loaded());
    int checked = 0;
    for (float fx : {0.15f, 0.35f, 0.65f, 0.85f})
        for (float fy : {0.15f, 0.35f, 0.65f, 0.85f}) {
            const int x = static_cast<int>(c.lo.x + (c.hi.x - c.lo.x) * fx);
            const int y = 720 - static_cast<int>(c.lo.y + (c.hi.y - c.lo.y) * fy);
            const Rgb a = triangles.at(x, y), b = copies.at(x, y);
            EXPECT_NEAR(a.r, b.r, 2) << x << ", " << y;
            EXPECT_NEAR(a.g, b.g, 2) << x << ", " << y;
            EXPECT_NEAR(a.b, b.b, 2) << x << ", " << y;
            ++checked;
        }
    EXPECT_EQ(checked, 16);
    // Outside the quad both leave the clear colour.
    if (c.lo.x >= 3.0f && c.lo.y >= 3.0f) {
        EXPECT_EQ(copies.at(static_cast<int>(c.lo.x) - 3, 720 - static_cast<int>(c.lo.y) + 3), (Rgb{51, 51, 51}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectangleCopies,
    ::testing::Values(
        RectangleCase{"texel_for_pixel", {100, 100}, {164, 164}, {0, 0, 1, 1}, colors::kWhite, true},
        RectangleCase{"scaled_smooth", {100, 100}, {420, 340}, {0, 0, 1, 1}, colors::kWhite, true},
        RectangleCase{"scaled_crisp", {100, 100}, {420, 340}, {0, 0, 1, 1}, colors::kWhite, false},
        RectangleCase{
            "scaled_tinted_see_through", {100, 100}, {420, 340}, {0, 0, 1, 1}, Color{0.5f, 1, 0.75f, 0.4f}, true},
        RectangleCase{"scaled_crisp_tinted", {100, 100}, {420, 340}, {0, 0, 1, 1}, Color{1, 0.25f, 0.5f, 1}, false},
        RectangleCase{"tinted", {100, 100}, {228, 228}, {0, 0, 1, 1}, Color{1, 0.5f, 0.25f, 1}, true},
        RectangleCase{"see_through", {100, 100}, {228, 228}, {0, 0, 1, 1}, Color{1, 1, 1, 0.5f}, true},
        RectangleCase{"mirrored_x", {100, 100}, {228, 228}, {1, 0, 0, 1}, colors::kWhite, true},
        RectangleCase{"mirrored_y", {100, 100}, {228, 228}, {0, 1, 1, 0}, colors::kWhite, true},
        RectangleCase{"part", {100, 100}, {292, 292}, {0.25f, 0.25f, 0.75f, 0.75f}, colors::kWhite, true},
        RectangleCase{"one_colour_veil", {0, 0}, {1280, 720}, {0, 0, 1, 1}, Color{1, 0.5f, 1, 0.5f}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Triangles that are neither rectangles nor fans go to SDL's rasteriser. Opaque ones are drawn there
// without blending: the picture must be the one blending them gives, byte for byte, and one see-through
// anywhere (in a corner's colour or in a texel) must still blend. Each lies over the ones before it.
TEST(OpaqueTriangles, LeaveThePixelsBlendingThemWouldGive) {
    TexturePtr solid = quadrants(16, {kRed, kGreen, kBlue, colors::kWhite});
    TexturePtr holed = quadrants(16, {kRed, Color{0, 1, 0, 0.4f}, kBlue, colors::kClear});
    struct Piece {
        const Texture* texture;
        std::array<Color, 3> corners;
    };
    const std::vector<Piece> pieces{
        {nullptr, {Color{0.9f, 0.2f, 0.1f, 1}, Color{0.1f, 0.8f, 0.3f, 1}, Color{0.2f, 0.3f, 0.9f, 1}}},
        {nullptr, {Color{1, 1, 0, 0.5f}, Color{1, 1, 0, 1}, Color{1, 1, 0, 1}}},
        {solid.get(), {Color{1, 1, 1, 1}, Color{0.5f, 0.7f, 0.9f, 1}, Color{0.8f, 0.6f, 0.4f, 1}}},
        {solid.get(), {Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0.7f}}},
        {holed.get(), {Color{1, 1, 1, 1}, Color{0.9f, 0.9f, 0.9f, 1}, Color{1, 1, 1, 1}}},
    };
    std::vector<std::string> paths;
    for (const bool fast : {true, false}) {
        Log log;
        log.setEcho(false);
        auto backend = makeHeadlessBackend(HeadlessBackendDef{.rectangles = fast, .backdrops = false}, log);
        Renderer& r = *backend->renderer();
        r.beginFrame(Color{0.3f, 0.3f, 0.35f, 1.0f});
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const float x = 100.0f + 90.0f * static_cast<float>(k);
            const std::vector<ScreenVertex> v{{{x, 100}, pieces[k].corners[0], {0, 1}},
                                              {{x + 300, 160}, pieces[k].corners[1], {1, 0.8f}},
                                              {{x + 40, 420}, pieces[k].corners[2], {0.1f, 0}}};
            r.drawTriangles(pieces[k].texture, v, std::vector<int>{0, 1, 2});
        }
        r.endFrame();
        paths.push_back(tempFile(fast ? "opaque_fast.bmp" : "opaque_blended.bmp"));
        EXPECT_TRUE(r.saveScreenshot(paths.back()));
        EXPECT_EQ(log.warningCount(), 0);
    }
    const Picture fast(paths[0]), blended(paths[1]);
    ASSERT_TRUE(fast.loaded() && blended.loaded());
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) ASSERT_EQ(fast.at(x, y), blended.at(x, y)) << x << ", " << y;
}

// A texture drawn at its own size as it fades (tinted) or mirrored is drawn from a copy made for that draw;
// its translucent texels blend once, as they do drawn plain, not darkened by a blend into the copy too.
TEST_F(HeadlessRendering, ATintedCopyAtItsOwnSizeBlendsItsTranslucentTexelsOnce) {
    Renderer& r = open(1280, 720);
    const TexturePtr glass =
        quadrants(64, {Color{1, 1, 1, 0.5f}, Color{1, 0, 0, 0.5f}, Color{0, 1, 0, 0.5f}, Color{0, 0, 1, 0.25f}});
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {100, 100}, {164, 164}, colors::kWhite);
    addRect(v, idx, {300, 100}, {364, 164}, Color{1, 1, 1, 254.0f / 255.0f});
    r.beginFrame(colors::kBlack);
    r.drawTriangles(glass.get(), v, idx);
    r.endFrame();
    const Picture pic = save(r, "own_size_tint.bmp");
    ASSERT_TRUE(pic.loaded());
    for (const int dx : {16, 48})
        for (const int dy : {16, 48}) {
            const Rgb plain = pic.at(100 + dx, 720 - 164 + dy), tinted = pic.at(300 + dx, 720 - 164 + dy);
            EXPECT_NEAR(tinted.r, plain.r, 2) << dx << ", " << dy;
            EXPECT_NEAR(tinted.g, plain.g, 2) << dx << ", " << dy;
            EXPECT_NEAR(tinted.b, plain.b, 2) << dx << ", " << dy;
        }
    int halfWhite = 0; // the plain draw blends half of white over black
    for (const int dx : {16, 48})
        for (const int dy : {16, 48}) {
            const Rgb p = pic.at(100 + dx, 720 - 164 + dy);
            halfWhite += std::abs(p.r - 128) <= 2 && std::abs(p.g - 128) <= 2 && std::abs(p.b - 128) <= 2 ? 1 : 0;
        }
    EXPECT_EQ(halfWhite, 1);
}

// A picture that fades in at its own size, or pulses through it, and is then drawn plain is drawn from a
// copy of its own size (for a pulse, in the place of an older size's): it is not held twice, as a copy of
// the part and one of the whole texture, and it looks as one drawn plain all along.
TEST_F(HeadlessRendering, APictureFadedInOrPulsingIsDrawnPlainFromACopyOfItsOwnSize) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> before; // side, alpha
        std::size_t held;                            // its copies before it is drawn plain
    };
    for (const Case& c : {Case{"fade", {{64.0f, 0.25f}, {64.0f, 0.5f}, {64.0f, 0.75f}}, 1},
                          Case{"pulse", {{67.0f, 1.0f}, {66.0f, 1.0f}, {65.0f, 1.0f}}, 2}}) {
        SCOPED_TRACE(c.name);
        auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
        ASSERT_NE(r, nullptr);
        const auto glass = [] {
            return quadrants(64, {Color{1, 1, 1, 0.5f}, kRed, Color{0, 1, 0, 0.75f}, Color{0, 0, 1, 0.25f}});
        };
        const TexturePtr shown = glass(), plain = glass();
        const auto frame = [&](float side, float alpha) {
            std::vector<ScreenVertex> v;
            std::vector<int> idx;
            addRect(v, idx, {100, 100}, {100 + side, 100 + side}, Color{1, 1, 1, alpha});
            r->beginFrame(colors::kBlack);
            r->drawTriangles(shown.get(), v, idx);
            if (alpha == 1.0f && side == 64.0f) {
                v.clear();
                idx.clear();
                addRect(v, idx, {300, 100}, {364, 164}, colors::kWhite);
                r->drawTriangles(plain.get(), v, idx);
            }
            r->endFrame();
        };
        for (const auto& [side, alpha] : c.before) frame(side, alpha);
        ASSERT_EQ(r->copiesHeld(), c.held);
        frame(64.0f, 1.0f);
        EXPECT_EQ(r->copiesHeld(), c.held + 1) << "a copy of its own size, and the other picture's";
        const Picture pic = save(*r, std::string("plain_after_") + c.name + ".bmp");
        ASSERT_TRUE(pic.loaded());
        for (int y = 720 - 164; y < 720 - 100; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(pic.at(100 + x, y), pic.at(300 + x, y)) << x << ", " << y;
    }
}

TEST_F(HeadlessRendering, TextIsRasterisedAtTheOutputResolution) {
    auto opaqueWhitePixels = [](const Texture& t) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < t.rgba.size(); i += 4)
            if (t.rgba[i + 3] == 255 && t.rgba[i] == 255 && t.rgba[i + 1] == 255 && t.rgba[i + 2] == 255) ++n;
        return n;
    };
    Renderer& full = open(1280, 720);
    EXPECT_EQ(full.renderText("", 40, false), nullptr);
    TexturePtr big = full.renderText("Kick off 1 : 0", 40, true);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(big->width, big->height);
    EXPECT_GE(big->height, 40);
    EXPECT_EQ(big->rgba.size(), static_cast<std::size_t>(big->width) * big->height * 4);
    EXPECT_GT(opaqueWhitePixels(*big), 50);
    EXPECT_EQ(full.renderText("Kick off 1 : 0", 40, true), big) << "same text, size and weight come from the cache";

    Renderer& half = open(640, 360);
    TexturePtr small = half.renderText("Kick off 1 : 0", 40, true);
    ASSERT_NE(small, nullptr);
    EXPECT_NEAR(small->height, big->height / 2, 2) << "40 reference pixels are 20 output pixels at half size";
    EXPECT_EQ(log_.warningCount(), 0);
}

TEST(SdlRendererFonts, AFontThatWillNotOpenWarnsOnceAndDrawsNoText) {
    Log log;
    log.setEcho(false);
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        const unsigned char notAFont[] = "not a font file";
        SdlRenderer r(SdlRendererDef{.renderer = sdl, .font = notAFont}, log);
        EXPECT_EQ(r.renderText("GOAL", 40, false), nullptr);
        EXPECT_EQ(r.renderText("GOAL", 60, false), nullptr);
        EXPECT_EQ(r.renderText("1 : 0", 40, false), nullptr);
        EXPECT_EQ(log.warningCount(), 1);
        EXPECT_TRUE(log.contains("regular font"));
        EXPECT_NE(r.renderText("GOAL", 40, true), nullptr) << "the bold font is a face of its own";
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

// Screens seen one after another keep only so many copies: past the budget the least lately drawn go,
// never what is on show, and a screen seen again has its copies made again.
TEST_F(HeadlessRendering, CopiesOfScreensSeenEarlierGoPastTheBudget) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    constexpr int kScreens = 20, kSide = 720; // a copy of 2 MB each
    static_assert(kScreens * kSide * kSide * 4 > SdlRenderer::kCopyBudgetBytes);
    std::vector<TexturePtr> screens;
    for (int n = 0; n < kScreens; ++n) {
        const float shade = static_cast<float>(n) / kScreens;
        screens.push_back(quadrants(kSide, {Color{shade, 0, 0, 1}, kGreen, kBlue, Color{0, 0, shade, 1}}));
    }
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {kSide, kSide}, colors::kWhite);
    const auto show = [&](int n, long frames) {
        for (long f = 0; f < frames; ++f) {
            r->beginFrame(colors::kBlack);
            r->drawTriangles(screens[n].get(), v, idx);
            r->endFrame();
        }
    };
    // A few frames each, most of them between two sweeps: the budget holds from a screen's first frames.
    for (int n = 0; n < kScreens; ++n) {
        show(n, 3);
        EXPECT_LE(r->copyBytesHeld(), SdlRenderer::kCopyBudgetBytes) << "after screen " << n;
    }
    const Picture last = save(*r, "budget_last.bmp");
    show(0, SdlRenderer::kSweepEveryFrames);
    const Picture again = save(*r, "budget_again.bmp");
    ASSERT_TRUE(last.loaded() && again.loaded());
    EXPECT_EQ(last.at(10, 10), (Rgb{242, 0, 0})) << "the screen on show is drawn from its copy";
    EXPECT_EQ(again.at(10, 10), (Rgb{0, 0, 0})) << "the first screen, its copy made again";
    EXPECT_EQ(again.at(700, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(log_.warningCount(), 0);
}

// A screen that fills the budget by itself, left for one whose copies are made on its first frame: the
// screen left goes past the budget once it is two frames old, though that frame made no copy.
TEST_F(HeadlessRendering, CopiesPastTheBudgetGoOnceTheyAreTwoFramesOld) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    constexpr int kSide = 720;
    constexpr std::size_t kBytes = kSide * kSide * 4;
    std::vector<TexturePtr> first;
    for (std::size_t held = 0; held + kBytes <= SdlRenderer::kCopyBudgetBytes; held += kBytes)
        first.push_back(quadrants(kSide, {kRed, kGreen, kBlue, colors::kWhite}));
    const TexturePtr second = quadrants(kSide, {kGreen, kRed, kBlue, colors::kWhite});
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {kSide, kSide}, colors::kWhite);
    const auto frame = [&](const std::vector<TexturePtr>& screen) {
        r->beginFrame(colors::kBlack);
        for (const TexturePtr& texture : screen) r->drawTriangles(texture.get(), v, idx);
        r->endFrame();
    };
    for (int f = 0; f < 2; ++f) frame(first);
    frame({second});
    EXPECT_GT(r->copyBytesHeld(), SdlRenderer::kCopyBudgetBytes) << "the frame before is still in use";
    frame({second});
    EXPECT_LE(r->copyBytesHeld(), SdlRenderer::kCopyBudgetBytes);
}

// As a screen is built, its art library lets go of what no screen near it shows: those copies go before
// the new screen's first frame, not at the next sweep, while what the library still holds keeps its own.
TEST_F(HeadlessRendering, ANewScreenOpensWithoutTheCopiesOfWhatTheScreenBeforeLetGo) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    int painted = 0;
    const auto picture = [&painted](Color c) {
        TexturePtr t = Texture::deferred("picture", [&painted, c] {
            ++painted;
            return quadrants(32, {c, kGreen, kBlue, c}); // not one colour, which is drawn as a fill
        });
        t->paint();
        return t;
    };
    TexturePtr kept = picture(kRed), lentThenDropped = picture(kGreen), dropped = picture(kBlue);
    TexturePtr gone = picture(colors::kWhite);
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {64, 64}, colors::kWhite);
    const auto frames = [&](long count, const std::vector<const Texture*>& drawn) {
        for (long f = 0; f < count; ++f) {
            r->beginFrame(colors::kBlack);
            for (const Texture* t : drawn) r->drawTriangles(t, v, idx);
            r->endFrame();
        }
    };
    frames(SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames,
           {kept.get(), lentThenDropped.get(), gone.get()});
    ASSERT_TRUE(lentThenDropped->lent());
    frames(1, {kept.get(), dropped.get()}); // dropped is drawn last, and so stays painted
    ASSERT_EQ(r->copiesHeld(), 4u);
    ASSERT_FALSE(dropped->lent());
    EXPECT_TRUE(lentThenDropped->dropPixels());
    EXPECT_TRUE(dropped->dropPixels());
    gone.reset();
    r->screenOpened();
    EXPECT_EQ(r->copiesHeld(), 1u);
    const int paintedBefore = painted;
    frames(1, {kept.get()});
    EXPECT_EQ(painted, paintedBefore) << "what the library holds is drawn from its copy";
    EXPECT_EQ(save(*r, "opened.bmp").at(10, 665), kRedPx);
}

// The engine tells its renderer of a screen change as the new screen is built, before its first frame.
TEST_F(HeadlessRendering, AScreenBuiltLetsTheCopiesOfWhatItsBuildLetGoGoBeforeItsFirstFrame) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(320, 180));
    ASSERT_NE(r, nullptr);
    Engine engine(EngineDef{.backend = backend_.get(), .echoLog = false});
    const TexturePtr held = Texture::deferred("held", [] { return quadrants(16, {kRed, kGreen, kBlue, kRed}); });
    engine.registerScreen("Shown", [&held](Engine& e) {
        GameObject* eye = e.createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->addComponent<Camera>();
        GameObject* canvas = e.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* picture = e.createObject("Picture", canvas);
        picture->addComponent<RectTransform>()->sizeDelta = {200.0f, 200.0f};
        picture->addComponent<Image>()->sprite = std::make_shared<const Sprite>(Sprite{"held", held});
    });
    // As the art library does for what no screen near the new one shows.
    engine.registerScreen("Next", [&held](Engine&) { held->dropPixels(); });
    ASSERT_TRUE(engine.startOn("Shown"));
    engine.frame(true);
    ASSERT_EQ(r->copiesHeld(), 1u);
    engine.loadScene("Next");
    engine.frame(true); // the last frame of "Shown", then "Next" is built
    EXPECT_EQ(r->copiesHeld(), 0u);
}

// A new screen's first frame tells the renderer what it draws before it draws: the copies of the screen
// before's pictures go then (a lent one back to its holder, to be painted ahead at its own size), while
// what both screens show is drawn on from its copies.
TEST_F(HeadlessRendering, ANewScreensFirstFrameLetsTheCopiesOfWhatItDoesNotDrawGo) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(320, 180));
    ASSERT_NE(r, nullptr);
    Engine engine(EngineDef{.backend = backend_.get(), .echoLog = false});
    int painted = 0, handedBack = 0;
    const auto picture = [&](Color c, int size) {
        return Texture::deferred(
            "picture",
            [&painted, c, size] {
                ++painted;
                return quadrants(size, {c, kGreen, kBlue, c});
            },
            {}, [&handedBack] { ++handedBack; });
    };
    // Neither is stretched far, which would keep its pixels rather than a copy while the backdrop is laid.
    const TexturePtr backdrop = picture(kRed, 160), shared = picture(kBlue, 32);
    const auto show = [](Engine& e, const char* name, const TexturePtr& texture, Vec2 size, Vec2 at) {
        GameObject* object = e.createObject(name, e.find("Canvas"));
        auto* rect = object->addComponent<RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = at;
        object->addComponent<Image>()->sprite = std::make_shared<const Sprite>(Sprite{name, texture});
    };
    const auto canvas = [](Engine& e) {
        GameObject* eye = e.createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->addComponent<Camera>();
        e.createObject("Canvas")->addComponent<Canvas>();
    };
    engine.registerScreen("Menu", [&](Engine& e) {
        canvas(e);
        show(e, "Backdrop", backdrop, {1280.0f, 720.0f}, {0.0f, 0.0f});
        show(e, "Shared", shared, {160.0f, 160.0f}, {-400.0f, 0.0f});
    });
    engine.registerScreen("Next", [&](Engine& e) {
        canvas(e);
        show(e, "Shared", shared, {160.0f, 160.0f}, {-400.0f, 0.0f});
    });
    ASSERT_TRUE(engine.startOn("Menu"));
    for (long f = 0; f <= SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames; ++f) engine.frame(true);
    ASSERT_TRUE(backdrop->lent());
    ASSERT_TRUE(shared->lent());
    const int paintedBefore = painted;
    engine.loadScene("Next");
    engine.frame(true); // the last frame of "Menu", then "Next" is built
    ASSERT_EQ(handedBack, 0);
    engine.frame(true);
    EXPECT_FALSE(backdrop->lent()) << "its copies went as the new screen's first frame began";
    EXPECT_EQ(handedBack, 1);
    EXPECT_TRUE(shared->lent()) << "what both screens show keeps its copies";
    EXPECT_EQ(painted, paintedBefore);
    const Picture next = save(*r, "first_draws.bmp");
    ASSERT_TRUE(next.loaded());
    EXPECT_NE(next.at(160, 90), kRedPx) << "the backdrop is not on the new screen";
    int blue = 0; // three of the shared picture's quarters, drawn from its copy
    for (const int x : {50, 70})
        for (const int y : {80, 100}) blue += next.at(x, y) == kBluePx ? 1 : 0;
    EXPECT_EQ(blue, 3);
    EXPECT_EQ(log_.warningCount(), 0);
}

// A lent texture drawn at a new size needs its pixels painted again; a backdrop made on a frame that could
// not wait for them lacks it, and is made anew rather than laid again, so the picture shows once painted.
TEST_F(HeadlessRendering, ABackdropThatLeftOutArtNotReadyIsNotLaidAgain) {
    log_.setEcho(false);
    backend_ = makeHeadlessBackend(
        HeadlessBackendDef{.render = true, .width = 1280, .height = 720, .artWaitSeconds = 0.001}, log_);
    auto* r = dynamic_cast<SdlRenderer*>(backend_->renderer());
    ASSERT_NE(r, nullptr);
    std::vector<std::function<void()>> handed;
    const TexturePtr tex = Texture::deferred(
        "cap",
        [] {
            return quadrants(32, {kRed, kGreen, kBlue, colors::kWhite});
        },
        [&handed](std::function<void()> job) {
            handed.push_back(std::move(job));
            return true;
        });
    tex->paint();
    const auto frame = [&](Vec2 size, bool backdrop) {
        std::vector<ScreenVertex> v;
        std::vector<int> idx;
        addRect(v, idx, {100, 100}, Vec2{100, 100} + size, colors::kWhite);
        r->beginFrame(colors::kBlack);
        std::uint64_t key = 0;
        if (backdrop) {
            EXPECT_TRUE(r->beginBackdrop());
        }
        r->drawTriangles(tex.get(), v, idx);
        if (backdrop) key = r->endBackdrop();
        r->endFrame();
        return key;
    };
    for (long f = 0; f < SdlRenderer::kLendAfterFrames + SdlRenderer::kSweepEveryFrames; ++f) frame({64, 64}, false);
    ASSERT_TRUE(tex->lent());
    const std::uint64_t lacking = frame({128, 128}, true);
    ASSERT_NE(lacking, 0u);
    ASSERT_EQ(handed.size(), 1u) << "handed off to be painted for its new copy";
    r->beginFrame(colors::kBlack);
    EXPECT_FALSE(r->drawBackdrop(lacking));
    r->endFrame();
    for (const auto& job : handed) job();
    const std::uint64_t whole = frame({128, 128}, true);
    r->beginFrame(colors::kBlack);
    EXPECT_TRUE(r->drawBackdrop(whole));
    r->endFrame();
    EXPECT_EQ(save(*r, "backdrop_whole.bmp").at(110, 610), kBluePx);
}

// The pieces of a backdrop keep their copies while it is laid, and only then: a screen left behind with
// its backdrop holds nothing past the budget.
TEST_F(HeadlessRendering, ABackdropNoLongerLaidHoldsNoCopiesPastTheBudget) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    constexpr int kPieces = 8, kSide = 720; // 2 MB each, 16 MB in all
    static_assert(kPieces * kSide * kSide * 4 > SdlRenderer::kCopyBudgetBytes);
    std::vector<TexturePtr> pieces;
    for (int n = 0; n <= kPieces; ++n) {
        const float shade = static_cast<float>(n) / kPieces;
        pieces.push_back(quadrants(kSide, {Color{shade, 0, 0, 1}, kGreen, kBlue, Color{0, 0, shade, 1}}));
    }
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {kSide, kSide}, colors::kWhite);
    r->beginFrame(colors::kBlack);
    ASSERT_TRUE(r->beginBackdrop());
    for (int n = 0; n < kPieces; ++n) r->drawTriangles(pieces[n].get(), v, idx);
    const std::uint64_t key = r->endBackdrop();
    r->endFrame();
    for (long f = 0; f < SdlRenderer::kSweepEveryFrames; ++f) {
        r->beginFrame(colors::kBlack);
        ASSERT_TRUE(r->drawBackdrop(key));
        r->endFrame();
    }
    EXPECT_GT(r->copyBytesHeld(), SdlRenderer::kCopyBudgetBytes) << "laid: in use";
    // Another screen, drawn as it is, past a sweep.
    for (long f = 0; f < SdlRenderer::kSweepEveryFrames; ++f) {
        r->beginFrame(colors::kBlack);
        r->drawTriangles(pieces[kPieces].get(), v, idx);
        r->endFrame();
    }
    EXPECT_LE(r->copyBytesHeld(), SdlRenderer::kCopyBudgetBytes);
    EXPECT_EQ(log_.warningCount(), 0);
}

// A picture stretched far into a laid backdrop (the menu's backdrop over the whole output from a small
// picture) keeps no copy at that size once unused for a while: the backdrop holds what it shows. The
// picture keeps its pixels instead, and when the backdrop is made anew the copy is made again from them,
// the same.
TEST_F(HeadlessRendering, APictureStretchedFarIntoALaidBackdropKeepsItsPixelsAndNoCopy) {
    auto* r = dynamic_cast<SdlRenderer*>(&open(1280, 720));
    ASSERT_NE(r, nullptr);
    int painted = 0;
    TexturePtr tex = Texture::deferred("stretched", [&painted] {
        ++painted;
        return quadrants(64, {kRed, kGreen, kBlue, colors::kWhite});
    });
    std::vector<ScreenVertex> v;
    std::vector<int> idx;
    addRect(v, idx, {0, 0}, {1280, 720}, colors::kWhite);
    const auto frame = [&](bool backdrop) {
        r->beginFrame(colors::kBlack);
        if (backdrop) {
            EXPECT_TRUE(r->beginBackdrop());
        }
        r->drawTriangles(tex.get(), v, idx);
        const std::uint64_t key = backdrop ? r->endBackdrop() : 0;
        r->endFrame();
        return key;
    };
    const std::uint64_t key = frame(true);
    ASSERT_NE(key, 0u);
    const Picture first = save(*r, "stretched_first.bmp");
    for (long f = 0; f < SdlRenderer::kEvictAfterFrames; ++f) {
        r->beginFrame(colors::kBlack);
        ASSERT_TRUE(r->drawBackdrop(key));
        r->endFrame();
    }
    EXPECT_GE(r->copyBytesHeld(), 1280u * 720u * 4u) << "kept a while, for a screen opened a moment later";
    EXPECT_FALSE(tex->lent());
    for (long f = 0; f < SdlRenderer::kSweepEveryFrames; ++f) {
        r->beginFrame(colors::kBlack);
        ASSERT_TRUE(r->drawBackdrop(key));
        r->endFrame();
    }
    EXPECT_EQ(r->copyBytesHeld(), 0u);
    EXPECT_TRUE(tex->painted());
    EXPECT_FALSE(tex->lent()) << "its pixels are what the copy is made again from";
    // Made anew (something in it changed), then drawn whole, the backdrop shows the same picture.
    for (const bool backdrop : {true, false}) {
        frame(backdrop);
        const Picture again = save(*r, backdrop ? "stretched_backdrop.bmp" : "stretched_whole.bmp");
        ASSERT_TRUE(first.loaded() && again.loaded());
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{100, 100}, {1200, 100}, {100, 650}, {1200, 650}, {640, 360}, {639, 359}})
            EXPECT_EQ(again.at(x, y), first.at(x, y)) << x << "," << y;
    }
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(log_.warningCount(), 0);
}

} // namespace
} // namespace kd
