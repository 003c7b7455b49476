#pragma once

#include "core/ScreenNames.h"

#include "core/Lists.h"
#include "engine/Render.h"
#include "screens/DemoScreen.h"

#include <vector>

namespace kd {

class Engine;
class GameObject;
class GlobalGameManager;

// Everything drawn on the match screen, made once per run: the pitch art plus every team's flag (a UI
// sprite) and unit texture (a disc top), both in team-id order.
struct GameArt {
    demo::DemoArt pitch;
    std::vector<SpritePtr> flags;
    std::vector<TexturePtr> unitTextures;
    MeshPtr unitMesh;
    // Every ground's pitch and the grass round it, in ground-id order.
    std::vector<Material> groundPitches;
    std::vector<Material> groundSurrounds;
};
GameArt makeGameArt();

// The match screen "Game-vx": pitch, goals with their triggers, ball, the three teams' units, the
// controller objects and the HUD.
void buildGameScreen(Engine& engine, const GameArt& art);

// The HUD and the end-of-match panel, wired into the match controller's fields.
void buildGameHud(Engine& engine, const GameArt& art, GlobalGameManager& controller);

// Registers "Game-vx"; its art is made when the screen is first built.
void registerGameScreen(Engine& engine);

} // namespace kd
