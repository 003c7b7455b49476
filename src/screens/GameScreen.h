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
class PauseManager;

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

// The pieces of the match screen that other match screens share, in the order a screen builds them.
// The match's clock settings, the sound manager, and the pitch dressed in the stored ground; returns
// the camera, framed for the whole pitch, for the screen to frame as it needs.
GameObject* addMatchStage(Engine& engine, const GameArt& art);
// The trigger filling the net of the goal at the pitch's minX (`side` −1) or maxX (+1), tagged `tag`.
GameObject* addGoalTrigger(Engine& engine, const art::PitchFrame& f, const char* tag, float side);
// Side 1's units at `side1` and both possible side 2 teams (the CPU's, the second human's) at `side2`,
// slot by slot, in the stored teams' colours.
void addTeams(Engine& engine, const GameArt& art, const std::vector<Vec2>& side1, const std::vector<Vec2>& side2);
// The two team controllers, the match controller with its HUD, and the pause menu with its panels in
// front of the main camera (so frame it first); returns the match controller.
GlobalGameManager& addMatchControllers(Engine& engine, const GameArt& art);

// The HUD with its pause button and the end-of-match panel, wired into the match controller's fields;
// every way out of the match goes through `pause`.
void buildGameHud(Engine& engine, const GameArt& art, GlobalGameManager& controller, PauseManager& pause);

// Registers "Game-vx"; its art is made when the screen is first built.
void registerGameScreen(Engine& engine);

} // namespace kd
