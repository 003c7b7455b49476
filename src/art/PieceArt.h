#pragma once

#include "core/Types.h"
#include "engine/Render.h"

#include <string>
#include <vector>

namespace kd::art {

// How a badge's flag divides its colours.
enum class FlagPattern {
    VerticalBands,   // colours left to right
    HorizontalBands, // colours top to bottom
    DiagonalBands,   // colours from the lower left to the upper right
    Cross,           // first colour the field, second a centred cross, third a thinner cross inside it
    Disc,            // first colour the field, second a centred disc, third a ring round it
};

struct DiscTopDef {
    std::string name = "discTop";
    std::vector<Color> colors{{0.10f, 0.30f, 0.80f, 1.0f}, {0.97f, 0.97f, 0.97f, 1.0f}}; // 1 … 3 used
    FlagPattern pattern = FlagPattern::VerticalBands;
    Color rim{0.12f, 0.22f, 0.55f, 1.0f}; // the ring round the badge, also the disc's side
    int size = 256;                       // pixels, 32 … 1024
};

// The camera-facing cap of a playing disc: the flag in the middle with soft inner shading and a gloss,
// a bevelled rim ring round it, clear outside the circle. The disc mesh samples its sides from the rim.
TexturePtr makeDiscTopTexture(const DiscTopDef& def = {});

struct BallTextureDef {
    std::string name = "ball";
    Color panel{0.97f, 0.97f, 0.95f, 1.0f};
    Color patch{0.09f, 0.10f, 0.13f, 1.0f};
    Color seam{0.55f, 0.56f, 0.58f, 1.0f};
    int width = 160; // around the ball; the height is half of it
};

// The classic ball: white panels and twelve dark pentagons, mapped as the sphere mesh wraps it (u round
// the axis facing the camera, v from the camera-facing pole), a pentagon looking straight at the camera
// so the ball reads as a ball even a few pixels wide.
TexturePtr makeBallTexture(const BallTextureDef& def = {});

struct ShadowTextureDef {
    std::string name = "shadow";
    int size = 128;
    float opacity = 0.55f; // alpha at the centre
    float core = 0.42f;    // fraction of the radius that stays at full opacity before the falloff
};

// A soft round shadow: black, alpha falling off smoothly to clear at the edge. Draw it on a quad a bit
// larger than the piece, just above the ground.
TexturePtr makeShadowTexture(const ShadowTextureDef& def = {});

struct RingTextureDef {
    std::string name = "selectionRing";
    int size = 128;
    float radius = 0.78f; // ring centre line, fraction of the half size
    float width = 0.10f;  // solid part, same units
    float glow = 0.14f;   // soft falloff on both sides
};

// A white glowing ring on clear, tinted by its material colour; marks the piece being aimed.
TexturePtr makeRingTexture(const RingTextureDef& def = {});

// White, fading out towards the tail (u = 0) so an aim arrow grows out of the piece; tinted by its
// material. Laid out for Mesh::arrow's uv (u along the arrow, v across it).
TexturePtr makeAimArrowTexture(const std::string& name = "aimArrow");

} // namespace kd::art
