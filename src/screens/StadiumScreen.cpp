// The ground screen "StadiumSelect": the chosen ground's picture, its name banner between the ground
// arrows, the match-length and CPU-level buttons and Start. Every tappable object is named after its handler.

#include "screens/StadiumScreen.h"
#include "frontend/ConfigController.h"
#include "frontend/SpriteCaption.h"
#include "screens/AdsResource.h"
#include "screens/ConfigIcons.h"
#include "screens/ConfigLayout.h"
#include "screens/GameScreen.h"
#include "screens/SoundManagerResource.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
// Two cards of choices stacked in the column beside the picture.
const Vec2 kChoiceCard{420.0f, 180.0f};
constexpr float kTimeCardY = 118.0f;
constexpr float kLevelCardY = -78.0f;
const Vec2 kChoiceButton{124.0f, 64.0f};
constexpr float kChoiceGap = 134.0f;
constexpr float kChoiceRowY = -22.0f;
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

// A card of three choices shown alike (the match length, the CPU's level): a title, and a row of buttons,
// the children of `group` alone, each with its highlight (a glow and a tick) as its first child, then its
// words. `marked` is the choice whose highlight shows when the screen is built (−1: none, the controller
// lights one).
struct ChoiceCardDef {
    std::string card;                   // the card's name
    std::string title;                  // shown at its top
    std::optional<ui::ConfigIcon> icon; // beside the title
    float y = 0.0f;                     // the card's centre, in the column
    std::string group;                  // the buttons' parent
    std::string prefix;                 // a button is `prefix` followed by its name
    std::vector<std::string> names;     // one a button
    std::vector<std::string> labels;    // one a button
    int marked = -1;
    std::function<void(int)> pick; // the button's index
};

GameObject* addChoiceButton(Engine& engine, GameAssets& assets, GameObject* group, const ChoiceCardDef& def, int i,
                            Vec2 centre) {
    const std::string name = def.prefix + def.names[static_cast<std::size_t>(i)];
    GameObject* face = element(engine, name, group, at({0.5f, 0.5f}, centre, kChoiceButton));
    ui::image(face, ui::panel(assets, {.name = "ChoiceButton",
                                       .size = kChoiceButton,
                                       .radius = 18,
                                       .top = Color{0.36f, 0.43f, 0.55f, 1},
                                       .bottom = Color{0.22f, 0.27f, 0.36f, 1},
                                       .border = 2.5f,
                                       .borderColor = Color{1, 1, 1, 0.22f}}));
    face->addComponent<Button>()->addListener([pick = def.pick, i] { pick(i); });

    const Vec2 glowSize = kChoiceButton + Vec2{2.0f * kGlow};
    const int w = static_cast<int>(glowSize.x), h = static_cast<int>(glowSize.y);
    const SpritePtr glow =
        ui::cachedSprite(assets, artKey("glowFrame", "ChoiceButton", w, h, 18.0f + kGlow, kGlow),
                         [=] { return ui::makeGlowFrameTexture("ChoiceButtonHighlight", w, h, 18.0f + kGlow, kGlow); });
    GameObject* highlight = ui::picture(engine, face, name + "Highlight", ui::fill(-kGlow), glow, palette::kGold);
    ui::picture(engine, highlight, name + "Tick", at({1.0f, 1.0f}, {-8.0f, -8.0f}, {34, 34}),
                ui::configIcon(assets, ui::ConfigIcon::Check, 68));
    highlight->setActive(i == def.marked);
    ui::shadowedText(engine, face,
                     {.name = name + "Label",
                      .box = ui::fill(),
                      .value = def.labels[static_cast<std::size_t>(i)],
                      .size = 22,
                      .color = palette::kInk});
    return face;
}

GameObject* addChoiceCard(Engine& engine, GameAssets& assets, GameObject* canvas, const ChoiceCardDef& def) {
    GameObject* card =
        config::card(engine, assets, canvas, def.card, at({0.5f, 0.5f}, {kColumnAt.x, def.y}, kChoiceCard));
    const float titleX = def.icon ? 16.0f : 0.0f;
    if (def.icon)
        ui::picture(engine, card, def.card + "Icon", at({0.5f, 1.0f}, {-118.0f, -34.0f}, {30, 30}),
                    ui::configIcon(assets, *def.icon, 60), palette::kDim);
    ui::text(element(engine, def.card + "Title", card, at({0.5f, 1.0f}, {titleX, -34.0f}, {260, 34})), def.title, 22,
             palette::kDim);

    // The buttons' drop edges stand apart from the group: its children must be the buttons alone.
    const int count = static_cast<int>(def.names.size());
    const auto place = [count](int i) {
        return Vec2{(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kChoiceGap, kChoiceRowY};
    };
    GameObject* edges = element(engine, def.prefix + "ButtonEdges", card, ui::fill());
    for (int i = 0; i < count; ++i)
        ui::picture(engine, edges, def.prefix + "Edge" + def.names[static_cast<std::size_t>(i)],
                    at({0.5f, 0.5f}, place(i) - Vec2{0.0f, kButtonDepth}, kChoiceButton),
                    ui::panel(assets, {.name = "ChoiceButtonEdge",
                                       .size = kChoiceButton,
                                       .radius = 18,
                                       .top = Color{0.10f, 0.12f, 0.17f, 1},
                                       .bottom = Color{0.07f, 0.09f, 0.13f, 1}}));
    GameObject* group = element(engine, def.group, card, ui::fill());
    for (int i = 0; i < count; ++i) addChoiceButton(engine, assets, group, def, i, place(i));
    return card;
}

void addMatchLength(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller) {
    ConfigController* c = &controller;
    addChoiceCard(engine, assets, canvas,
                  {.card = "TimeCard",
                   .title = "MATCH LENGTH",
                   .icon = ui::ConfigIcon::Stopwatch,
                   .y = kTimeCardY,
                   .group = "TimeChooseObj",
                   .prefix = "SelectTime",
                   .names = {"1", "2", "3"},
                   .labels = config::kTimeLabels,
                   // The screen opens on choice 1, so that is the one marked until another is pressed.
                   .marked = 0,
                   .pick = [c](int i) { c->SelectTime(i + 1); }});
}

// Shown as the match length is; the controller marks the stored level and hides the card with two
// players, who meet no CPU.
void addCpuLevel(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller) {
    ConfigController* c = &controller;
    controller.cpuLevelCard = addChoiceCard(engine, assets, canvas,
                                            {.card = "CpuLevelCard",
                                             .title = "CPU LEVEL",
                                             .icon = std::nullopt,
                                             .y = kLevelCardY,
                                             .group = ConfigController::kCpuLevelGroup,
                                             .prefix = "CpuLevel",
                                             .names = {"Classic", "Pro", "Legend"},
                                             .labels = {"CLASSIC", "PRO", "LEGEND"},
                                             .pick = [c](int i) { c->SelectCpuLevel(i); }});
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
    addCpuLevel(engine, assets, canvas, controller);
    config::addStartButton(engine, assets, canvas, controller, at({0.5f, 0.5f}, {kColumnAt.x, kRowY + 3.0f}, {340, 88}),
                           "START");
    prepareGameArt(assets, engine.runState<ConfigChoices>().selectedFieldIndex);
}

} // namespace kd
