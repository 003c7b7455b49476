// The loading screen's layout: the bar is as long as the ball's run, so the ball rides the fill's edge
// from one end to the other; a frozen clock holds the screen; it leads to the screen at position 1.

#include "screens/ScreenFixture.h"
#include "screens/Screens.h"

#include "core/ScreenNames.h"
#include "engine/UI.h"
#include "frontend/Loader.h"
#include "presentation/SoundManager.h"

namespace kd::test {
namespace {

class LoadingScreen : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        open(screens::kLoading);
        loader = engine->findObjectOfType<Loader>();
        ASSERT_NE(loader, nullptr);
    }
    // Centre of the ball and the drawn edge of the fill, in layout pixels.
    float ballX() const { return loader->Ball->getComponent<RectTransform>()->worldRect().center().x; }
    float fillEdgeX() const {
        const RectTransform::Rect bar = loader->gameObject().getComponent<RectTransform>()->worldRect();
        return bar.min.x + bar.size().x * loader->fillImg->fillAmount;
    }
    Loader* loader = nullptr;
};

TEST_F(LoadingScreen, BallRidesTheEdgeOfTheFillAllTheWayThenTheMenuOpens) {
    ASSERT_NE(engine->find("Title"), nullptr);
    EXPECT_FLOAT_EQ(loader->gameObject().getComponent<RectTransform>()->worldRect().size().x, Loader::kBallTravel);
    int frameCount = 0;
    bool sawFull = false;
    while (engine->activeSceneName() == screens::kLoading && frameCount++ < 1000) {
        engine->frame(false);
        if (engine->activeSceneName() != screens::kLoading) break;
        ASSERT_NEAR(ballX(), fillEdgeX(), 1e-3f);
        sawFull = sawFull || loader->fillImg->fillAmount == 1.0f;
    }
    EXPECT_TRUE(sawFull);
    EXPECT_EQ(engine->activeSceneName(), engine->screenNames().at(1));
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
}

TEST_F(LoadingScreen, StaysWhileTheClockIsFrozen) {
    engine->time().timeScale = 0.0f;
    frames(300);
    EXPECT_EQ(engine->activeSceneName(), screens::kLoading);
    EXPECT_FLOAT_EQ(loader->fillImg->fillAmount, 0.0f);
}

} // namespace
} // namespace kd::test
