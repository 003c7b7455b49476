#pragma once

// The match's pitch: the physics of its pieces, the ground, boards and goals, the camera that frames
// them, the ball and the marks that pieces leave on the ground. Every screen with a pitch builds it from
// here: the match, the shoot-out and the Demo screen.

#include "art/PitchArt.h"
#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd {

class Engine;
class GameAssets;
class GameObject;

namespace pitch {

// --- physics of the pieces -------------------------------------------------------------------------
// Tuned against the match's shot strengths: the aiming rules give an impulse of about 23 to 27 for a
// full drag on a disc of mass 1.
//
// Discs: heavy enough that the ball never shoves them far. Drag 1.5 lets a full flick from the centre
// circle run about 16 units, deep into the other half, and brings it down to a crawl (under 0.3
// units/s) by the end of the 3 s the pieces are given to roll. Restitution 0.6 gives a lively but not
// billiard-like knock between discs.
inline constexpr float kDiscRadius = 0.8f;
inline constexpr float kDiscThickness = 0.35f;
inline constexpr float kDiscMass = 1.0f;
inline constexpr float kDiscDrag = 1.5f;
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

// Marks on the ground: shadows fall away from the scene's light (upper left, in front), just in front
// of the grass; a selection ring lies in front of the shadow.
inline constexpr Vec2 kShadowOffset{0.16f, -0.22f};
inline constexpr float kShadowZ = -0.01f;
inline constexpr float kRingZ = -0.02f;

// The textures and meshes of the pitch and its ball, from the asset library.
struct PitchArt {
    art::PitchFrame frame;
    // The ground round the pitch, larger than any view of it.
    art::PitchFrame surroundFrame{.minX = -30.0f, .maxX = 30.0f, .minY = -19.0f, .maxY = 17.0f};
    // Null unless the screen has its own ground: the match's ground controller dresses the pitch
    // before its first frame.
    TexturePtr grass, surround;
    TexturePtr net, shadow, ring, ball;
    MeshPtr disc, sphere, quad, box;
    MeshPtr surroundMesh; // a frame of cells round the pitch: see art::makeGridMesh
};
// The pitch's frames, meshes, nets and the ball, shadow and ring textures, without a ground.
PitchArt makePitchArt(GameAssets& assets);

// Ground, markings, boards with their colliders, both goals with posts (tag "gatePost") and nets.
void addPitch(Engine& engine, const PitchArt& art);
// The camera tagged "MainCamera" at (pitch centre x, y, kCameraZ) framing the pitch and goals.
GameObject* addCamera(Engine& engine, const PitchArt& art);
// The ball tagged "ball" at `at`. `rolls` turns its picture as it moves; a screen that spins the ball
// by its own rules says no.
GameObject* addBall(Engine& engine, const PitchArt& art, const Vec2& at, bool rolls = true);

struct GroundMarkDef {
    std::string name = "Shadow";
    TexturePtr texture;
    Color color = colors::kWhite;
    float size = 1.0f;  // width and height, world units
    Vec2 offset{0.0f};  // from the piece, away from the light, world units
    float z = kShadowZ; // world z of the mark
};
// A flat mark on the ground under `piece` (a shadow, a selection ring) that follows it without turning,
// whatever the piece's own rotation.
GameObject* addGroundMark(Engine& engine, const PitchArt& art, GameObject* piece, const GroundMarkDef& def);

} // namespace pitch

} // namespace kd
