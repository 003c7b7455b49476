// The "Alert" pop-up: a dark rounded card with a warning badge and one line of text. It is built whole,
// with no canvas of its own: whoever shows it makes it a child of the screen's "Canvas" (keeping its
// local placement), may change the text, and destroys it 2 s later.

#include "screens/MenuScreens.h"
#include "screens/MenuWidgets.h"

namespace kd {

namespace {

const Vec2 kAlertSize{660.0f, 104.0f};
const Color kAmber{1.0f, 0.70f, 0.18f, 1.0f};

GameObject* buildAlert(Engine& engine, GameAssets& assets) {
    using ui::at;
    // Upper middle: clear of the header and of the buttons a player was just tapping.
    GameObject* root = ui::element(engine, resources::kAlert, nullptr, at({0.5f, 0.5f}, {0.0f, 170.0f}, kAlertSize));
    // A soft shadow lifts the card off whatever screen it lands on.
    ui::picture(
        engine, root, "AlertShadow", ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {4.0f, -8.0f}, {16.0f, 16.0f}},
        ui::panel(assets, "alertShadow", kAlertSize + Vec2{16.0f}, 36, Color{0, 0, 0, 0.45f}, Color{0, 0, 0, 0.45f}));
    ui::picture(engine, root, "AlertCard", ui::fill(),
                ui::panel(assets, "alertCard", kAlertSize, 28, Color{0.09f, 0.11f, 0.15f, 0.97f},
                          Color{0.05f, 0.06f, 0.09f, 0.97f}, 2.5f, Color{1, 1, 1, 0.22f}));
    GameObject* badge = ui::element(engine, "AlertBadge", root, at({0.0f, 0.5f}, {56.0f, 0.0f}, {60, 60}));
    ui::image(badge, ui::panel(assets, "alertBadge", {60, 60}, 30, kAmber, Color{Vec3(kAmber) * 0.8f, 1.0f}))
        ->raycastTarget = false;
    ui::text(ui::element(engine, "AlertMark", badge, ui::fill()), "!", 40, Color{0.12f, 0.08f, 0.02f, 1.0f});
    ui::text(ui::element(engine, resources::kAlertText, root,
                         ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {48.0f, 1.0f}, {-120.0f, 0.0f}}),
             resources::kAlertDefaultMessage, 32, ui::palette::kInk);
    return root;
}

} // namespace

void registerAlertResource(Engine& engine, GameAssets& assets) {
    engine.registerResource(resources::kAlert, [&assets](Engine& e) { return buildAlert(e, assets); });
}

} // namespace kd
