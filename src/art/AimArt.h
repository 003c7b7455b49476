#pragma once

#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

// A flat rectangle from `min` to `max` in the x–y plane, facing the camera, with the whole texture on
// it (u along x, v down). For aiming pieces whose pivot is not their centre.
MeshPtr makeFlatRect(Vec2 min, Vec2 max, const std::string& name = "FlatRect");

struct DragFanDef {
    std::string name = "dragFan";
    float innerRadius = 0.20f; // where the fan starts to show, from its apex
    float outerRadius = 0.31f; // its bright rim
    float halfAngle = 28.0f;   // degrees either side of +x
    int size = 160;            // pixels along x
};

// The pulled band of the slingshot: a wedge opening along +x from an apex at the origin, clear near
// the apex, denser outwards, closed by a bright arc. White, tinted by its material. Returns the texture
// and, in `rectMin` / `rectMax`, the rectangle (object units) that the texture must cover.
TexturePtr makeDragFanTexture(const DragFanDef& def, Vec2& rectMin, Vec2& rectMax);

struct AimArrowBodyDef {
    std::string name = "aimArrowBody";
    float aspect = 0.32f;     // width ÷ length of the rectangle the texture covers
    float shaftHalf = 0.055f; // shaft half-width, in lengths
    float neck = 0.66f;       // where the head starts, in lengths
    float outline = 0.022f;   // dark edge round the arrow, in lengths
    int width = 256;          // pixels along the arrow
};

// An arrow from u = 0 to its tip at u = 1, across the whole height at the head: a white fill that
// fades towards the tail and a dark outline, so it reads on grass, lines and discs alike.
TexturePtr makeAimArrowBodyTexture(const AimArrowBodyDef& def = {});

// A small soft dot: a solid core in a glow that falls off to clear at the edge. White, tinted.
TexturePtr makeGlowDotTexture(const std::string& name = "aimDot", int size = 64);

} // namespace kd::art
