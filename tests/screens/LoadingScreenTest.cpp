// The loading screen: the bar fills over game time, only then does the Demo screen follow, and a
// frozen clock holds it.

#include "screens/LoadingBar.h"
#include "screens/ScreenFixture.h"

#include "engine/UI.h"

namespace kd::test {
namespace {

class LoadingScreen : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        open(screens::kLoading);
    }
    Image* fill() {
        auto* bar = engine->findObjectOfType<LoadingBar>();
        return bar ? bar->fill : nullptr;
    }
};

TEST_F(LoadingScreen, BarFillsSteadilyThenTheDemoScreenFollows) {
    ASSERT_NE(fill(), nullptr);
    ASSERT_NE(engine->find("Title"), nullptr);
    float last = -1.0f;
    // Half way through the fill the bar is partly full and the screen has not changed.
    while (engine->time().time < 0.3) {
        engine->frame(false);
        ASSERT_EQ(engine->activeSceneName(), screens::kLoading);
        ASSERT_GE(fill()->fillAmount, last);
        last = fill()->fillAmount;
    }
    EXPECT_GT(last, 0.2f);
    EXPECT_LT(last, 1.0f);

    // Then the bar is seen full before the change.
    bool sawFull = false;
    int frames = 0;
    while (engine->activeSceneName() == screens::kLoading && frames++ < 600) {
        if (Image* image = fill()) sawFull = sawFull || image->fillAmount >= 1.0f;
        engine->frame(false);
    }
    EXPECT_TRUE(sawFull);
    EXPECT_EQ(engine->activeSceneName(), screens::kDemo);
    EXPECT_LT(engine->time().time, 2.5);
    EXPECT_EQ(engine->findGameObjectsWithTag("Player").size(), 5u);
}

TEST_F(LoadingScreen, StaysWhileTheClockIsFrozen) {
    engine->time().timeScale = 0.0f;
    frames(300);
    EXPECT_EQ(engine->activeSceneName(), screens::kLoading);
    EXPECT_FLOAT_EQ(fill()->fillAmount, 0.0f);
}

} // namespace
} // namespace kd::test
