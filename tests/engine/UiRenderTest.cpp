// The UI side: RectTransform layout in the 1280 × 720 reference rect, and how the scene renderer draws
// canvases, images (fill, sprite uv, button tints) and text (alignment, rows, pixel scale).

#include "FakeRenderer.h"
#include "engine/SceneRenderer.h"
#include "engine/UI.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace kd::test {
namespace {

using Rect = RectTransform::Rect;

// The defaults put a 100 × 100 box on the parent's middle, centred there and unscaled, so a case
// names just what differs. Designated initialisers have to follow the order of these fields.
struct Layout {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
    Vec2 scale{1.0f};
};

// A box pinned to one point of its parent by the same point of itself (a corner, an edge's middle).
Layout pinned(Vec2 point, Vec2 position, Vec2 size, Vec2 scale = Vec2{1.0f}) {
    return {.anchorMin = point, .anchorMax = point, .pivot = point, .position = position, .size = size, .scale = scale};
}

// Copies the layout into a new RectTransform. The scale goes to the object's Transform instead,
// with z kept at 1, and the box's rect has to take it from there.
RectTransform* place(GameObject* object, const Layout& l) {
    auto* box = object->addComponent<RectTransform>();
    box->anchorMin = l.anchorMin;
    box->anchorMax = l.anchorMax;
    box->pivot = l.pivot;
    box->anchoredPosition = l.position;
    box->sizeDelta = l.size;
    object->transform().setLocalScale({l.scale, 1.0f});
    return box;
}

// Has no RectTransform unless a test adds one; boxes below it lay out in the full reference rect.
GameObject* canvas(Engine& e, int sortOrder = 0) {
    GameObject* o = e.createObject("Canvas");
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

GameObject* element(Engine& e, const std::string& name, GameObject* parent, const Layout& l) {
    GameObject* o = e.createObject(name, parent);
    place(o, l);
    return o;
}

// Corners are compared within a thousandth of a unit. y grows upwards, so min is the bottom-left
// corner.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

class UiRender : public EngineFixture {
protected:
    // The scene renderer is made at the first draw and then kept, so later draws in a test show
    // what the same renderer does after the scene has changed.
    void draw() {
        if (!scene) scene = std::make_unique<SceneRenderer>(*engine);
        scene->render(fake);
    }
    // Starts a case on a fresh engine. The scene renderer was made from the old engine, so it is
    // dropped before makeEngine replaces that engine, and the next draw makes a new one.
    void rebuild(const std::function<void(Engine&)>& build) {
        scene.reset();
        makeEngine();
        screen(build);
    }

    FakeRenderer fake;
    std::unique_ptr<SceneRenderer> scene;
};

TEST_F(UiRender, RectTransformLaysOutInTheReferenceRect) {
    struct Case {
        std::string name;
        Layout layout;
        Vec2 min, max;
    };
    // The size is the anchor span of the parent plus the size field, and the pivot lands on the
    // anchor point plus the position. Stretched with a margin: 1280 - 40 = 1240 wide about x =
    // 640, so 20 to 1260. Top-left anchor: (0, 720) + (60, -40) = (60, 680), less half of 100 ×
    // 50, gives (10, 655). The mirrored box has a negative x scale and still expects min left of
    // max.
    const Case cases[] = {
        {"centred", {.size = {100, 50}}, {590, 335}, {690, 385}},
        {"bottom-left corner", pinned({0, 0}, {10, 20}, {100, 50}), {10, 20}, {110, 70}},
        {"top-right corner", pinned({1, 1}, {-10, -20}, {100, 50}), {1170, 650}, {1270, 700}},
        {"top-left anchor, centre pivot",
         {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {60, -40}, .size = {100, 50}},
         {10, 655},
         {110, 705}},
        {"pivot at the top-left", {.pivot = {0, 1}, .size = {100, 50}}, {640, 310}, {740, 360}},
        {"stretched with a margin",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -20}},
         {20, 10},
         {1260, 710}},
        {"stretched, pivot bottom-left, moved",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0}, .position = {5, 5}, .size = {-40, -20}},
         {5, 5},
         {1245, 705}},
        {"horizontal band", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 80}}, {0, 320}, {1280, 400}},
        {"scaled about its centre", {.size = {100, 50}, .scale = {2, 2}}, {540, 310}, {740, 410}},
        {"scaled about its corner", pinned({0, 0}, {10, 10}, {100, 50}, {2, 2}), {10, 10}, {210, 110}},
        {"mirrored", {.size = {100, 50}, .scale = {-1, 1}}, {590, 335}, {690, 385}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* box = nullptr;
        rebuild([&](Engine& e) { box = place(e.createObject("box", canvas(e)), c.layout); });
        expectRect(box->worldRect(), c.min, c.max);
    }
}

TEST_F(UiRender, ChildrenLayOutInTheirParentsScaledBox) {
    RectTransform *inset = nullptr, *corner = nullptr, *dot = nullptr;
    RectTransform *scaledChild = nullptr, *scaledGrandchild = nullptr, *loose = nullptr, *underPlain = nullptr;
    RectTransform* canvasBox = nullptr;
    screen([&](Engine& e) {
        GameObject* root = canvas(e);
        // The canvas gets a 10 × 10 box that must have no effect: its rect is expected to stay the
        // whole 1280 × 720.
        canvasBox = place(root, {.size = {10, 10}});
        // Covers (100, 100) to (500, 300). The inset loses 20 in width and height, 10 at each
        // edge, and the corner box ends at (500, 300), which puts the dot's middle at (475, 275).
        GameObject* panel = element(e, "panel", root, pinned({0, 0}, {100, 100}, {400, 200}));
        inset = place(e.createObject("inset", panel), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}});
        GameObject* cornerObject = element(e, "corner", panel, pinned({1, 1}, {0, 0}, {50, 50}));
        corner = cornerObject->getComponent<RectTransform>();
        dot = place(e.createObject("dot", cornerObject), {.size = {10, 10}});

        // A half-size panel whose child doubles again: the grandchild is back at full size.
        GameObject* small = element(e, "small", root, {.size = {400, 200}, .scale = {0.5f, 0.5f}});
        // small covers (540, 310) to (740, 410). The child hangs on its top-right corner at scale
        // 0.5 × 2 = 1, so its 100 units reach from x = 640 to 740, and the grandchild sits about
        // (690, 360).
        GameObject* child = element(e, "child", small, pinned({1, 1}, {0, 0}, {100, 100}, {2, 2}));
        scaledChild = child->getComponent<RectTransform>();
        scaledGrandchild = place(e.createObject("grandchild", child), {.size = {20, 20}});

        // No canvas and no boxed parent: the reference rect is the parent.
        loose = place(e.createObject("loose"), pinned({1, 0}, {-5, 5}, {100, 50}));
        underPlain = place(e.createObject("under plain", e.createObject("plain")), {.size = {100, 50}});
    });
    expectRect(canvasBox->worldRect(), {0, 0}, {1280, 720});
    expectRect(inset->worldRect(), {110, 110}, {490, 290});
    expectRect(corner->worldRect(), {450, 250}, {500, 300});
    expectRect(dot->worldRect(), {470, 270}, {480, 280});
    expectRect(scaledChild->worldRect(), {640, 310}, {740, 410});
    expectRect(scaledGrandchild->worldRect(), {680, 350}, {700, 370});
    expectRect(loose->worldRect(), {1175, 5}, {1275, 55});
    expectRect(underPlain->worldRect(), {590, 335}, {690, 385});
}

TEST_F(UiRender, BoxesMakeRoomForTheBottomInsetAsTheyAreTold) {
    using Inset = RectTransform::Inset;
    RectTransform *ignores = nullptr, *raised = nullptr, *shrunk = nullptr, *inShrunk = nullptr;
    screen([&](Engine& e) {
        GameObject* root = canvas(e);
        ignores = place(e.createObject("ignores", root), pinned({0, 0}, {0, 10}, {200, 80}));
        raised = place(e.createObject("raised", root), pinned({0, 0}, {0, 10}, {200, 80}));
        raised->inset = Inset::Raise;
        // The area under a 120-pixel header, and a card at its foot.
        GameObject* area = element(e, "area", root, pinned({0.5f, 0}, {0, 0}, {1280, 600}));
        shrunk = area->getComponent<RectTransform>();
        shrunk->inset = Inset::Shrink;
        inShrunk = place(e.createObject("card", area), pinned({0, 0}, {40, 0}, {100, 60}));
    });
    for (const float inset : {0.0f, 60.0f}) {
        SCOPED_TRACE(inset);
        // No frame runs between setting the inset and reading the rects, so worldRect has to
        // follow the inset at once.
        engine->setBottomInset(inset);
        // The share of the area's 600 units of height that is left. An inset of 60 gives k = 0.9:
        // the area narrows to x = 64 … 1216 and stands on y = 60.
        const float k = (600.0f - inset) / 600.0f;
        expectRect(ignores->worldRect(), {0, 10}, {200, 90});
        expectRect(raised->worldRect(), {0, 10 + inset}, {200, 90 + inset});
        // Shrunk about the middle of its top edge: the top stays, the foot rises by the inset.
        expectRect(shrunk->worldRect(), {640 - 640 * k, inset}, {640 + 640 * k, 600});
        // The card starts 40 units inside the area and shrinks with it: at k = 0.9 it runs from x
        // = 100 to 190 and from y = 60 to 114.
        expectRect(inShrunk->worldRect(), {640 - 600 * k, inset}, {640 - 500 * k, inset + 60 * k});
        EXPECT_NEAR(inShrunk->worldScale().y, k, 1e-5f);
    }
}

TEST_F(UiRender, FilledImageCutsItsBoxAndSpriteAtTheFillAmount) {
    struct Case {
        std::string name;
        bool filled;
        float amount;
        // Left u, top v, right u and bottom v of the sprite's part of the sheet.
        Vec4 uv;
        float right; // screen x of the right edge; the box runs 100 … 500
        float u1;    // u at the right edge
    };
    // The amount cuts the width and the u range by the same share, so the picture is cropped and
    // not squeezed. Half of u 0.5 … 1.0 ends at 0.75, and half of the 400-wide box ends at x =
    // 300. An amount of 1.5 counts as 1.
    const Case cases[] = {
        {"not filled ignores the amount", false, 0.25f, {0, 0, 1, 1}, 500, 1.0f},
        {"quarter", true, 0.25f, {0, 0, 1, 1}, 200, 0.25f},
        {"half of a sprite's part", true, 0.5f, {0.5f, 0.0f, 1.0f, 0.5f}, 300, 0.75f},
        {"over full clamps", true, 1.5f, {0, 0, 1, 1}, 500, 1.0f},
    };
    const auto sheet = Texture::make("sheet", 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild([&](Engine& e) {
            GameObject* bar = element(e, "bar", canvas(e), pinned({0, 0}, {100, 100}, {400, 100}));
            auto* image = bar->addComponent<Image>();
            image->sprite = std::make_shared<Sprite>(Sprite{"bar", sheet, c.uv});
            image->filled = c.filled;
            image->fillAmount = c.amount;
        });
        draw();
        const auto tris = fake.triangles();
        ASSERT_EQ(tris.size(), 2u);
        EXPECT_EQ(tris[0].texture, sheet.get());
        const auto box = FakeRenderer::bounds(tris);
        expectRect({box.min, box.max}, {100, 100}, {c.right, 200});
        // The box runs from y = 100 to 200 and its right edge is at x = 200 or beyond, so 150
        // tells the top corners from the bottom ones and the right from the left.
        for (const auto& t : tris)
            for (const ScreenVertex& v : t.corners) {
                // v runs down the picture while y runs up the screen.
                EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 150 ? c.uv.y : c.uv.w);
                EXPECT_NEAR(v.uv.x, v.position.x > 150 ? c.u1 : c.uv.x, 1e-6f);
            }
    }

    // Nothing filled means no triangles at all, not a quad of zero width. No sprite is set here,
    // so the rule has to hold for a plain coloured image too.
    rebuild([](Engine& e) {
        auto* image = element(e, "empty", canvas(e), {})->addComponent<Image>();
        image->filled = true;
        image->fillAmount = 0.0f;
    });
    draw();
    EXPECT_EQ(scene->lastTriangleCount(), 0u);
}

TEST_F(UiRender, ButtonsTintTheirImageWhenPressedOrNotInteractable) {
    // Not white, so a tint that replaced the colour would differ from one multiplied into it.
    const Color base{1.0f, 0.5f, 0.8f, 1.0f};
    Button* button = nullptr;
    screen([&](Engine& e) {
        GameObject* o = element(e, "Play", canvas(e), {.size = {200, 80}});
        o->addComponent<Image>()->color = base;
        button = o->addComponent<Button>();
    });
    draw();
    ASSERT_EQ(fake.triangles().size(), 2u);
    EXPECT_EQ(fake.triangles()[0].corners[0].color, base);

    // The middle of the 200 × 80 button. Queued input is handled by the next frame, so frames(1)
    // has to run before the pressed state is read.
    engine->queueInput(InputEvent{InputEvent::Kind::MouseDown, {640, 360}, 0, {}, {}});
    frames(1);
    ASSERT_TRUE(button->pressed());
    draw();
    EXPECT_EQ(fake.triangles()[0].corners[0].color, base * button->pressedTint);

    // Released before the button is disabled, so the last draw shows the disabled tint by itself
    // and not a held press.
    engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, {640, 360}, 0, {}, {}});
    frames(1);
    button->interactable = false;
    draw();
    EXPECT_EQ(fake.triangles()[0].corners[0].color, base * button->disabledTint);
}

TEST_F(UiRender, TextAlignsInItsBoxAndCentresVertically) {
    struct Case {
        std::string name;
        Text::Align align;
        // Output pixels per layout unit. At 2 the text must keep its place and size in layout
        // units.
        float pixelScale;
        Vec2 scale;
        Vec2 min, max; // "abcd" at 20 pixels is 40 × 20; the box runs (100, 100) … (500, 200)
    };
    const Case cases[] = {
        {"left", Text::Align::Left, 1, {1, 1}, {100, 140}, {140, 160}},
        {"centre", Text::Align::Center, 1, {1, 1}, {280, 140}, {320, 160}},
        {"right", Text::Align::Right, 1, {1, 1}, {460, 140}, {500, 160}},
        {"right on a sharper screen", Text::Align::Right, 2, {1, 1}, {460, 140}, {500, 160}},
        {"centre in a box scaled about its centre", Text::Align::Center, 1, {2, 2}, {260, 130}, {340, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before recorded, so the single text request below belongs to this
        // case. The scale has to be set after this assignment, which would reset it.
        fake = FakeRenderer{};
        fake.scale = c.pixelScale;
        rebuild([&](Engine& e) {
            // The centre pivot at (300, 150) gives the box its place, and doubling the scale about
            // that point doubles the text too: 80 × 40 about the same middle.
            const Layout layout{
                .anchorMin = {0, 0}, .anchorMax = {0, 0}, .position = {300, 150}, .size = {400, 100}, .scale = c.scale};
            GameObject* o = element(e, "label", canvas(e), layout);
            auto* text = o->addComponent<Text>();
            text->text = "abcd";
            text->fontSize = 20;
            text->bold = true;
            text->align = c.align;
            text->color = Color{0.9f, 0.8f, 0.1f, 1.0f};
        });
        draw();
        ASSERT_EQ(fake.textRequests.size(), 1u);
        // The request carries the font size as set, 20, even where the pixel scale is 2 or the box
        // is doubled.
        EXPECT_EQ(fake.textRequests[0], (FakeRenderer::TextRequest{"abcd", 20, true}));
        const auto tris = fake.triangles();
        ASSERT_EQ(tris.size(), 2u);
        EXPECT_EQ(tris[0].texture->name, "text:abcd");
        EXPECT_EQ(tris[0].corners[0].color, (Color{0.9f, 0.8f, 0.1f, 1.0f}));
        const auto box = FakeRenderer::bounds(tris);
        expectRect({box.min, box.max}, c.min, c.max);
    }
}

TEST_F(UiRender, TextWithLineBreaksDrawsOneRowPerLine) {
    screen([](Engine& e) {
        auto* text = element(e, "label", canvas(e), {.size = {400, 100}})->addComponent<Text>();
        text->text = "ab\n\nlonger";
        text->fontSize = 20;
    });
    draw();
    // The empty row is not rasterised but keeps its height.
    ASSERT_EQ(fake.textRequests.size(), 2u);
    EXPECT_EQ(std::get<0>(fake.textRequests[0]), "ab");
    EXPECT_EQ(std::get<0>(fake.textRequests[1]), "longer");
    const auto tris = fake.triangles();
    ASSERT_EQ(tris.size(), 4u);
    const auto first = FakeRenderer::bounds({tris[0], tris[1]});
    const auto last = FakeRenderer::bounds({tris[2], tris[3]});
    // Three rows of 20 make 60, centred on y = 360: 370 … 390, the empty row at 350 … 370, then
    // 330 … 350. Characters are 10 wide, so the rows take 20 and 60, centred on x = 640.
    expectRect({first.min, first.max}, {630, 370}, {650, 390});
    expectRect({last.min, last.max}, {610, 330}, {670, 350});
}

TEST_F(UiRender, UnscaledTextLandsOnWholeOutputPixels) {
    fake.scale = 2.0f;
    screen([](Engine& e) {
        // At scale 2 whole pixels lie on half units. The left edge 100.3 is 200.6 pixels, rounded
        // to 201, which is 100.5. The text's foot is 100.1 + 50.5 - 10 = 140.6, or 281.2 pixels,
        // rounded to 281, which is 140.5.
        GameObject* o = element(e, "label", canvas(e), pinned({0, 0}, {100.3f, 100.1f}, {400, 101}));
        auto* text = o->addComponent<Text>();
        text->text = "abc";
        text->fontSize = 20;
        text->align = Text::Align::Left;
    });
    draw();
    const auto box = FakeRenderer::bounds(fake.triangles());
    EXPECT_FLOAT_EQ(box.min.x, 100.5f);
    EXPECT_FLOAT_EQ(box.min.y, 140.5f);
    // Snapping moves the text without stretching it: three characters stay 30 wide.
    EXPECT_FLOAT_EQ(box.size().x, 30.0f);
}

TEST_F(UiRender, CanvasesDrawBySortOrderThenCreationEachTreeDepthFirstOverTheScene) {
    const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};
    const Color kCyan{0, 1, 1, 1}, kMagenta{1, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};
    screen([&](Engine& e) {
        GameObject* eye = e.createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->transform().setPosition({0, 0, -10.5f});
        eye->addComponent<Camera>();
        auto* pitch = e.createObject("pitch")->addComponent<MeshRenderer>();
        pitch->mesh = Mesh::quad();
        // Unlit, so the colour reaches the triangles unchanged and can be looked up below.
        pitch->material.lit = false;
        pitch->material.color = kGrey;

        const auto image = [&](GameObject* parent, const std::string& name, Color color) {
            // The empty layout puts these images on the same box in the middle, so they overlap
            // and the drawing order decides what is seen.
            GameObject* o = element(e, name, parent, {});
            o->addComponent<Image>()->color = color;
            return o;
        };
        // Created first but with the higher sort order, so it must come last; the two canvases of
        // order 0 follow their order of creation.
        image(canvas(e, 1), "top", kRed);
        GameObject* base = canvas(e, 0);
        base->addComponent<Image>()->color = kGreen; // a canvas without a box covers the layout
        GameObject* first = image(base, "first", kYellow);
        image(first, "first's child", kCyan);
        image(base, "hidden", kWhite)->setActive(false);
        image(base, "image off", kWhite)->getComponent<Image>()->setEnabled(false);
        image(base, "second", kMagenta);
        image(canvas(e, 0), "later canvas", kBlue);
    });
    draw();
    std::vector<Color> order;
    // Triangles of one colour in a row count once, which leaves one entry per quad here because
    // neighbouring quads differ in colour.
    for (const auto& t : fake.triangles())
        if (order.empty() || order.back() != t.corners[0].color) order.push_back(t.corners[0].color);
    EXPECT_EQ(order, (std::vector<Color>{kGrey, kGreen, kYellow, kCyan, kMagenta, kBlue, kRed}));
    const auto background = FakeRenderer::bounds(fake.trianglesColored(kGreen));
    expectRect({background.min, background.max}, {0, 0}, {1280, 720});
    // Seven quads of two triangles each: the pitch and six images. The inactive object and the
    // disabled image add none.
    EXPECT_EQ(scene->lastTriangleCount(), 14u);
}

TEST(ButtonClick, CallsEveryHandlerOnlyWhileInteractable) {
    Button button;
    std::vector<std::string> calls;
    button.addListener([&] { calls.push_back("first"); });
    // Adding to the list from inside a handler must not disturb the walk over it.
    button.addListener([&] {
        calls.push_back("second");
        // A listener added while clicking waits for the next click.
        button.addListener([&] { calls.push_back("late"); });
    });
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // A disabled button runs none of its handlers, the one added during the first click included.
    calls.clear();
    button.interactable = false;
    button.click();
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace kd::test
