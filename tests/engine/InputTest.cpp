// Input edges, touches standing in for the mouse, pointer capture on colliders and UI button clicks.

#include "engine/UI.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace kd::test {
namespace {

using Kind = InputEvent::Kind;

// The braces fill InputEvent by position: kind, point, finger, phase, name. A field inserted in
// the middle would shift the arguments of these three helpers and of the scripted clicks further
// down.
InputEvent mouse(Kind kind, float x, float y) { return InputEvent{kind, {x, y}, 0, {}, {}}; }
InputEvent touch(int finger, TouchPhase phase, float x, float y) {
    return InputEvent{Kind::Touch, {x, y}, finger, phase, {}};
}
InputEvent key(Kind kind, const std::string& name) { return InputEvent{kind, {}, 0, {}, name}; }

TEST(InputState, EdgesLastOneFrameAndHeldStateFollowsTheEvents) {
    Input in;
    // Each beginFrame call stands for one frame and takes that frame's whole batch, so the Down
    // and Up getters speak of the latest batch alone.
    in.beginFrame({mouse(Kind::MouseDown, 10, 20), key(Kind::KeyDown, "escape")});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_TRUE(in.getKeyDown("escape"));
    EXPECT_EQ(in.mousePosition(), Vec2(10, 20));

    // This batch says nothing about the button or the key. Their edges are gone, but both still
    // count as held because no up event has come.
    in.beginFrame({mouse(Kind::MouseMove, 30, 40)});
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_TRUE(in.getKey("escape"));
    EXPECT_FALSE(in.getKeyDown("escape"));

    in.beginFrame({mouse(Kind::MouseUp, 30, 40), key(Kind::KeyUp, "escape")});
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_TRUE(in.getKeyUp("escape"));

    // A tap inside one frame shows both edges; a second down while held is no new edge.
    in.beginFrame({mouse(Kind::MouseDown, 1, 1), mouse(Kind::MouseUp, 1, 1)});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButtonUp(0));
    in.beginFrame({mouse(Kind::MouseDown, 1, 1)});
    in.beginFrame({mouse(Kind::MouseDown, 1, 1)});
    EXPECT_FALSE(in.getMouseButtonDown(0));
}

TEST(InputState, TheFirstFingerDrivesTheMouse) {
    Input in;
    // getTouch takes an index into the current touches, not a finger id: finger 3 is found at
    // index 0.
    in.beginFrame({touch(3, TouchPhase::Began, 100, 200)});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.getMouseButtonDown(0));

    // Finger 3 sends no event here but stays listed first and turns Stationary, while finger 5 is
    // added behind it.
    in.beginFrame({touch(5, TouchPhase::Began, 500, 500)});
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200)) << "a second finger leaves the mouse alone";

    in.beginFrame({touch(3, TouchPhase::Moved, 150, 250)});
    EXPECT_EQ(in.mousePosition(), Vec2(150, 250));
    in.beginFrame({touch(3, TouchPhase::Ended, 150, 250)});
    EXPECT_TRUE(in.getMouseButtonUp(0));
    // Once the frame after Ended has run, finger 3 is no longer listed and finger 5 moves from
    // index 1 to 0. Code that follows one finger has to compare fingerId, as an index can change
    // between frames.
    in.beginFrame({});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 5);
}

// Notes the pointer calls it receives.
class PointerProbe : public Component {
public:
    std::vector<std::string> calls;
    void onMouseDown() override { calls.push_back("down"); }
    void onMouseDrag() override { calls.push_back("drag"); }
    void onMouseUp() override { calls.push_back("up"); }
};

class Pointer : public EngineFixture {
protected:
    PointerProbe* disc = nullptr;
    int clicks = 0;
    GameObject* button = nullptr;

    void SetUp() override {
        // This override hides the fixture's own SetUp, so the call must stay, and stay first:
        // screen builds on what it prepares.
        EngineFixture::SetUp();
        screen([&](Engine& e) {
            GameObject* cam = e.createObject("camera");
            cam->setTag("MainCamera");
            cam->transform().setPosition({0, 0, -10.5f});
            cam->addComponent<Camera>();
            GameObject* d = e.createObject("disc");
            // The disc lies ten units from the camera on the same axis, so it appears in the
            // middle of the view, where the tests press at (640, 360).
            d->transform().setPosition({0, 0, -0.5f});
            d->addComponent<CircleCollider>()->setRadius(1.0f);
            disc = d->addComponent<PointerProbe>();

            GameObject* canvas = e.createObject("canvas");
            canvas->addComponent<Canvas>();
            button = e.createObject("BtnPlay", canvas);
            auto* rect = button->addComponent<RectTransform>();
            // Anchors and pivot at (1, 1) pin the button to the top right corner. On a 1280 by 720
            // view its 200 by 100 size covers x 1080 to 1280 and y 620 to 720, which puts (1180,
            // 670) at its middle and (600, 300) well outside.
            rect->anchorMin = rect->anchorMax = {1, 1};
            rect->pivot = {1, 1};
            rect->sizeDelta = {200, 100};
            button->addComponent<Image>();
            button->addComponent<Button>()->addListener([this] { ++clicks; });
        });
    }
    // All events of one call land in the same frame. An empty list still runs a frame, which shows
    // what a held pointer does without news.
    void send(std::vector<InputEvent> events) {
        for (auto& e : events) engine->queueInput(e);
        frames(1);
    }
};

TEST_F(Pointer, APressOnAColliderCapturesThePointerUntilRelease) {
    const Vec2 centre{640, 360};
    send({mouse(Kind::MouseDown, centre.x, centre.y)});
    send({mouse(Kind::MouseMove, 900, 100)});
    // Drag is sent per frame while the pointer is held, not per movement: the move gives the first
    // "drag", this idle frame the second. The release frame adds only "up", and the idle frame
    // after it adds nothing.
    send({});
    // Released far away from the disc: the captured object still hears it.
    send({mouse(Kind::MouseUp, 1200, 50)});
    send({});
    EXPECT_EQ(disc->calls, (std::vector<std::string>{"down", "drag", "drag", "up"}));

    disc->calls.clear();
    send({mouse(Kind::MouseDown, 50, 50)});
    send({mouse(Kind::MouseUp, 50, 50)});
    EXPECT_TRUE(disc->calls.empty()) << "a press on empty pitch captures nothing";
}

TEST_F(Pointer, AButtonClicksOnReleaseOverItAndBecomesTheSelection) {
    send({mouse(Kind::MouseDown, 1180, 670)});
    // Selection changes on the press, the click count only on the release.
    EXPECT_EQ(engine->currentSelection(), button);
    EXPECT_EQ(clicks, 0);
    send({mouse(Kind::MouseUp, 1180, 670)});
    EXPECT_EQ(clicks, 1);

    // Sliding off before release cancels the click; a press elsewhere clears the selection.
    send({mouse(Kind::MouseDown, 1180, 670)});
    send({mouse(Kind::MouseUp, 600, 300)});
    EXPECT_EQ(clicks, 1);
    send({mouse(Kind::MouseDown, 640, 360)});
    EXPECT_EQ(engine->currentSelection(), nullptr);
    EXPECT_EQ(disc->calls.front(), "down") << "the press missed the button, so it reached the disc";
    // Ends the disc's capture, so the next press starts with a free pointer.
    send({mouse(Kind::MouseUp, 640, 360)});

    // A full press and release on the disabled button leaves the count at the 1 from the first
    // click.
    button->getComponent<Button>()->interactable = false;
    send({mouse(Kind::MouseDown, 1180, 670)});
    send({mouse(Kind::MouseUp, 1180, 670)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, AScriptedClickPressesAndReleasesOnTheNamedObject) {
    // A scripted click has no position; its target's name travels in the field that holds the key
    // name for key events.
    engine->queueInput(InputEvent{Kind::Click, {}, 0, {}, "BtnPlay"});
    frames(2);
    EXPECT_EQ(clicks, 1);

    engine->queueInput(InputEvent{Kind::Click, {}, 0, {}, "disc"});
    frames(2);
    // The disc hears no "drag" here, unlike a press that is held over several frames.
    EXPECT_EQ(disc->calls, (std::vector<std::string>{"down", "up"}));

    engine->queueInput(InputEvent{Kind::Click, {}, 0, {}, "NoSuchButton"});
    frames(1);
    EXPECT_TRUE(engine->log().contains("no active object named 'NoSuchButton'"));
}

} // namespace
} // namespace kd::test
