// The game's screens drawn by the software renderer with and without rectangle copies. Copies put edges on
// whole pixels and filter a scaled texture once, row by row, where the triangles sample per pixel, so the
// two pictures differ by up to a pixel's shift at edges and a little in fine patterns (the nets), never in
// what shows where. The tolerance, per screen: every pixel of the copies has a pixel of the triangles'
// picture within one pixel of it that is within 40 levels in each channel, except at most 1.5 % of the
// pixels; and the mean difference, pixel for pixel, stays under 6 levels a channel.
// The same screens drawn with and without backdrops (the unchanged opening of a frame kept and copied in)
// come out byte for byte the same, on the frame a backdrop is first made, once more has settled into it,
// and after.

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/Screens.h"
#include "support/Picture.h"
#include "support/SharedAssets.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kd::test {
namespace {

constexpr int kNear = 40;               // levels a channel
constexpr double kMostAstray = 0.015;   // share of the pixels with no near pixel round them
constexpr double kMostMeanLevels = 6.0; // pixel for pixel, over every channel
constexpr int kFrames = 20;

// The screen's pictures after each of `shots` frames (counted from 1), saved as BMP files.
std::vector<std::string> shotsOf(const std::string& screen, bool rectangles, bool backdrops, std::vector<int> shots) {
    Log log;
    log.setEcho(false);
    auto backend = makeHeadlessBackend(HeadlessBackendDef{.rectangles = rectangles, .backdrops = backdrops}, log);
    auto prefs = SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = [](const std::string&) {}});
    prefs->setInt(keys::kGameTime, 1);
    LocalDeviceServices device(
        DeviceServicesDef{.offline = true, .fixedUtcSeconds = 1798020000, .open = {}, .log = {}});
    RunState run; // outlives the engine
    auto engine = std::make_unique<Engine>(EngineDef{
        .backend = backend.get(), .preferences = prefs.get(), .device = &device, .seed = 1, .echoLog = false});
    attachRunState(*engine, run);
    registerGame(*engine, sharedAssets.library());
    EXPECT_TRUE(engine->startOn(screen));
    std::vector<std::string> paths;
    for (int frame = 1; frame <= shots.back(); ++frame) {
        engine->frame(true);
        if (std::find(shots.begin(), shots.end(), frame) == shots.end()) continue;
        // In a folder of this process's own, so test runs sharing a machine never write over each other's.
        static const TempDir dir;
        paths.push_back(dir.file("kd_paths_" + screen + (rectangles ? "_copies" : "_triangles") +
                                 (backdrops ? "_kept" : "_whole") + std::to_string(frame) + ".bmp"));
        EXPECT_TRUE(backend->renderer()->saveScreenshot(paths.back()));
    }
    engine.reset();
    return paths;
}

std::string shotOf(const std::string& screen, bool rectangles) {
    return shotsOf(screen, rectangles, true, {kFrames})[0];
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RectanglePath : public ::testing::TestWithParam<const char*> {};

TEST_P(RectanglePath, DrawsTheScreenAsTheTrianglesDoWithinTheTolerance) {
    const std::string screen = GetParam();
    const Picture triangles(shotOf(screen, false));
    const Picture copies(shotOf(screen, true));
    ASSERT_TRUE(triangles.loaded() && copies.loaded());
    ASSERT_EQ(triangles.width(), copies.width());
    ASSERT_EQ(triangles.height(), copies.height());
    const auto near = [](const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= kNear && std::abs(a.g - b.g) <= kNear && std::abs(a.b - b.b) <= kNear;
    };
    const int w = copies.width(), h = copies.height();
    long astray = 0;
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb b = copies.at(x, y), a = triangles.at(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    found = near(triangles.at(nx, ny), b);
                }
            if (!found) ++astray;
        }
    const double pixels = static_cast<double>(w) * h;
    EXPECT_LE(static_cast<double>(astray) / pixels, kMostAstray) << astray << " pixels astray";
    EXPECT_LE(sum / (3.0 * pixels), kMostMeanLevels);
    // The screens are not blank: what is compared holds a picture.
    EXPECT_NE(copies.at(640, 360), (Rgb{0, 0, 0}));
}

TEST_P(RectanglePath, BackdropsLeaveTheScreenAsDrawnWhole) {
    // The first backdrop is made on frame 2; the parts still since then settle into a new one after
    // DrawList::kSettleFrames more.
    const int settled = 2 + DrawList::kSettleFrames + 1;
    const std::vector<int> frames{1, 2, 3, settled, settled + 1, settled + 10};
    const std::vector<std::string> kept = shotsOf(GetParam(), true, true, frames);
    const std::vector<std::string> whole = shotsOf(GetParam(), true, false, frames);
    ASSERT_EQ(kept.size(), frames.size());
    ASSERT_EQ(whole.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string a = bytesOf(kept[i]);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == bytesOf(whole[i])) << "frame " << frames[i] << " differs";
    }
}

// A screen that stands still looks the same once the renderer's copies hold the only pixels of its
// textures (their own lent to the copies) as on the frames before.
TEST(RendererCopies, AStillScreenLooksTheSameOnceItsTexturesLendTheirPixels) {
    const int before = 2 + DrawList::kSettleFrames + 1;
    const int lent = static_cast<int>(SdlRenderer::kLendAfterFrames + 2 * SdlRenderer::kSweepEveryFrames);
    for (const char* screen : {screens::kSettings, screens::kStadium}) {
        const std::vector<std::string> shots = shotsOf(screen, true, true, {before, lent});
        ASSERT_EQ(shots.size(), 2u);
        const std::string a = bytesOf(shots[0]);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == bytesOf(shots[1])) << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RectanglePath,
                         ::testing::Values(screens::kMenu, screens::kGame, screens::kShop, screens::kTournament,
                                           screens::kPenalty, screens::kDemo),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
} // namespace kd::test
