// The ground screen "StadiumSelect": the chosen ground's picture, its name banner between the ground
// arrows, the match-length buttons and Start. Every tappable object is named after its handler.

#include "screens/StadiumScreen.h"
#include "frontend/ConfigController.h"
#include "frontend/SpriteCaption.h"
#include "screens/AdsResource.h"
#include "screens/ConfigIcons.h"
#include "screens/ConfigLayout.h"
#include "screens/GameScreen.h"
#include "screens/SoundManagerResource.h"

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

const Vec2 kPicture{640.0f, 360.0f};
const Vec2 kPictureAt{-190.0f, 20.0f};
const Vec2 kBanner{520.0f, 84.0f};
constexpr float kRowY = -240.0f;
const Vec2 kColumnAt{390.0f, 20.0f};
const Vec2 kColumn{420.0f, 376.0f};
const Vec2 kTimeButton{340.0f, 72.0f};
constexpr float kGlow = 10.0f;
constexpr float kButtonDepth = 7.0f;

void addGroundPicture(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller) {
    const Vec2 frameSize = kPicture + Vec2{16.0f};
    ui::picture(engine, canvas, "FieldShadow",
                at({0.5f, 0.5f}, kPictureAt + Vec2{4.0f, -7.0f}, frameSize + Vec2{10.0f}),
                ui::panel(assets, {.name = "FieldShadow",
                                   .size = frameSize + Vec2{10.0f},
                                   .radius = 22,
                                   .top = Color{0, 0, 0, 0.32f},
                                   .bottom = Color{0, 0, 0, 0.32f}}));
    GameObject* frame = ui::picture(engine, canvas, "FieldFrame", at({0.5f, 0.5f}, kPictureAt, frameSize),
                                    ui::panel(assets, {.name = "FieldFrame",
                                                       .size = frameSize,
                                                       .radius = 18,
                                                       .top = Color{0.96f, 0.97f, 0.98f, 1},
                                                       .bottom = Color{0.74f, 0.78f, 0.83f, 1}}));
    controller.fieldIcon = ui::picture(engine, frame, "fieldIcon", ui::fill(8.0f), nullptr);
    // A sheen over the upper half, as on glass in front of the picture.
    ui::picture(engine, frame, "FieldGloss", ui::Box{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {-16, -8}},
                ui::panel(assets, {.name = "FieldGloss",
                                   .size = {kPicture.x, kPicture.y * 0.5f},
                                   .radius = 10,
                                   .top = Color{1, 1, 1, 0.14f},
                                   .bottom = Color{1, 1, 1, 0.0f}}));
}

void addGroundName(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller) {
    ConfigController* c = &controller;
    controller.NameIcon =
        ui::picture(engine, canvas, "NameIcon", at({0.5f, 0.5f}, {kPictureAt.x, kRowY}, kBanner), nullptr);
    // The banner sprite carries the ground's colours and emblems; its name is written over it in words.
    GameObject* words =
        element(engine, "NameText", controller.NameIcon, ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-190, -24}});
    ui::text(words, "", 28, palette::kInk);
    auto* caption = words->addComponent<SpriteCaption>();
    caption->source = controller.NameIcon->getComponent<Image>();
    caption->upperCase = true;

    // A ground just shown may be the one played on: its match art is made ahead.
    const auto prepareMatch = [&assets, &choices = engine.runState<ConfigChoices>()] {
        prepareGameArt(assets, choices.selectedFieldIndex);
    };
    const Vec2 arrow{84.0f, 84.0f};
    config::arrowButton(engine, assets, canvas,
                        {.name = "LeftGround",
                         .box = at({0.5f, 0.5f}, {kPictureAt.x - 312.0f, kRowY + 3.0f}, arrow),
                         .right = false,
                         .color = palette::kGreen,
                         .onClick = [c, prepareMatch] {
                             c->LeftGround();
                             prepareMatch();
                         }});
    config::arrowButton(engine, assets, canvas,
                        {.name = "RightGround",
                         .box = at({0.5f, 0.5f}, {kPictureAt.x + 312.0f, kRowY + 3.0f}, arrow),
                         .right = true,
                         .color = palette::kGreen,
                         .onClick = [c, prepareMatch] {
                             c->RightGround();
                             prepareMatch();
                         }});
}

// One match-length button, a child of "TimeChooseObj": its first child is the highlight that marks
// it chosen (with a tick), then its words.
GameObject* addTimeButton(Engine& engine, GameAssets& assets, GameObject* group, ConfigController& controller,
                          int choice, float y) {
    ConfigController* c = &controller;
    const std::string name = "SelectTime" + std::to_string(choice);
    GameObject* face = element(engine, name, group, at({0.5f, 0.5f}, {0.0f, y}, kTimeButton));
    ui::image(face, ui::panel(assets, {.name = name,
                                       .size = kTimeButton,
                                       .radius = 20,
                                       .top = Color{0.36f, 0.43f, 0.55f, 1},
                                       .bottom = Color{0.22f, 0.27f, 0.36f, 1},
                                       .border = 2.5f,
                                       .borderColor = Color{1, 1, 1, 0.22f}}));
    face->addComponent<Button>()->addListener([c, choice] { c->SelectTime(choice); });

    const Vec2 glowSize = kTimeButton + Vec2{2.0f * kGlow};
    const int w = static_cast<int>(glowSize.x), h = static_cast<int>(glowSize.y);
    const SpritePtr glow = ui::cachedSprite(assets, artKey("glowFrame", name, w, h, 20.0f + kGlow, kGlow), [=] {
        return ui::makeGlowFrameTexture(name + "Highlight", w, h, 20.0f + kGlow, kGlow);
    });
    GameObject* highlight = ui::picture(engine, face, name + "Highlight", ui::fill(-kGlow), glow, palette::kGold);
    ui::picture(engine, highlight, name + "Tick", at({1.0f, 0.5f}, {-44.0f, 0.0f}, {46, 46}),
                ui::configIcon(assets, ui::ConfigIcon::Check, 92));
    // The screen opens on choice 1, so that is the one marked until another is pressed.
    highlight->setActive(choice == 1);

    ui::picture(engine, face, name + "Icon", at({0.0f, 0.5f}, {44.0f, 1.0f}, {40, 40}),
                ui::configIcon(assets, ui::ConfigIcon::Stopwatch, 80), Color{1, 1, 1, 0.85f});
    ui::shadowedText(engine, face,
                     {.name = name + "Label",
                      .box = ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-6, 1}, {-150, 0}},
                      .value = config::kTimeLabels[static_cast<std::size_t>(choice - 1)],
                      .size = 32,
                      .color = palette::kInk});
    return face;
}

void addMatchLength(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller) {
    GameObject* column = config::card(engine, assets, canvas, "TimeCard", at({0.5f, 0.5f}, kColumnAt, kColumn));
    ui::picture(engine, column, "TimeCardIcon", at({0.5f, 1.0f}, {-118.0f, -40.0f}, {34, 34}),
                ui::configIcon(assets, ui::ConfigIcon::Stopwatch, 68), palette::kDim);
    ui::text(element(engine, "TimeCardTitle", column, at({0.5f, 1.0f}, {16.0f, -40.0f}, {260, 36})), "MATCH LENGTH", 24,
             palette::kDim);

    // The buttons' drop edges stand apart from the group: its children must be the buttons alone.
    const float ys[3] = {68.0f, -22.0f, -112.0f};
    GameObject* edges = element(engine, "TimeButtonEdges", column, ui::fill());
    for (int i = 0; i < 3; ++i)
        ui::picture(engine, edges, "SelectTimeEdge" + std::to_string(i + 1),
                    at({0.5f, 0.5f}, {0.0f, ys[i] - kButtonDepth}, kTimeButton),
                    ui::panel(assets, {.name = "SelectTimeEdge",
                                       .size = kTimeButton,
                                       .radius = 20,
                                       .top = Color{0.10f, 0.12f, 0.17f, 1},
                                       .bottom = Color{0.07f, 0.09f, 0.13f, 1}}));
    GameObject* group = element(engine, "TimeChooseObj", column, ui::fill());
    for (int i = 0; i < 3; ++i) addTimeButton(engine, assets, group, controller, i + 1, ys[i]);
}

} // namespace

void buildStadiumScreen(Engine& engine, GameAssets& assets) {
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);
    // The flags only bound the team counters here: none is made.
    ConfigController& controller = config::addController(engine, config::lists(assets, {96.0f, 64.0f}));
    config::addHeader(engine, assets, canvas, controller, "CHOOSE THE GROUND");
    addGroundPicture(engine, assets, canvas, controller);
    addGroundName(engine, assets, canvas, controller);
    addMatchLength(engine, assets, canvas, controller);
    config::addStartButton(engine, assets, canvas, controller, at({0.5f, 0.5f}, {kColumnAt.x, kRowY + 3.0f}, {340, 88}),
                           "START");
    prepareGameArt(assets, engine.runState<ConfigChoices>().selectedFieldIndex);
}

} // namespace kd
