#pragma once

// Pieces shared by the two match configuration screens (ConfigScreens.cpp, StadiumScreen.cpp): the
// controller with its lists, the header with the stored wins and coins, and the buttons.

#include "screens/MenuWidgets.h"

#include <functional>
#include <string>
#include <vector>

namespace kd {

class ConfigController;

namespace config {

// The match lengths the ground screen offers: choice numbers 1, 2 and 3, which the match turns into
// 180, 300 and 480 s.
inline const std::vector<std::string> kTimeLabels{"3 MIN", "5 MIN", "8 MIN"};

struct Lists {
    LazyList<SpritePtr> teams;  // flags by team id
    LazyList<SpritePtr> fields; // ground pictures by ground id
    LazyList<SpritePtr> names;  // ground name banners by ground id
};

// Every list both screens carry: flags `flagSize` pixels by team id, and the ground screen's pictures and
// name banners by ground id. An entry is made only when a screen shows it.
Lists lists(GameAssets& assets, Vec2 flagSize);

// Ask the library's worker for the slowest art of the header, and for ground `groundId`'s picture and
// name banner as the ground screen shows them (see GameAssets::prepare).
void prepareHeader(GameAssets& assets);
void prepareGround(GameAssets& assets, int groundId);

// The object "ConfigController" with the controller and every list both screens must carry.
ConfigController& addController(Engine& engine, Lists lists);

// The strip across the top: Back, the screen's title, the stored wins and the coins with the shop's
// "+". Wires Back, "+", `playerWins` and `playerMoney` into `controller`.
void addHeader(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller,
               const std::string& title);

// A raised round button with a chevron, named after its handler.
GameObject* arrowButton(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name,
                        const ui::Box& box, bool right, Color color, std::function<void()> onClick);

// The Start button "BtnStart", wired in as the controller's `startButton`.
GameObject* addStartButton(Engine& engine, GameAssets& assets, GameObject* parent, ConfigController& controller,
                           const ui::Box& box, const std::string& label);

// A dark glassy card that groups a screen's controls, and its picture.
SpritePtr cardPanel(GameAssets& assets, const std::string& name, Vec2 size);
GameObject* card(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name, const ui::Box& box);

} // namespace config
} // namespace kd
