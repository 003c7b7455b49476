#pragma once

#include "art/PitchArt.h"
#include "core/Types.h"
#include "engine/Audio.h"
#include "engine/Render.h"

#include <array>
#include <string>

namespace kd {

class Engine;
class GameAssets;
class GameObject;

namespace demo {

// --- physics of the pieces -------------------------------------------------------------------------
// Written once here; the bench's bare Box2D baseline reads the same values.
//
// Discs: heavy enough that the ball never shoves them far; drag 1.2 brings a full-strength flick
// (15 units/s) to a crawl in about 2.5 s, so turns do not drag on; restitution 0.6 gives a lively but
// not billiard-like knock between discs.
inline constexpr float kDiscRadius = 0.8f;
inline constexpr float kDiscThickness = 0.35f;
inline constexpr float kDiscMass = 1.0f;
inline constexpr float kDiscDrag = 1.2f;
inline constexpr float kDiscAngularDrag = 2.0f;
inline constexpr float kDiscRestitution = 0.6f;
// The ball: about a third of a disc's mass so a disc sends it off faster than itself; a little less
// drag than the discs so it rolls on after the hit; a bullet because it is small and fast and must
// never pass through a post.
inline constexpr float kBallRadius = 0.45f;
inline constexpr float kBallMass = 0.35f;
inline constexpr float kBallDrag = 1.0f;
inline constexpr float kBallAngularDrag = 1.0f;
inline constexpr float kBallRestitution = 0.7f;
// Boards bounce a piece back with most of its speed; nets swallow it.
inline constexpr float kBoardRestitution = 0.65f;
inline constexpr float kNetRestitution = 0.1f;
inline constexpr float kFriction = 0.2f;
// A full 3-unit drag gives an impulse of 15: a disc crosses well into the other half.
inline constexpr float kImpulsePerUnit = 5.0f;

// --- layout ----------------------------------------------------------------------------------------
inline constexpr float kPieceZ = -0.5f;   // pieces and ball stand on this plane
inline constexpr float kCameraZ = -10.5f; // so the pointer at depth 10 lands on the pieces' plane
inline constexpr float kGoalDepth = 1.6f; // net behind each goal line, world units
inline constexpr float kPostRadius = 0.22f;
inline constexpr float kWallThickness = 1.0f; // colliders; thicker than the boards drawn, for safety

// Draw order: ground, then shadows and marks on it, then pieces, then the goal frames above them,
// then aiming aids.
inline constexpr int kLayerGround = 0;
inline constexpr int kLayerShadow = 1;
inline constexpr int kLayerPieces = 2;
inline constexpr int kLayerGoals = 3;
inline constexpr int kLayerAim = 4;

// The textures, meshes and sounds a pitch with pieces needs, from the asset library.
struct DemoArt {
    art::PitchFrame frame;
    // The ground round the pitch, larger than any view of it.
    art::PitchFrame surroundFrame{.minX = -30.0f, .maxX = 30.0f, .minY = -19.0f, .maxY = 17.0f};
    TexturePtr grass, surround, net, shadow, ring, arrow, ball;
    std::array<TexturePtr, 2> discTops; // side 1, side 2
    AudioClipPtr kick;
    MeshPtr disc, sphere, quad, box, arrowMesh;
    MeshPtr pitchMesh, surroundMesh; // tessellated: see art::makeGridMesh
};
// Everything the Demo screen shows.
DemoArt makeDemoArt(GameAssets& assets);
// The pitch's frames, meshes, nets and the ball, shadow and ring textures, without the grass, the ground
// round it, the disc tops, the aim arrow or the kick: for a screen that dresses its own ground and pieces.
DemoArt makePitchPieces(GameAssets& assets);

struct DiscDef {
    std::string name;
    std::string tag; // "Player" or "Opponent"
    int side = 0;    // 0 for side 1, 1 for side 2; picks the disc top
    Vec2 at{0.0f};
    bool flickable = true; // with the slingshot control and its arrow
};

// Ground, markings, boards with their colliders, both goals with posts (tag "gatePost") and nets.
void addPitch(Engine& engine, const DemoArt& art);
// The camera tagged "MainCamera" at (pitch centre x, y, kCameraZ) framing the pitch and goals.
GameObject* addCamera(Engine& engine, const DemoArt& art);
GameObject* addDisc(Engine& engine, const DemoArt& art, const DiscDef& def);
// `rolls` turns the ball's picture as it moves; a screen that spins the ball by its own rules says no.
GameObject* addBall(Engine& engine, const DemoArt& art, const Vec2& at, bool rolls = true);

// Where the five discs of a side start: side 1 defends the goal at minX, side 2 the one at maxX.
std::array<Vec2, 5> formation(const art::PitchFrame& frame, int side);

} // namespace demo

// The "Demo" screen: the pitch from above, five discs a side, the ball, a hint line.
void buildDemoScreen(Engine& engine, GameAssets& assets);

} // namespace kd
