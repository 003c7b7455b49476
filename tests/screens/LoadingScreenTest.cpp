// The loading screen's layout: the bar is as long as the ball's run, so the ball rides the fill's edge
// from one end to the other; a frozen clock holds the screen; it leads to the screen at position 1.

#include "screens/LoadingScreen.h"
#include "screens/RunState.h"
#include "screens/ScreenFixture.h"
#include "screens/Screens.h"

#include "core/ScreenNames.h"
#include "engine/UI.h"
#include "frontend/Loader.h"
#include "presentation/SoundManager.h"

#include <functional>
#include <future>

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

// The program has the worker make the loading screen's art while the window opens. Then the screen's
// build and first frame make next to nothing themselves: with the worker held from there on, every piece
// that appears is one the screens' thread made.
class LoadingScreenAhead : public EngineFixture {
protected:
    // Pieces made while the loading screen is built and runs its first frame, after `before` has run.
    int madeByTheScreen(const std::function<void(GameAssets&)>& before) {
        GameAssets library;
        before(library);
        library.finishPreparing();
        std::promise<void> release;
        library.prepare([held = release.get_future().share()](GameAssets&) { held.wait(); });
        const int ahead = library.tally().pieces;
        {
            RunState state;
            Engine screen(EngineDef{.backend = backend.get(), .preferences = prefs.get(), .echoLog = false});
            attachRunState(screen, state);
            registerGame(screen, library);
            EXPECT_TRUE(screen.startOn(screens::kLoading));
            screen.frame(false);
        }
        const int made = library.tally().pieces - ahead;
        release.set_value();
        return made;
    }
};

TEST_F(LoadingScreenAhead, ItsPicturesAndSoundsAreMadeBeforeItIsBuilt) {
    const int alone = madeByTheScreen([](GameAssets&) {});
    const int ahead = madeByTheScreen([](GameAssets& a) { prepareLoadingScreen(a); });
    EXPECT_GT(alone, 10) << "the screen no longer makes its own art, so this test shows nothing";
    // The music follows the ground in the store, which opens only once the window is there.
    EXPECT_EQ(ahead, 1) << "made without the worker: " << alone;
}

} // namespace
} // namespace kd::test
