// The renderer the window and headless runs share, drawn into memory and read back from saved files:
// what reaches the picture, where a reference point lands under a letterbox, textures, text.

#include "engine/render/SdlRenderer.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kd {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255}, kBlackPx{0, 0, 0};

void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A saved screenshot loaded back from disk.
class Picture {
public:
    explicit Picture(const std::string& path) {
        const bool png = path.ends_with(".png");
        SDL_Surface* loaded = png ? IMG_Load(path.c_str()) : SDL_LoadBMP(path.c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Output pixel, origin top-left.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

std::string tempFile(const std::string& name) { return ::testing::TempDir() + "kd_renderer_" + name; }

// Appends an axis-aligned rectangle in reference pixels as two triangles.
void addRect(std::vector<ScreenVertex>& v, std::vector<int>& idx, Vec2 lo, Vec2 hi, Color c) {
    const int base = static_cast<int>(v.size());
    v.push_back({{lo.x, lo.y}, c, {0, 1}});
    v.push_back({{hi.x, lo.y}, c, {1, 1}});
    v.push_back({{hi.x, hi.y}, c, {1, 0}});
    v.push_back({{lo.x, hi.y}, c, {0, 0}});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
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

// A full-screen pitch with a large texture is what the software rasteriser gets wrong unless the renderer
// cuts it up; the cut pieces must still map every quadrant of the texture where it belongs.
TEST_F(HeadlessRendering, ALargeTextureFillingTheScreenMapsEachQuadrant) {
    Renderer& r = open(1280, 720);
    constexpr int kSize = 1024;
    TexturePtr tex = Texture::make("pitch", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool right = x >= kSize / 2, bottom = y >= kSize / 2;
            tex->setPixel(x, y, bottom ? (right ? colors::kBlack : colors::kWhite) : (right ? kGreen : kRed));
        }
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

} // namespace
} // namespace kd
