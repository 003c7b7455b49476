// The game's screens drawn by the software renderer with and without rectangle copies. Copies put edges on
// whole pixels and filter a scaled texture once, row by row, where the triangles sample per pixel, so the
// two pictures differ by up to a pixel's shift at edges and a little in fine patterns (the nets), never in
// what shows where. The tolerance, per screen: every pixel of the copies has a pixel of the triangles'
// picture within one pixel of it that is within 40 levels in each channel, except at most 1.5 % of the
// pixels; and the mean difference, pixel for pixel, stays under 6 levels a channel.

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/Screens.h"
#include "support/Picture.h"
#include "support/SharedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace kd::test {
namespace {

constexpr int kNear = 40;               // levels a channel
constexpr double kMostAstray = 0.015;   // share of the pixels with no near pixel round them
constexpr double kMostMeanLevels = 6.0; // pixel for pixel, over every channel
constexpr int kFrames = 20;

std::string shotOf(const std::string& screen, bool rectangles) {
    Log log;
    log.setEcho(false);
    auto backend = makeHeadlessBackend(HeadlessBackendDef{.rectangles = rectangles}, log);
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
    for (int i = 0; i < kFrames; ++i) engine->frame(true);
    const std::string path =
        ::testing::TempDir() + "kd_paths_" + screen + (rectangles ? "_copies" : "_triangles") + ".bmp";
    EXPECT_TRUE(backend->renderer()->saveScreenshot(path));
    engine.reset();
    return path;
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

INSTANTIATE_TEST_SUITE_P(Screens, RectanglePath,
                         ::testing::Values(screens::kMenu, screens::kGame, screens::kShop, screens::kTournament,
                                           screens::kPenalty),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
} // namespace kd::test
