#pragma once

#include <string>

namespace kd {

// The per-user folder where the game keeps the player's data (created if missing), ending in a path
// separator; empty when the platform offers none.
std::string userDataFolder();

} // namespace kd
