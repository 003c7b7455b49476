// The backdrop: the unchanged opening of a frame kept by the renderer and copied in. The same scene runs
// in two engines, one renderer keeping backdrops and one drawing every frame whole, and every compared
// frame must come out byte for byte the same, also on the frame right after a part of the backdrop
// changed.

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneRenderer.h"
#include "engine/UI.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kd::test {
namespace {

// A quarter of the reference layout keeps the pictures small; the letterbox scales as in a window.
constexpr int kWidth = 320, kHeight = 180;
constexpr int kSettle = DrawList::kSettleFrames;

// The pieces of the scene a case may change.
struct Scene {
    Camera* camera = nullptr;
    GameObject* pitch = nullptr; // a textured quad under everything
    MeshRenderer* mark = nullptr;
    GameObject* runner = nullptr; // moved by the test
    GameObject* panel = nullptr;
    Text* label = nullptr;
    TexturePtr grass;
};

MeshRenderer* piece(Engine& e, const std::string& name, MeshPtr mesh, Vec3 at, Vec3 size, Color color, int layer) {
    GameObject* o = e.createObject(name);
    o->transform().setPosition(at);
    o->transform().setLocalScale(size);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material.color = color;
    r->material.lit = false;
    r->layer = layer;
    return r;
}

void buildScene(Engine& e, Scene& s) {
    GameObject* eye = e.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->transform().setPosition({0.0f, 0.0f, -10.5f});
    s.camera = eye->addComponent<Camera>();
    s.camera->orthographic = true;
    s.camera->orthographicSize = 5.0f;
    s.camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1.0f};

    s.grass = Texture::make("grass", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            s.grass->setPixel(x, y, (x + y) % 2 ? Color{0.2f, 0.6f, 0.2f, 1.0f} : Color{0.3f, 0.7f, 0.3f, 1.0f});
    MeshRenderer* pitch = piece(e, "Pitch", Mesh::quad(), {0, 0, 0}, {12, 8, 1}, colors::kWhite, 0);
    pitch->material.mainTexture = s.grass;
    s.pitch = &pitch->gameObject();
    // A texture of its own, so the mark is a draw of its own and not one with the runner's.
    s.mark = piece(e, "Mark", Mesh::disc(), {-3, 2, -0.1f}, {1.5f, 1.5f, 0.1f}, Color{1, 1, 1, 1}, 1);
    s.mark->material.mainTexture = Texture::make("mark", 2, 2, Color{0.9f, 0.9f, 0.2f, 1.0f});
    s.runner = &piece(e, "Runner", Mesh::disc(), {-4, -2, -0.5f}, {1, 1, 0.2f}, Color{1, 0, 0, 1}, 2)->gameObject();

    GameObject* canvas = e.createObject("Canvas");
    canvas->addComponent<Canvas>();
    s.panel = e.createObject("Panel", canvas);
    auto* box = s.panel->addComponent<RectTransform>();
    box->anchoredPosition = {0.0f, 250.0f};
    box->sizeDelta = {500.0f, 120.0f};
    s.panel->addComponent<Image>()->color = Color{0.1f, 0.1f, 0.5f, 0.7f};
    GameObject* label = e.createObject("Label", s.panel);
    label->addComponent<RectTransform>()->sizeDelta = {500.0f, 120.0f};
    s.label = label->addComponent<Text>();
    s.label->text = "SCORE 0";
    s.label->fontSize = 64;
}

// One engine and its renderer, drawing through a SceneRenderer of the test's own so that its draw list
// can be read.
struct Run {
    Log log;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> scene;
    Scene parts;
    TempDir shots; // a folder of this process's own: other test runs may share the machine
    std::string shotPath;

    // `artWaitSeconds` as SdlRendererDef has it: by default every frame waits for all of its art.
    explicit Run(bool backdrops, double artWaitSeconds = -1.0) {
        log.setEcho(false);
        backend = makeHeadlessBackend(HeadlessBackendDef{.render = true,
                                                         .width = kWidth,
                                                         .height = kHeight,
                                                         .backdrops = backdrops,
                                                         .artWaitSeconds = artWaitSeconds},
                                      log);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        engine->registerScreen("Backdrop", [this](Engine& e) { buildScene(e, parts); });
        engine->startOn("Backdrop");
        scene = std::make_unique<SceneRenderer>(*engine);
        // One file per test: CTest runs the tests of this folder side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        shotPath = shots.file("kd_backdrop_" + test + (backdrops ? "_kept" : "_whole") + ".bmp");
    }
    ~Run() {
        scene.reset();
        engine.reset();
    }

    // Drawn through `via` when given (a renderer passing the draws on to the run's own).
    void frame(bool moveRunner, Renderer* via = nullptr) {
        if (moveRunner) {
            const Vec3 p = parts.runner->transform().position();
            parts.runner->transform().setPosition(p + Vec3{0.05f, 0.02f, 0.0f});
        }
        engine->frame(false);
        scene->render(via ? *via : *backend->renderer());
    }

    std::string picture() const {
        EXPECT_TRUE(backend->renderer()->saveScreenshot(shotPath));
        std::ifstream in(shotPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const DrawList& drawList() const { return scene->drawList(); }
};

// Passes everything on to another renderer, counting the draws.
struct CountingRenderer final : Renderer {
    explicit CountingRenderer(Renderer& to) : inner(to) {}
    void beginFrame(const Color& clear) override { inner.beginFrame(clear); }
    void drawTriangles(const Texture* texture, std::span<const ScreenVertex> vertices,
                       std::span<const int> indices) override {
        ++draws;
        inner.drawTriangles(texture, vertices, indices);
    }
    TexturePtr renderText(const std::string& text, int pixelHeight, bool bold) override {
        return inner.renderText(text, pixelHeight, bold);
    }
    float pixelScale() const override { return inner.pixelScale(); }
    void endFrame() override { inner.endFrame(); }
    bool saveScreenshot(const std::string& path) override { return inner.saveScreenshot(path); }
    bool beginBackdrop() override { return inner.beginBackdrop(); }
    std::uint64_t endBackdrop() override { return inner.endBackdrop(); }
    bool drawBackdrop(std::uint64_t key) override { return inner.drawBackdrop(key); }
    bool extendBackdrop(std::uint64_t key) override { return inner.extendBackdrop(key); }
    void screenOpened() override { inner.screenOpened(); }
    bool wantsFirstDraws() const override { return inner.wantsFirstDraws(); }
    void firstDraws(std::span<const Texture* const> textures) override { inner.firstDraws(textures); }

    Renderer& inner;
    std::size_t draws = 0;
};

struct Twin {
    Run kept{true};
    Run whole{false};
    Twin() = default;
    // The kept run's frames wait for art as a window's do, `artWaitSeconds` at most.
    explicit Twin(double artWaitSeconds) : kept(true, artWaitSeconds) {}

    void frames(int n, bool moveRunner = true) {
        for (int i = 0; i < n; ++i) {
            kept.frame(moveRunner);
            whole.frame(moveRunner);
        }
    }
    void change(const std::function<void(Scene&)>& fn) {
        fn(kept.parts);
        fn(whole.parts);
    }
    void expectSamePicture(const std::string& when) const {
        const std::string a = kept.picture(), b = whole.picture();
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << when << ": the frame drawn on the backdrop differs from the frame drawn whole";
    }
};

TEST(Backdrop, PartsThatChangeEveryFrameStayOutAndStillOnesJoinOnceSettled) {
    Twin twin;
    twin.frames(2);
    // The pitch and the mark stand still; the runner moves every frame, so what is drawn after it (the
    // panel and its text) is drawn every frame.
    const std::size_t opening = twin.kept.drawList().lastKeptRuns();
    EXPECT_EQ(opening, 2u);
    twin.frames(2 * kSettle);
    EXPECT_EQ(twin.kept.drawList().lastKeptRuns(), opening);
    EXPECT_EQ(twin.kept.drawList().backdropsMade(), 1u) << "a moving piece must not have the backdrop remade";
    twin.expectSamePicture("runner moving");

    // Once the runner stops, everything joins the backdrop, after kSettleFrames frames and not before.
    twin.frames(kSettle - 1, false);
    EXPECT_EQ(twin.kept.drawList().lastKeptRuns(), opening);
    twin.frames(2, false);
    EXPECT_GT(twin.kept.drawList().lastKeptRuns(), opening);
    EXPECT_EQ(twin.kept.drawList().backdropsMade(), 2u);
    twin.expectSamePicture("all still");
}

// A longer opening that has settled is drawn on top of the backdrop holding the shorter one: the frame it
// joins on draws what it adds and what comes after it, not the opening again (whose pieces may keep no
// copies of their own meanwhile).
TEST(Backdrop, ALongerOpeningJoinsByBeingDrawnOnTopOfTheBackdrop) {
    Twin twin;
    CountingRenderer counting(*twin.kept.backend->renderer());
    const auto frames = [&twin, &counting](int n, bool moveRunner) {
        for (int i = 0; i < n; ++i) {
            counting.draws = 0;
            twin.kept.frame(moveRunner, &counting);
            twin.whole.frame(moveRunner);
        }
    };
    frames(2 * kSettle, true);
    const std::size_t opening = twin.kept.drawList().lastKeptRuns();
    ASSERT_EQ(opening, 2u);
    frames(kSettle - 1, false);
    for (int more = 0; more < 2 && twin.kept.drawList().lastKeptRuns() == opening; ++more) frames(1, false);
    const std::size_t all = twin.kept.drawList().lastKeptRuns();
    ASSERT_GT(all, opening) << "the runner, the panel and its text joined";
    EXPECT_EQ(counting.draws, all - opening);
    EXPECT_EQ(twin.kept.drawList().backdropsMade(), 2u);
    twin.expectSamePicture("the frame the rest joined on");
    frames(1, false);
    EXPECT_EQ(counting.draws, 0u);
    twin.expectSamePicture("the frame after");
}

TEST(Backdrop, AChangeToAKeptPartShowsOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"pitch moved",
         [](Scene& s) {
             s.pitch->transform().setPosition({0.5f, 0.0f, 0.0f});
         }},
        {"mark recoloured",
         [](Scene& s) {
             s.mark->material.color = Color{1, 0.5f, 0, 1};
         }},
        {"mark hidden", [](Scene& s) { s.mark->gameObject().setActive(false); }},
        {"texture repainted",
         [](Scene& s) {
             s.grass->setPixel(3, 3, Color{1, 1, 1, 1});
             s.grass->changed();
         }},
        {"panel recoloured",
         [](Scene& s) {
             s.panel->getComponent<Image>()->color = Color{0.6f, 0.1f, 0.1f, 0.7f};
         }},
        {"label rewritten", [](Scene& s) { s.label->text = "SCORE 1"; }},
        {"panel moved", [](Scene& s) { s.panel->getComponent<RectTransform>()->anchoredPosition.x = 40.0f; }},
        {"camera moved",
         [](Scene& s) {
             s.camera->transform().setPosition({0.02f, 0.0f, -10.5f});
         }},
        {"background changed",
         [](Scene& s) {
             s.camera->backgroundColor = Color{0.3f, 0.2f, 0.1f, 1.0f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Twin twin;
        // All of it still and settled into the backdrop.
        twin.frames(kSettle + 2, false);
        ASSERT_GT(twin.kept.drawList().lastKeptRuns(), 2u);
        const std::string before = twin.kept.picture();
        twin.change(c.change);
        twin.frames(1, false);
        EXPECT_TRUE(twin.kept.picture() != before) << "the change does not show";
        twin.expectSamePicture("the frame of the change");
        twin.frames(kSettle + 2, false);
        twin.expectSamePicture("settled again");
    }
}

TEST(Backdrop, ArtLeftOutOfAFrameWhileBeingPaintedShowsOnceItIsPainted) {
    // The pitch's picture is painted on a worker that the test holds back, so the window's frames go on
    // without it until well past the point where the still pitch would join the backdrop.
    std::vector<std::function<void()>> held;
    Twin twin(0.001);
    const Color green{0.2f, 0.6f, 0.2f, 1.0f};
    const auto grass = [green] { return Texture::make("grass", 8, 8, green); };
    twin.kept.parts.pitch->getComponent<MeshRenderer>()->material.mainTexture =
        Texture::deferred("grass", grass, [&held](std::function<void()> job) {
            held.push_back(std::move(job));
            return true;
        });
    twin.whole.parts.pitch->getComponent<MeshRenderer>()->material.mainTexture = Texture::deferred("grass", grass);
    twin.frames(kSettle + 5, false);
    ASSERT_FALSE(held.empty());
    for (auto& job : std::exchange(held, {})) job();
    twin.frames(1, false);
    twin.expectSamePicture("the frame after the pitch's picture was painted");
}

// A still piece of the backdrop is drawn only into it, yet it is on show every frame the backdrop is laid:
// its copies stay, its picture is not handed back to be painted again, and the backdrop is not made anew
// for it, however long the match goes on (it was, every five and a half seconds).
TEST(Backdrop, ItsStillPiecesKeepTheirCopiesWhileItIsLaid) {
    std::vector<std::function<void()>> handedBack;
    test::Run kept(true);
    kept.parts.pitch->getComponent<MeshRenderer>()->material.mainTexture = Texture::deferred(
        "grass",
        [] {
            // Large enough not to be stretched far over the pitch, which would keep no copy of it.
            TexturePtr grass = Texture::make("grass", 512, 512, Color{0.2f, 0.6f, 0.2f, 1.0f});
            grass->setPixel(3, 3, Color{0.3f, 0.7f, 0.3f, 1.0f}); // not one colour, which is drawn as a fill
            return grass;
        },
        [&handedBack](std::function<void()> job) {
            handedBack.push_back(std::move(job));
            return true;
        });
    // The runner goes to and fro over the pitch, so the backdrop holds the pitch and the mark throughout.
    const auto frame = [&kept](long f) {
        kept.parts.runner->transform().setPosition({-4.0f + 0.05f * static_cast<float>(f % 40), -2.0f, -0.5f});
        kept.frame(false);
    };
    long f = 0;
    for (; f < kSettle + 2; ++f) frame(f); // the pitch is painted on its first frame, then kept
    const std::size_t made = kept.drawList().backdropsMade();
    for (; f < 2 * SdlRenderer::kEvictAfterFrames; ++f) frame(f);
    EXPECT_EQ(kept.drawList().backdropsMade(), made);
    EXPECT_TRUE(handedBack.empty());

    // Out of the backdrop, its copies go once unused for a while, and its picture stands for its maker again.
    const TexturePtr grass = kept.parts.pitch->getComponent<MeshRenderer>()->material.mainTexture;
    ASSERT_TRUE(grass->lent());
    kept.parts.pitch->setActive(false);
    for (const long end = f + SdlRenderer::kEvictAfterFrames + 2 * SdlRenderer::kSweepEveryFrames; f < end; ++f)
        frame(f);
    EXPECT_FALSE(grass->lent());
    EXPECT_FALSE(grass->painted());
    EXPECT_TRUE(handedBack.empty());
}

} // namespace
} // namespace kd::test
