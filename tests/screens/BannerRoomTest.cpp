// Every screen with the simulated network's banner along its bottom: what a player taps, and the pitch
// with the pieces along its boards, stays above the strip.

#include "ads/AdsFixture.h"
#include "engine/Physics.h"
#include "modes/GoalKeeperController.h"
#include "screens/PitchLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace kd::test {
namespace {

// What a screen must show whole above the banner, besides every button: UI panels by name, and points of
// the world that the main camera must show there.
struct ScreenCase {
    const char* screen;
    std::vector<const char*> panels;
    std::vector<Vec3> world;
};

const art::PitchFrame kPitch = pitch::PitchArt{}.frame;
// The foot of the bottom board (outside the line by its width), and the top of a disc against it.
constexpr float kBoardFoot = -0.45f;
constexpr float kDiscTop = -1.0f;
const float kMiddleX = 0.5f * (kPitch.minX + kPitch.maxX);

const ScreenCase kScreens[] = {
    {screens::kMenu, {}, {}},
    {screens::kConfig, {}, {}},
    {screens::kStadium, {}, {}},
    {screens::kGame,
     {},
     {{kPitch.minX, kPitch.minY + kBoardFoot, 0.0f},
      {kMiddleX, kPitch.minY + kBoardFoot, 0.0f},
      {kPitch.maxX, kPitch.minY + kBoardFoot, 0.0f},
      {kPitch.minX, kPitch.minY, kDiscTop},
      {kMiddleX, kPitch.minY, kDiscTop},
      {kPitch.maxX, kPitch.minY, kDiscTop}}},
    // The goal's low post and the keeper at the foot of its reach.
    {screens::kPenalty,
     {"KickCaption"},
     {{kPitch.maxX, kPitch.goalMinY, kDiscTop},
      {kPitch.maxX - 1.0f, -GoalKeeperController::kBand - pitch::kDiscRadius, kDiscTop}}},
    {screens::kTournament, {"NextMatch", "QuitGroup"}, {}},
    {screens::kShop, {}, {}},
    {screens::kShopFormation, {}, {}},
    {screens::kShopTeam, {}, {}},
    {screens::kBuyCoin, {}, {}},
    {screens::kSettings, {}, {}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.screen; }

class BannerRoom : public AdsFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The screen with the banner on it, as the loading screen's start of the ads leaves every screen.
    void openWithBanner(const char* screen) {
        startRun(AdsMode::NetOne);
        ASSERT_TRUE(engine->startOn(screens::kMenu));
        step(1);
        facade().CheckFirstAndInitialize();
        seconds(3.0);
        engine->loadScene(screen);
        step(2);
        const GameObject* banner = engine->find(adOverlay::kBanner);
        ASSERT_NE(banner, nullptr) << "no banner on " << screen;
        bannerTop = banner->getComponent<RectTransform>()->worldRect().max.y;
        ASSERT_GT(bannerTop, 0.0f);
    }

    // Whether `object` belongs to the ads' own overlay.
    static bool inAdOverlay(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->parent())
            if (o->name() == adOverlay::kCanvas) return true;
        return false;
    }

    float bannerTop = 0.0f;
};

std::string screenName(const ::testing::TestParamInfo<ScreenCase>& info) {
    std::string name = info.param.screen;
    for (char& c : name)
        if (c == '-' || c == '_') c = 'X';
    return name;
}

TEST_P(BannerRoom, ButtonsPanelsAndThePitchStayAboveTheBanner) {
    const ScreenCase& c = GetParam();
    openWithBanner(c.screen);
    ASSERT_EQ(engine->activeSceneName(), c.screen);

    int buttons = 0;
    for (const auto& owned : engine->objects()) {
        const GameObject& o = *owned;
        if (o.destroyed() || !o.activeInHierarchy() || inAdOverlay(o) || !o.getComponent<Button>()) continue;
        const auto* box = o.getComponent<RectTransform>();
        ASSERT_NE(box, nullptr) << o.name();
        EXPECT_GE(box->worldRect().min.y, bannerTop - 0.01f) << o.name() << " reaches under the banner";
        ++buttons;
    }
    // The 3-D cards and buttons of the stage screens: their foot as the camera shows it.
    if (const Camera* camera = engine->mainCamera())
        for (const auto& owned : engine->objects()) {
            const GameObject& o = *owned;
            const auto* box = o.getComponent<BoxCollider>();
            if (o.destroyed() || !o.activeInHierarchy() || !box || box->isTrigger() || !o.getComponent<MeshRenderer>())
                continue;
            const Transform& t = o.transform();
            const Vec3 foot = t.position() - t.up() * (0.5f * std::abs(box->size().y * t.lossyScale().y));
            EXPECT_GE(camera->worldToScreenPoint(foot).y, bannerTop - 0.01f) << o.name() << " reaches under the banner";
            ++buttons;
        }
    EXPECT_GT(buttons + c.panels.size() + c.world.size(), 0u) << "nothing was checked";

    for (const char* name : c.panels) {
        const GameObject* panel = engine->find(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_GE(panel->getComponent<RectTransform>()->worldRect().min.y, bannerTop - 0.01f)
            << name << " reaches under the banner";
    }

    if (c.world.empty()) return;
    const Camera* camera = engine->mainCamera();
    ASSERT_NE(camera, nullptr);
    for (const Vec3& p : c.world)
        EXPECT_GE(camera->worldToScreenPoint(p).y, bannerTop)
            << "(" << p.x << ", " << p.y << ", " << p.z << ") shows under the banner";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BannerRoom, ::testing::ValuesIn(kScreens), screenName);

} // namespace
} // namespace kd::test
