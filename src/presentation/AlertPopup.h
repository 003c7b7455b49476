#pragma once

#include <string>

namespace kd {

class Engine;
class GameObject;

// Builds the "Alert" pop-up of a refused action under `parent` (a screen's canvas), keeping the pop-up's
// own placement, with `message` in place of its standing text when one is given. Null when the program
// has no such resource. The caller decides how long it stays.
GameObject* showAlert(Engine& engine, GameObject* parent, const std::string& message = {});
// What the alert says when a team or formation the shop sells is chosen before it is bought:
// "Italy is locked: buy it in the shop".
std::string lockedMessage(const std::string& what);

} // namespace kd
