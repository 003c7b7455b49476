#include "screens/LoadingScreen.h"

#include "art/PieceArt.h"
#include "art/UiArt.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "screens/LoadingBar.h"
#include "screens/Screens.h"

#include <memory>
#include <string>

namespace kd {

namespace {

const Color kTitleColor{1.0f, 1.0f, 1.0f, 1.0f};
const Color kAccent{0.55f, 0.90f, 0.45f, 1.0f};
const Color kTrackColor{1.0f, 1.0f, 1.0f, 0.10f};

SpritePtr spriteOf(TexturePtr texture) {
    const std::string name = texture->name;
    return std::make_shared<Sprite>(Sprite{name, std::move(texture), {0.0f, 0.0f, 1.0f, 1.0f}});
}

// A UI element centred at `at` (pixels from the layout's centre) of `size` pixels.
GameObject* addBox(Engine& engine, GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = engine.createObject(name, parent);
    auto* box = o->addComponent<RectTransform>();
    box->anchoredPosition = at;
    box->sizeDelta = size;
    return o;
}

Image* addImage(GameObject* o, SpritePtr sprite, Color color) {
    auto* image = o->addComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* addText(GameObject* o, const std::string& text, int size, Color color, bool bold) {
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    return t;
}

// A faint halfway line and centre circle behind the title: the pitch, before there is one.
void addPitchMotif(Engine& engine, GameObject* canvas) {
    auto ring =
        art::makeRingTexture({.name = "loadingCircle", .size = 512, .radius = 0.9f, .width = 0.012f, .glow = 0.02f});
    addImage(addBox(engine, canvas, "CentreCircle", {0.0f, 20.0f}, {560.0f, 560.0f}), spriteOf(ring),
             Color{1.0f, 1.0f, 1.0f, 0.07f});
    addImage(addBox(engine, canvas, "HalfwayLine", {0.0f, 0.0f}, {3.0f, 720.0f}), nullptr,
             Color{1.0f, 1.0f, 1.0f, 0.05f});
}

void addTitle(Engine& engine, GameObject* canvas) {
    // Two badges in the sides' colours flank the name.
    const auto badge = [&](const std::string& name, art::DiscTopDef def, float x) {
        def.size = 192;
        addImage(addBox(engine, canvas, name + "Shadow", {x + 6.0f, 44.0f}, {112.0f, 112.0f}),
                 spriteOf(art::makeShadowTexture({.name = name + "Shadow", .opacity = 0.7f})), colors::kWhite);
        addImage(addBox(engine, canvas, name, {x, 52.0f}, {96.0f, 96.0f}), spriteOf(art::makeDiscTopTexture(def)),
                 colors::kWhite);
    };
    badge("BadgeLeft",
          {.name = "loadingBadge1",
           .colors = {{0.10f, 0.30f, 0.78f, 1.0f}, {0.97f, 0.97f, 0.96f, 1.0f}, {0.82f, 0.12f, 0.14f, 1.0f}},
           .pattern = art::FlagPattern::VerticalBands,
           .rim = {0.09f, 0.20f, 0.55f, 1.0f}},
          -420.0f);
    badge("BadgeRight",
          {.name = "loadingBadge2",
           .colors = {{0.82f, 0.12f, 0.14f, 1.0f}, {0.97f, 0.97f, 0.96f, 1.0f}},
           .pattern = art::FlagPattern::Cross,
           .rim = {0.62f, 0.08f, 0.10f, 1.0f}},
          420.0f);

    addText(addBox(engine, canvas, "TitleShadow", {4.0f, 46.0f}, {800.0f, 140.0f}), "KICKDISC", 112,
            Color{0.0f, 0.0f, 0.0f, 0.45f}, true);
    addText(addBox(engine, canvas, "Title", {0.0f, 52.0f}, {800.0f, 140.0f}), "KICKDISC", 112, kTitleColor, true);
    addText(addBox(engine, canvas, "Subtitle", {0.0f, -28.0f}, {800.0f, 40.0f}), "T A B L E   S O C C E R", 24, kAccent,
            true);
}

void addBar(Engine& engine, GameObject* canvas) {
    const Vec2 size{520.0f, 14.0f};
    const Vec2 at{0.0f, -150.0f};
    auto track = art::makePanelTexture({.name = "loadingTrack",
                                        .width = 520,
                                        .height = 14,
                                        .radius = 7.0f,
                                        .top = colors::kWhite,
                                        .bottom = colors::kWhite});
    auto fill = art::makePanelTexture({.name = "loadingFill",
                                       .width = 520,
                                       .height = 14,
                                       .radius = 7.0f,
                                       .top = {0.70f, 1.0f, 0.55f, 1.0f},
                                       .bottom = {0.25f, 0.72f, 0.30f, 1.0f}});
    addImage(addBox(engine, canvas, "LoadingTrack", at, size), spriteOf(track), kTrackColor);
    GameObject* barObject = addBox(engine, canvas, "LoadingFill", at, size);
    Image* image = addImage(barObject, spriteOf(fill), colors::kWhite);
    image->filled = true;
    image->fillAmount = 0.0f;
    auto* bar = barObject->addComponent<LoadingBar>();
    bar->fill = image;
    bar->nextScreen = screens::kDemo;

    addText(addBox(engine, canvas, "LoadingLabel", {0.0f, -182.0f}, {400.0f, 30.0f}), "Loading", 18,
            Color{1.0f, 1.0f, 1.0f, 0.55f}, false);
}

} // namespace

void buildLoadingScreen(Engine& engine) {
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* backdrop = engine.createObject("Backdrop", canvas);
    auto* box = backdrop->addComponent<RectTransform>();
    box->anchorMin = Vec2{0.0f};
    box->anchorMax = Vec2{1.0f};
    box->sizeDelta = Vec2{0.0f};
    addImage(backdrop, spriteOf(art::makeBackdropTexture()), colors::kWhite);

    addPitchMotif(engine, canvas);
    addTitle(engine, canvas);
    addBar(engine, canvas);
}

} // namespace kd
