// The settings screen "Settings": three on/off switches on a card, the way back in the header, and the
// privacy policy, rating and sharing along the bottom. Every tappable object is named "Btn" followed by
// its handler's name, with the first letter raised.

#include "screens/SettingsScreen.h"
#include "art/MenuArt.h"
#include "frontend/SettingController.h"
#include "screens/MenuWidgets.h"
#include "screens/SoundManagerResource.h"

#include <string>

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

constexpr float kHeaderHeight = 92.0f;
const Vec2 kCardSize{780.0f, 336.0f};
// Three rows take 312 of the card's 336 units, which leaves 12 above the first and 12 below the
// last. A fourth row needs a taller card.
constexpr float kRowHeight = 104.0f;
// The switch pictures are drawn at twice their layout size, for sharp phone screens.
const Vec2 kSwitchSize{168.0f, 72.0f};
// Side of the square icon pictures. Building the screen and preparing its art both use this value,
// so they ask for the same pictures.
constexpr int kIconPixels = 96;

// What differs between the rows. `handler` only goes into object names; the method a tap runs is
// passed separately to addSwitchRow, so changing one does not change the other.
struct SwitchRow {
    const char* handler;
    const char* label;
    art::MenuIcon icon;
    Color tint;
};

// One row of the card: icon, label and the switch, which starts with the off picture; returns the switch.
Button* addSwitchRow(Engine& engine, GameAssets& assets, GameObject* card, const SwitchRow& row, float y,
                     const SpritePtr& off, std::function<void()> onClick) {
    // The switch itself takes this name, for example "BtnOnSoundBtn"; the row's other objects add
    // "Badge", "Icon" or "Label" to it.
    const std::string name = std::string("Btn") + row.handler;
    GameObject* badge = element(engine, name + "Badge", card, at({0.0f, 0.5f}, {78.0f, y}, {68, 68}));
    // A radius of 34 on a 68 unit square makes the badge a full circle. Its bottom colour is the
    // tint at three quarters brightness, with alpha set back to 1 because Vec3 drops it.
    ui::image(badge, ui::panel(assets, {.name = name + "Badge",
                                        .size = {68, 68},
                                        .radius = 34,
                                        .top = row.tint,
                                        .bottom = Color{Vec3(row.tint) * 0.75f, 1.0f}}))
        ->raycastTarget = false;
    ui::picture(engine, badge, name + "Icon", ui::fill(12.0f), ui::iconSprite(assets, row.icon, kIconPixels));
    // Pivoted on its left edge, unlike the badge, so labels of different lengths all start 134
    // units from the card's left side.
    ui::text(element(engine, name + "Label", card, ui::Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {134.0f, y}, {400, 60}}),
             row.label, 34, palette::kInk, Text::Align::Left);

    // The offset is to the switch's centre: 40 units of margin plus half of 168 gives -124 from
    // the card's right edge.
    GameObject* knob = element(engine, name, card, at({1.0f, 0.5f}, {-40.0f - kSwitchSize.x * 0.5f, y}, kSwitchSize));
    ui::image(knob, off);
    auto* button = knob->addComponent<Button>();
    button->addListener(std::move(onClick));
    return button;
}

// Needs settings.offBtn to be set already, since each row copies that picture as it is built. The
// buttons are handed back to the controller, which also holds the on picture.
void addSwitches(Engine& engine, GameAssets& assets, GameObject* canvas, SettingController& settings) {
    GameObject* card = element(engine, "SettingsCard", canvas, at({0.5f, 0.5f}, {0.0f, 34.0f}, kCardSize));
    ui::image(card, ui::panel(assets, {.name = "settingsCard",
                                       .size = kCardSize,
                                       .radius = 30,
                                       .top = Color{0.10f, 0.16f, 0.22f, 0.95f},
                                       .bottom = Color{0.05f, 0.09f, 0.13f, 0.95f},
                                       .border = 3.0f,
                                       .borderColor = Color{1, 1, 1, 0.16f}}))
        ->raycastTarget = false;
    // Dividers lie midway between rows: i = 1 gives 104 * 0.5 = 52 and i = 2 gives -52, while the
    // rows sit at 104, 0 and -104.
    for (int i = 1; i < 3; ++i)
        ui::picture(engine, card, "SettingsDivider" + std::to_string(i),
                    at({0.5f, 0.5f}, {0.0f, kRowHeight * (1.5f - static_cast<float>(i))}, {kCardSize.x - 60.0f, 2}),
                    nullptr, Color{1, 1, 1, 0.08f});

    // Entries are matched by index with the buttons and callbacks below. Reordering this table
    // alone would put a label beside another setting's switch.
    const SwitchRow rows[] = {
        {"OnSoundBtn", "Sound effects", art::MenuIcon::Speaker, palette::kBlue},
        {"OnMusicBtn", "Music", art::MenuIcon::Note, palette::kPurple},
        {"OnVibroBtn", "Vibration", art::MenuIcon::Vibrate, palette::kOrange},
    };
    settings.soundBtn = addSwitchRow(engine, assets, card, rows[0], kRowHeight, settings.offBtn,
                                     [&settings] { settings.OnSoundBtn(); });
    settings.musicBtn =
        addSwitchRow(engine, assets, card, rows[1], 0.0f, settings.offBtn, [&settings] { settings.OnMusicBtn(); });
    settings.vibroBtn = addSwitchRow(engine, assets, card, rows[2], -kRowHeight, settings.offBtn,
                                     [&settings] { settings.OnVibroBtn(); });
}

// The tap callback holds a reference to the controller, so the controller must live as long as the
// button. The same goes for the switches and the links.
void addHeader(Engine& engine, GameAssets& assets, GameObject* canvas, SettingController& settings) {
    GameObject* header = ui::headerStrip(engine, assets, canvas, kHeaderHeight);
    ui::raisedButton(engine, assets, header,
                     {.name = "BtnBackButton",
                      .box = at({0.0f, 0.5f}, {64.0f, 3.0f}, {76, 76}),
                      .color = palette::kSlate,
                      .icon = ui::iconSprite(assets, art::MenuIcon::Back, kIconPixels),
                      .iconSize = 40.0f,
                      .onClick = [&settings] { settings.backButton(); }});
    ui::shadowedText(engine, header,
                     {.name = "Title",
                      .box = at({0.5f, 0.5f}, {0.0f, 2.0f}, {600, 70}),
                      .value = "SETTINGS",
                      .size = 50,
                      .color = palette::kInk});
}

void addLinks(Engine& engine, GameAssets& assets, GameObject* canvas, SettingController& settings) {
    // As with the rows, `handler` only names the object and `onClick` decides what a tap does.
    struct Link {
        const char* handler;
        const char* label;
        art::MenuIcon icon;
        Color color;
        std::function<void()> onClick;
    };
    const Link links[] = {
        {"PolicyButton", "PRIVACY POLICY", art::MenuIcon::Shield, palette::kSlate,
         [&settings] { settings.policyButton(); }},
        {"RateButton", "RATE US", art::MenuIcon::Star, palette::kOrange, [&settings] { settings.rateButton(); }},
        {"ShareButton", "SHARE", art::MenuIcon::Share, palette::kGreen, [&settings] { settings.shareButton(); }},
    };
    // Centres fall at -352, 0 and 352. With buttons 336 wide that leaves gaps of 16. Their top
    // edge is at -222, clear of the card's bottom edge at -134.
    for (int i = 0; i < 3; ++i) {
        const Link& link = links[i];
        ui::raisedButton(engine, assets, canvas,
                         {.name = std::string("Btn") + link.handler,
                          .box = at({0.5f, 0.5f}, {(static_cast<float>(i) - 1.0f) * 352.0f, -262.0f}, {336, 80}),
                          .color = link.color,
                          .label = link.label,
                          .fontSize = 25,
                          .icon = ui::iconSprite(assets, link.icon, kIconPixels),
                          .iconSize = 38.0f,
                          .onClick = link.onClick});
    }
}

// The switch's picture for one state, drawn at twice its layout size.
SpritePtr switchSprite(GameAssets& assets, bool on) {
    // 168 by 72 becomes 336 by 144.
    const Vec2 pixels = kSwitchSize * 2.0f;
    // The whole definition goes into the cache key, so the on and off pictures are kept apart.
    const art::SwitchTextureDef def{.name = on ? "onBtn" : "offBtn",
                                    .on = on,
                                    .width = static_cast<int>(pixels.x),
                                    .height = static_cast<int>(pixels.y)};
    // The painter captures `def` by value, so it does not depend on this function's locals if it
    // is run after the return.
    return ui::cachedSprite(assets, artKey("switch", def), [=] { return art::makeSwitchTexture(def); });
}

} // namespace

// Order matters here: the controller comes first, then its pictures and links, and only then the
// widgets, which read the off picture and bind their taps to the controller.
void buildSettingsScreen(Engine& engine, GameAssets& assets) {
    // The resource must be registered under this name beforehand, which registerGame does through
    // registerSoundManager.
    engine.instantiate(resources::kSoundManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);
    auto* settings = canvas->addComponent<SettingController>();
    settings->onBtn = switchSprite(assets, true);
    settings->offBtn = switchSprite(assets, false);
    // Messages reported while the links are read go to the engine's log as warnings under
    // "settings".
    settings->links =
        SettingLinks::fromEnvironment([&engine](const std::string& line) { engine.log().warning("settings", line); });
    addHeader(engine, assets, canvas, *settings);
    addSwitches(engine, assets, canvas, *settings);
    addLinks(engine, assets, canvas, *settings);
}

// Asks for the pictures through the same helpers and sizes as the build, so both use the same
// cache keys. The returned sprites are dropped, as the calls are made only to fill the asset
// library.
void prepareSettingsArt(GameAssets& assets) {
    assets.prepare([](GameAssets& a) {
        switchSprite(a, true);
        switchSprite(a, false);
    });
    // Every icon of the rows, the header and the links.
    assets.prepare([](GameAssets& a) {
        using art::MenuIcon;
        // Keep this list in step with the rows, the back button and the links: an icon used there
        // but left out here is not prepared ahead.
        for (const MenuIcon icon : {MenuIcon::Speaker, MenuIcon::Note, MenuIcon::Vibrate, MenuIcon::Back,
                                    MenuIcon::Shield, MenuIcon::Star, MenuIcon::Share})
            ui::iconSprite(a, icon, kIconPixels);
    });
}

} // namespace kd
