#pragma once

namespace kd {

class Engine;
class GameAssets;

// The ground screen "StadiumSelect".
void buildStadiumScreen(Engine& engine, GameAssets& assets);

} // namespace kd
