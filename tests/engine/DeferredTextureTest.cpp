// A texture that stands for its maker: painted once, when first needed, and again after its pixels were
// let go; and the renderer, which leaves such a texture out of a frame that cannot wait for it, but waits
// for it in a frame that must be whole (a headless screenshot, a window's first frame).

#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kd {
namespace {

using namespace test;

constexpr auto kNoWait = std::chrono::steady_clock::time_point::min();
constexpr auto kWholeFrame = std::chrono::steady_clock::time_point::max();

struct Counted {
    int made = 0;
    Texture::Maker maker(Color fill) {
        return [this, fill] {
            ++made;
            return Texture::make("made", 4, 2, fill);
        };
    }
};

// A worker that runs what it was handed only when told to.
struct HeldWorker {
    std::vector<std::function<void()>> jobs;
    Texture::Handoff handoff() {
        return [this](std::function<void()> job) {
            jobs.push_back(std::move(job));
            return true;
        };
    }
    void runAll() {
        for (auto& job : std::exchange(jobs, {})) job();
    }
};

TEST(DeferredTexture, IsPaintedOnceWhenFirstNeededAndAgainAfterItsPixelsAreLetGo) {
    Counted counted;
    const TexturePtr t = Texture::deferred("shell", counted.maker(Color{1, 0, 0, 1}));
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(t->width, 0);
    EXPECT_EQ(counted.made, 0);
    EXPECT_FALSE(t->dropPixels()) << "nothing painted, nothing to let go";

    EXPECT_EQ(t->pixel(3, 1), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->name, "shell") << "its own name, not its maker's";
    const std::vector<std::uint8_t> first = t->rgba;
    const std::uint64_t id = t->id;
    t->paint();
    EXPECT_EQ(counted.made, 1);

    ASSERT_TRUE(t->dropPixels());
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(t->rgba.capacity(), 0u) << "the buffer itself is freed, not only emptied";
    EXPECT_TRUE(t->readyBy(kWholeFrame)) << "no handoff: painted where it is needed";
    EXPECT_EQ(counted.made, 2);
    EXPECT_EQ(t->rgba, first);
    EXPECT_EQ(t->id, id) << "the backend's copy stays keyed on the same texture";

    const TexturePtr plain = Texture::make("plain", 2, 2);
    EXPECT_TRUE(plain->painted());
    EXPECT_FALSE(plain->dropPixels());
    EXPECT_TRUE(plain->readyBy(kNoWait));
}

TEST(DeferredTexture, AFrameThatCannotWaitHandsItOffOnceAndAWholeFramePaintsItHere) {
    Counted counted;
    HeldWorker worker;
    const TexturePtr t = Texture::deferred("shell", counted.maker(colors::kWhite), worker.handoff());
    EXPECT_FALSE(t->readyBy(kNoWait));
    EXPECT_FALSE(t->readyBy(kNoWait));
    EXPECT_EQ(worker.jobs.size(), 1u) << "handed off once, however often it is asked for";
    EXPECT_FALSE(t->takeDrawn());
    worker.runAll();
    EXPECT_TRUE(t->readyBy(kNoWait));
    EXPECT_TRUE(t->takeDrawn());
    EXPECT_FALSE(t->takeDrawn());
    EXPECT_EQ(counted.made, 1);

    // A frame that must be whole does not wait for a worker that may be busy: it paints the texture itself,
    // and the job handed off before finds it painted.
    const TexturePtr u = Texture::deferred("shell", counted.maker(colors::kWhite), worker.handoff());
    EXPECT_FALSE(u->readyBy(kNoWait));
    EXPECT_TRUE(u->readyBy(kWholeFrame));
    worker.runAll();
    EXPECT_EQ(counted.made, 2);

    // A texture gone before the worker reaches it costs nothing.
    const int before = counted.made;
    {
        const TexturePtr gone = Texture::deferred("shell", counted.maker(colors::kWhite), worker.handoff());
        EXPECT_FALSE(gone->readyBy(kNoWait));
    }
    worker.runAll();
    EXPECT_EQ(counted.made, before);
}

// Draws a green quad over the whole reference layout on a blue clear, and reads the middle pixel back.
Rgb drawQuad(Backend& backend, const Texture& texture) {
    Renderer& r = *backend.renderer();
    const std::vector<ScreenVertex> v{{{0, 0}, colors::kWhite, {0, 1}},
                                      {{1280, 0}, colors::kWhite, {1, 1}},
                                      {{1280, 720}, colors::kWhite, {1, 0}},
                                      {{0, 720}, colors::kWhite, {0, 0}}};
    const std::vector<int> idx{0, 1, 2, 0, 2, 3};
    r.beginFrame(Color{0, 0, 1, 1});
    r.drawTriangles(&texture, v, idx);
    r.endFrame();
    const TempDir dir;
    const std::string path = dir.file("kd_deferred.bmp");
    EXPECT_TRUE(r.saveScreenshot(path));
    return Picture(path).at(64, 36);
}

TEST(DeferredTexture, ARendererLeavesOutWhatIsNotReadyUnlessItsFramesMustBeWhole) {
    Log log;
    log.setEcho(false);
    Counted counted;
    HeldWorker worker;
    {
        // A window's renderer: a frame waits a little, then goes on without the texture.
        auto window = makeHeadlessBackend({.render = true, .width = 128, .height = 72, .artWaitSeconds = 0.001}, log);
        const TexturePtr t = Texture::deferred("shell", counted.maker(Color{0, 1, 0, 1}), worker.handoff());
        EXPECT_EQ(drawQuad(*window, *t), kBluePx);
        ASSERT_EQ(worker.jobs.size(), 1u);
        worker.runAll();
        EXPECT_EQ(drawQuad(*window, *t), kGreenPx);
    }
    {
        // A window opens on a whole first frame; the frames after it wait a little, as before.
        auto window = makeHeadlessBackend(
            {.render = true, .width = 128, .height = 72, .artWaitSeconds = 0.001, .firstFrameWaitsForArt = true}, log);
        const TexturePtr first = Texture::deferred("shell", counted.maker(Color{0, 1, 0, 1}), worker.handoff());
        EXPECT_EQ(drawQuad(*window, *first), kGreenPx);
        EXPECT_TRUE(worker.jobs.empty()) << "painted where the first frame needed it";
        const TexturePtr later = Texture::deferred("shell", counted.maker(Color{0, 1, 0, 1}), worker.handoff());
        EXPECT_EQ(drawQuad(*window, *later), kBluePx);
        EXPECT_EQ(worker.jobs.size(), 1u);
        worker.runAll();
    }
    {
        // A headless screenshot's renderer waits for all of its art.
        auto headless = makeHeadlessBackend({.render = true, .width = 128, .height = 72}, log);
        const TexturePtr t = Texture::deferred("shell", counted.maker(Color{0, 1, 0, 1}), worker.handoff());
        EXPECT_EQ(drawQuad(*headless, *t), kGreenPx);
        EXPECT_TRUE(worker.jobs.empty());
    }
}

} // namespace
} // namespace kd
