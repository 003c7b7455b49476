/*
 * Supplies the parts that match configuration screens have in common: picture lists, the
 * controller object, the header, arrow and start buttons, and cards. The lists are moved into a
 * new controller, which then goes to the header and start button builders; they store the widgets
 * they make in its fields and send clicks back to its methods. The controller therefore has to
 * exist before those widgets and outlive them. The prepare functions ask for art ahead of time at
 * the sizes the builders use.
 */
#include "screens/ConfigLayout.h"

#include "art/TeamFlags.h"
#include "frontend/ConfigController.h"
#include "screens/ConfigIcons.h"
#include "teams/FormationManager.h"

namespace kd::config {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

constexpr float kHeaderHeight = 84.0f;
constexpr float kChipIcon = 46.0f; // the counters' icons, layout pixels
// The ground screen shows its picture at 640 × 360 and the banner at 520 × 84 layout pixels.
constexpr int kPictureWidth = 480, kPictureHeight = 270;
// The banner is made pixel for pixel, while the ground picture is made at three quarters of its
// shown size: 480 × 4/3 = 640, and 270 × 4/3 = 360.
constexpr int kBannerWidth = 520, kBannerHeight = 84;

} // namespace

Lists lists(GameAssets& assets, Vec2 flagSize) {
    // Flag sizes lose any fraction here, so 96.5 becomes 96. The three values are given by
    // position: team flags, ground pictures, then ground banners.
    return {assets.flagSprites(static_cast<int>(flagSize.x), static_cast<int>(flagSize.y)),
            assets.groundPictures(kPictureWidth, kPictureHeight), assets.groundBanners(kBannerWidth, kBannerHeight)};
}

void prepareHeader(GameAssets& assets) {
    assets.prepare([](GameAssets& a) {
        // These must stay the icons and the size that addHeader gives its counters, or the work
        // done ahead is for pictures the header does not use.
        for (const art::MenuIcon icon : {art::MenuIcon::Trophy, art::MenuIcon::Coin}) ui::chipIcon(a, icon, kChipIcon);
    });
}

void prepareGround(GameAssets& assets, int groundId) {
    // Only the entry for `groundId` is asked for, from lists of the same sizes as in lists(). The
    // results are dropped, as the call is made for the assets' sake. The id is captured by value,
    // so the callable does not depend on this call's arguments.
    assets.prepare([groundId](GameAssets& a) {
        entryOrFirst(a.groundPictures(kPictureWidth, kPictureHeight), groundId);
        entryOrFirst(a.groundBanners(kBannerWidth, kBannerHeight), groundId);
    });
}

// Takes the lists by value so their contents can be moved into the component. The returned
// reference is good only as long as the new object lives.
ConfigController& addController(Engine& engine, Lists lists) {
    GameObject* o = engine.createObject("ConfigController");
    auto* c = o->addComponent<ConfigController>();
    c->availableTeams = std::move(lists.teams);
    // Names are added in id order, so in a list that starts empty a team's index is its id; the
    // formations below follow the same rule.
    for (int id = 0; id < art::teamCount(); ++id) c->teamNames.push_back(art::teamInfo(id).name);
    for (int id = 0; id < FormationManager::formations; ++id)
        c->availableFormations.push_back(FormationManager::getFormationString(id));
    c->availableTimes = kTimeLabels;
    c->availableFields = std::move(lists.fields);
    c->fieldNames = std::move(lists.names);
    return *c;
}

void addHeader(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller,
               const std::string& title) {
    GameObject* header = ui::headerStrip(engine, assets, canvas, kHeaderHeight);
    // The click handlers copy this pointer, so the controller must still exist whenever one of the
    // header's buttons can be clicked.
    ConfigController* c = &controller;
    ui::raisedButton(engine, assets, header,
                     {.name = "BtnBack",
                      .box = at({0.0f, 0.5f}, {58.0f, 3.0f}, {68, 64}),
                      .color = palette::kSlate,
                      .label = {},
                      .icon = ui::iconSprite(assets, art::MenuIcon::Back, 96),
                      .iconSize = 38.0f,
                      .onClick = [c] { c->BtnBack(); }});
    // The title reads on from the Back arrow, leaving the right of the strip to the counters.
    ui::shadowedText(engine, header,
                     {.name = "Title",
                      .box = at({0.0f, 0.5f}, {116.0f, 2.0f}, {560, 60}, {0.0f, 0.5f}),
                      .value = title,
                      .size = 34,
                      .color = palette::kInk});
    // The title is two texts, the shadow and the words, and both need the same alignment or the
    // shadow would slide away from its letters. The lookups are not checked for null, so these
    // names must match the children that shadowedText makes.
    for (const char* part : {"TitleShadow", "Title"})
        header->findChild(part)->getComponent<Text>()->align = Text::Align::Left;

    // Offsets are from the strip's right edge. The trophy chip spans −513 to −343 and the coin
    // chip −309 to −59, leaving 34 between them. The title's box ends 676 from the left, so the
    // strip needs a width of at least 676 + 513 = 1189 to keep them apart.
    controller.playerWins = ui::counterChip(engine, assets, header,
                                            {.name = "playerWins",
                                             .box = at({1.0f, 0.5f}, {-428.0f, 0.0f}, {170, 54}),
                                             .icon = art::MenuIcon::Trophy,
                                             .iconSize = kChipIcon,
                                             .fontSize = 30});
    controller.playerMoney = ui::counterChip(engine, assets, header,
                                             {.name = "playerMoney",
                                              .box = at({1.0f, 0.5f}, {-184.0f, 0.0f}, {250, 54}),
                                              .icon = art::MenuIcon::Coin,
                                              .iconSize = kChipIcon,
                                              .fontSize = 30});
    // The "+" on the coin chip's right end leads to the coin packs.
    ui::raisedButton(engine, assets, header,
                     {.name = "OnShopBtn",
                      .box = at({1.0f, 0.5f}, {-76.0f, 3.0f}, {58, 58}),
                      .color = palette::kGreen,
                      .label = {},
                      .icon = ui::iconSprite(assets, art::MenuIcon::Plus, 96),
                      .iconSize = 30.0f,
                      .onClick = [c] { c->OnShopBtn(); }});
}

GameObject* arrowButton(Engine& engine, GameAssets& assets, GameObject* parent, ArrowButtonDef def) {
    // The chevron is drawn at the button's full height and shown at half of it, so a button 80
    // high gets an 80-pixel icon shown at 40, two pixels to each layout pixel.
    const int iconPixels = static_cast<int>(def.box.size.y);
    const ui::ConfigIcon chevron = def.right ? ui::ConfigIcon::ChevronRight : ui::ConfigIcon::ChevronLeft;
    return ui::raisedButton(engine, assets, parent,
                            {.name = def.name,
                             .box = def.box,
                             .color = def.color,
                             .label = {},
                             .icon = ui::configIcon(assets, chevron, iconPixels),
                             .iconSize = def.box.size.y * 0.5f,
                             .onClick = std::move(def.onClick)});
}

// The controller remembers a single start button, so a second call for the same controller
// replaces the one it holds.
GameObject* addStartButton(Engine& engine, GameAssets& assets, GameObject* parent, ConfigController& controller,
                           const ui::Box& box, const std::string& label) {
    ConfigController* c = &controller;
    controller.startButton = ui::raisedButton(engine, assets, parent,
                                              {.name = "BtnStart",
                                               .box = box,
                                               .color = palette::kGreen,
                                               .label = label,
                                               .fontSize = 40,
                                               .icon = nullptr,
                                               .onClick = [c] { c->BtnStart(); }});
    return controller.startButton;
}

SpritePtr cardPanel(GameAssets& assets, const std::string& name, Vec2 size) {
    return ui::panel(assets, {.name = name,
                              .size = size,
                              .radius = 26,
                              .top = Color{0.10f, 0.15f, 0.21f, 0.90f},
                              .bottom = Color{0.05f, 0.08f, 0.12f, 0.92f},
                              .border = 2.5f,
                              .borderColor = Color{1, 1, 1, 0.16f}});
}

// `box.size` also sets the size of the painted panel, so it must be the card's real size. In a box
// stretched by its anchors the size is only a difference from the parent, and the panel would be
// made far too small.
GameObject* card(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name, const ui::Box& box) {
    GameObject* o = element(engine, name, parent, box);
    // The backdrop takes no part in raycasts, so it does not catch taps itself.
    ui::image(o, cardPanel(assets, name, box.size))->raycastTarget = false;
    return o;
}

} // namespace kd::config
