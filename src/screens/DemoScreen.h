#pragma once

#include "core/Side.h"
#include "core/Types.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "screens/PitchLayout.h"

#include <array>
#include <string>

namespace kd {

class Engine;
class GameAssets;
class GameObject;

namespace demo {

// The Demo screen's own tuning of the discs: a little less drag than the match's, so a flick from this
// softer slingshot (a full 3-unit drag gives an impulse of 15) still crosses well into the other half.
inline constexpr float kDiscDrag = 1.2f;
inline constexpr float kImpulsePerUnit = 5.0f;

// Everything the Demo screen shows: the match's pitch on the demo's own grass, its two sides' disc
// tops, the aim arrow and the kick.
struct DemoArt {
    pitch::PitchArt pitch;
    TexturePtr arrow;
    std::array<TexturePtr, 2> discTops; // side 1, side 2
    AudioClipPtr kick;
    MeshPtr arrowMesh;
};
DemoArt makeDemoArt(GameAssets& assets);

struct DiscDef {
    std::string name;
    std::string tag;       // "Player" or "Opponent"
    Side side = Side::One; // picks the disc top
    Vec2 at{0.0f};
    bool flickable = true; // with the slingshot control and its arrow
};
GameObject* addDisc(Engine& engine, const DemoArt& art, const DiscDef& def);

// Where the five discs of a side start: side 1 defends the goal at minX, side 2 the one at maxX.
std::array<Vec2, 5> formation(const art::PitchFrame& frame, Side side);

} // namespace demo

// The "Demo" screen: the pitch from above, five discs a side, the ball, a hint line.
void buildDemoScreen(Engine& engine, GameAssets& assets);

} // namespace kd
