#pragma once

#include "core/Lists.h"
#include "core/ScreenNames.h"
#include "engine/Render.h"
#include "screens/PitchLayout.h"

#include <functional>

namespace kd {

class Engine;
class GameAssets;
class GameObject;
class GlobalGameManager;
class PauseManager;

// Everything drawn on the match screen, from the asset library: the pitch's pieces plus every team's flag
// (a UI sprite) and unit texture (a disc top), both in team-id order, of which only the teams that play
// are ever made.
struct GameArt {
    pitch::PitchArt pitch; // without grass: the ground controller dresses the pitch before its first frame
    LazyList<SpritePtr> flags;
    // Each side's discs wear its side's colour round the flag, whatever the teams: the two sides never
    // look alike, and no team's trim hides the turn ring.
    LazyList<TexturePtr> side1Units, side2Units;
    MeshPtr unitMesh;
    // Every ground's pitch and the grass round it, in ground-id order; only the one played on is made.
    LazyList<Material> groundPitches;
    LazyList<Material> groundSurrounds;
    // Tells the library which ground the match is played on when it is not the stored one (a tournament's).
    std::function<void(int)> chooseGround;
};
GameArt makeGameArt(GameAssets& assets);

// The match screen "Game-vx": pitch, goals with their triggers, ball, the three teams' units, the
// controller objects and the HUD.
void buildGameScreen(Engine& engine, GameAssets& assets);

// Asks the library's worker for the match's art on ground `groundId` ahead of the match (see
// GameAssets::prepare).
void prepareGameArt(GameAssets& assets, int groundId);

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
GlobalGameManager& addMatchControllers(Engine& engine, GameAssets& assets, const GameArt& art);

// The HUD with its pause button and the end-of-match panel, wired into the match controller's fields;
// every way out of the match goes through `pause`.
void buildGameHud(Engine& engine, GameAssets& assets, const GameArt& art, GlobalGameManager& controller,
                  PauseManager& pause);

} // namespace kd
