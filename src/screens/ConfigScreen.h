#pragma once

namespace kd {

class Engine;
class GameAssets;
struct ConfigChoices;

// The team screen "Config-vx".
void buildConfigScreen(Engine& engine, GameAssets& assets);
// Asks the library's worker for the slowest art of the team screen ahead of its first visit (see
// GameAssets::prepare), the flags of the teams `choices` will open on among them.
void prepareConfigArt(GameAssets& assets, const ConfigChoices& choices);

} // namespace kd
