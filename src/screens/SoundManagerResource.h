#pragma once

namespace kd {

class Engine;
class GameAssets;

namespace resources {
// The kept-alive sound manager with every clip of the game; a screen that may be the first to need
// sound instantiates it, and later copies remove themselves.
inline constexpr const char* kSoundManager = "SoundManager";
} // namespace resources

// Registers the "SoundManager" resource, its clips from the library.
void registerSoundManager(Engine& engine, GameAssets& assets);
// Has the library's worker make the manager's effects ahead of it.
void prepareSoundEffects(GameAssets& assets);

} // namespace kd
