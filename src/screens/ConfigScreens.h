#pragma once

namespace kd {

class Engine;

namespace screens {
inline constexpr const char* kConfig = "Config-vx";
inline constexpr const char* kStadium = "StadiumSelect";
} // namespace screens

// The team screen "Config-vx" and the ground screen "StadiumSelect".
void buildConfigScreen(Engine& engine);
void buildStadiumScreen(Engine& engine);

} // namespace kd
