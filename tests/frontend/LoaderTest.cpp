// The loading bar: its target rises in random steps at random moments, the bar follows it no faster
// than half its length a second with the ball on its edge, and the menu opens once, a little after the
// bar is full. Several seeds, since every step and delay is drawn at random.

#include "support/FrontendFixture.h"

#include "core/ScreenNames.h"
#include "engine/UI.h"
#include "frontend/Loader.h"

#include <cmath>

namespace kd::test {
namespace {

class LoaderRun : public FrontendFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        startEngine(GetParam());
        open(screens::kLoading);
        loader = engine->findObjectOfType<Loader>();
        ASSERT_NE(loader, nullptr);
    }
    Loader* loader = nullptr;
    static constexpr double kEps = 1e-4;
};

TEST_P(LoaderRun, BarKeepsItsPaceThenTheMenuFollows) {
    float lastFill = 0.0f;
    double fullAt = -1.0;
    int frameCount = 0;
    while (engine->activeSceneName() == screens::kLoading && frameCount++ < 2000) {
        engine->frame(false);
        if (engine->activeSceneName() != screens::kLoading) break;
        const float fill = loader->fillImg->fillAmount;
        const float dt = engine->time().deltaTime;
        ASSERT_GE(fill, lastFill);
        ASSERT_LE(fill - lastFill, 0.5f * dt + kEps) << "at " << engine->time().time << " s";
        ASSERT_LE(fill, 1.0f);
        ASSERT_LE(fill, loader->incrFloat + kEps);
        const Vec2 ball = loader->Ball->getComponent<RectTransform>()->anchoredPosition;
        ASSERT_FLOAT_EQ(ball.x, fill * 578.0f);
        ASSERT_FLOAT_EQ(ball.y, 3.1f);
        if (fill == 1.0f && fullAt < 0.0) fullAt = engine->time().time;
        lastFill = fill;
    }
    ASSERT_GE(fullAt, 0.0) << "the bar never filled";
    EXPECT_GE(fullAt, 2.0 - kEps);
    ASSERT_EQ(engine->activeSceneName(), screens::kMenu);
    // The change is asked for in the frame that runs the delayed call and made at that frame's end.
    const double waited = engine->time().time - fullAt;
    EXPECT_GE(waited, 0.4 - kEps);
    EXPECT_LE(waited, 1.5 + 1.0 / 60.0 + kEps);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
}

TEST_P(LoaderRun, TargetRisesBySmallStepsAtRandomMoments) {
    std::vector<std::pair<double, float>> raises;
    float last = loader->incrFloat;
    while (engine->time().time < 6.0 && engine->activeSceneName() == screens::kLoading) {
        engine->frame(false);
        if (engine->activeSceneName() != screens::kLoading) break;
        if (loader->incrFloat != last) raises.emplace_back(engine->time().time, loader->incrFloat - last);
        last = loader->incrFloat;
    }
    ASSERT_GE(raises.size(), 3u);
    const double frame = 1.0 / 60.0 + kEps;
    EXPECT_GE(raises[0].first, 0.1 - kEps);
    // Delays count from the first frame, where the Loader starts.
    EXPECT_LE(raises[0].first, 0.6 + 2.0 * frame);
    for (std::size_t i = 0; i < raises.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(raises[i].second, 0.05f - 1e-5f);
        EXPECT_LE(raises[i].second, 0.15f + 1e-5f);
        if (i == 0) continue;
        const double gap = raises[i].first - raises[i - 1].first;
        EXPECT_GE(gap, 0.1 - kEps);
        EXPECT_LE(gap, 1.0 + frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LoaderRun, ::testing::Values(1u, 2u, 3u, 4u, 5u, 42u, 99u, 2024u));

} // namespace
} // namespace kd::test
