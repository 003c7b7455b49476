// A layer over the whole screen (a full-screen ad): the screen under it stands still and hears nothing,
// while the layer's own buttons and the back key work.

#include "engine/Physics.h"
#include "engine/UI.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace kd::test {
namespace {

using Kind = InputEvent::Kind;

// Everything a screen's component can do in a frame, counted.
class Probe : public Component {
public:
    int starts = 0, updates = 0, lateUpdates = 0, routineSteps = 0, delayedCalls = 0;
    std::vector<std::string> heard; // keys and pointer calls, in order

    void start() override {
        ++starts;
        startRoutine([](Probe& p) -> Routine {
            for (;;) {
                co_await nextFrame();
                ++p.routineSteps;
            }
        }(*this));
        invoke([this] { ++delayedCalls; }, 0.5f);
    }
    void update() override {
        ++updates;
        for (const char* key : {"p", "escape", "space"})
            if (engine().input().getKeyDown(key) || engine().input().getKeyUp(key)) heard.push_back(key);
    }
    void lateUpdate() override { ++lateUpdates; }
    void onMouseDown() override { heard.push_back("down"); }
    void onMouseDrag() override { heard.push_back("drag"); }
    void onMouseUp() override { heard.push_back("up"); }
};

GameObject* uiBox(Engine& e, const char* name, GameObject* parent, Vec2 anchor, Vec2 size) {
    GameObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->sizeDelta = size;
    o->addComponent<Image>();
    return o;
}

// A screen with a moving disc that hears the pointer, a button of its own at the top right, and a
// layer that covers it all with a close button at the same place.
class Covered : public EngineFixture {
protected:
    Probe* probe = nullptr;
    Rigidbody* disc = nullptr;
    GameObject* layer = nullptr;
    int screenClicks = 0, closeClicks = 0, backs = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        screen([&](Engine& e) {
            GameObject* cam = e.createObject("camera");
            cam->setTag("MainCamera");
            cam->transform().setPosition({0, 0, -10.5f});
            cam->addComponent<Camera>();
            GameObject* d = e.createObject("disc");
            d->transform().setPosition({0, 0, -0.5f});
            d->addComponent<CircleCollider>()->setRadius(1.0f);
            disc = d->addComponent<Rigidbody>();
            probe = d->addComponent<Probe>();

            GameObject* canvas = e.createObject("canvas");
            canvas->addComponent<Canvas>();
            uiBox(e, "ScreenButton", canvas, {1, 1}, {200, 100})->addComponent<Button>()->addListener([this] {
                ++screenClicks;
            });

            GameObject* top = e.createObject("coverCanvas");
            top->addComponent<Canvas>()->sortOrder = 1000;
            layer = uiBox(e, "Layer", top, {0.5f, 0.5f}, {1280, 720});
            layer->addComponent<Button>(); // takes every tap that misses the close button
            uiBox(e, "Close", layer, {1, 1}, {200, 100})->addComponent<Button>()->addListener([this] {
                ++closeClicks;
                engine->uncover();
            });
            layer->setActive(false);
        });
        frames(1);
        disc->setVelocity({3, 0, 0});
        frames(1);
    }

    void coverUp() {
        layer->setActive(true);
        engine->cover(layer, [this] {
            ++backs;
            engine->uncover();
        });
    }
    void send(std::vector<InputEvent> events) {
        for (auto& e : events) engine->queueInput(e);
        frames(1);
    }
    static InputEvent mouse(Kind kind, Vec2 at) { return InputEvent{kind, at, 0, {}, {}}; }
    static InputEvent key(Kind kind, const char* name) { return InputEvent{kind, {}, 0, {}, name}; }

    struct Still {
        double time, sinceLoad;
        Vec3 disc;
        int updates, lateUpdates, routineSteps, delayedCalls;
        bool operator==(const Still&) const = default;
    };
    Still still() const {
        return {engine->time().time,
                engine->time().timeSinceLevelLoad,
                disc->gameObject().transform().position(),
                probe->updates,
                probe->lateUpdates,
                probe->routineSteps,
                probe->delayedCalls};
    }
};

const Vec2 kCentre{640, 360};
const Vec2 kTopRight{1180, 670};

TEST_F(Covered, TheScreenUnderTheCoverStandsStillAndHearsNoPointerAndNoKey) {
    coverUp();
    const Still before = still();
    const double frameTime = engine->time().unscaledTime;
    // A flick on the disc, a tap where the screen's own button is, and keys, over a second.
    send({mouse(Kind::MouseDown, kCentre)});
    send({mouse(Kind::MouseMove, kCentre + Vec2{-120, 0})});
    send({mouse(Kind::MouseUp, kCentre + Vec2{-120, 0})});
    send({key(Kind::KeyDown, "p"), key(Kind::KeyDown, "space")});
    send({key(Kind::KeyUp, "p"), key(Kind::KeyUp, "space")});
    frames(55);
    EXPECT_TRUE(still() == before) << "no game time, physics, update, routine or delayed call";
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_EQ(screenClicks, 0);
    EXPECT_NEAR(engine->time().unscaledTime - frameTime, 1.0, 1e-6) << "frame time goes on";

    // Taken down, the screen goes on from where it stood.
    engine->uncover();
    frames(31);
    EXPECT_GT(engine->time().time, before.time + 0.49);
    EXPECT_GT(disc->gameObject().transform().position().x, before.disc.x);
    EXPECT_EQ(probe->delayedCalls, 1);
}

TEST_F(Covered, OnlyTheCoversButtonsAndBackKeyWorkAndWhatTakesItDownReachesNothingBeneath) {
    // The close button lies over the screen's own button: the tap is the cover's alone.
    coverUp();
    Still before = still();
    send({mouse(Kind::MouseDown, kTopRight)});
    send({mouse(Kind::MouseUp, kTopRight)});
    EXPECT_EQ(closeClicks, 1);
    EXPECT_EQ(screenClicks, 0);
    EXPECT_FALSE(engine->covered());
    EXPECT_TRUE(still() == before) << "the frame that took the cover down ran nothing beneath it";

    // Escape, released, is the cover's back key; the screen never hears it.
    coverUp();
    send({key(Kind::KeyDown, "escape")});
    EXPECT_EQ(backs, 0) << "on release, as a phone's back key";
    before = still();
    send({key(Kind::KeyUp, "escape")});
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(engine->covered());
    EXPECT_TRUE(still() == before);
    frames(2);
    EXPECT_TRUE(probe->heard.empty());

    // A layer taken off the screen without a word covers nothing.
    coverUp();
    layer->setActive(false);
    EXPECT_FALSE(engine->covered());
    before = still();
    frames(1);
    EXPECT_GT(probe->updates, before.updates);
}

TEST_F(Covered, APressHeldWhenTheCoverComesEndsUnheard) {
    send({mouse(Kind::MouseDown, kCentre)});
    send({mouse(Kind::MouseMove, kCentre + Vec2{-60, 0})});
    ASSERT_EQ(probe->heard, (std::vector<std::string>{"down", "drag"}));
    coverUp();
    send({mouse(Kind::MouseMove, kCentre + Vec2{-120, 0})});
    send({mouse(Kind::MouseUp, kCentre + Vec2{-120, 0})});
    engine->uncover();
    frames(2);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"down", "drag"})) << "no drag, and no release to shoot with";
}

} // namespace
} // namespace kd::test
