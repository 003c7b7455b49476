#pragma once

#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

// A flat rectangle from `min` to `max` in the x–y plane, facing the camera, with the whole texture on
// it (u along x, v down). For aiming pieces whose pivot is not their centre. `doubleSided` adds the
// back face, for a piece that a mirroring scale may turn round (only one face is ever drawn).
MeshPtr makeFlatRect(Vec2 min, Vec2 max, const std::string& name = "FlatRect", bool doubleSided = false);

struct DragBandDef {
    std::string name = "dragBand";
    float start = 0.12f;      // along +x from the pivot: where the band begins, faded in
    float startHalf = 0.045f; // its half-width there
    float fadeIn = 0.04f;     // length over which it fades in
    float end = 0.30f;        // where the finger is: the narrow end, with a knob
    float endHalf = 0.022f;
    float knob = 0.036f;    // radius of the knob at the narrow end
    float outline = 0.007f; // bright edge
    int size = 192;         // pixels along x
};

// The pulled band of the slingshot, pointing along +x: a tapered strip from near the pivot out to a
// round knob under the finger, translucent with a bright edge. White, tinted by its material. Returns
// the texture and, in `rectMin` / `rectMax`, the rectangle (object units) that the texture must cover.
TexturePtr makeDragBandTexture(const DragBandDef& def, Vec2& rectMin, Vec2& rectMax);
// The rectangle alone, as makeDragBandTexture gives it.
void dragBandRect(const DragBandDef& def, Vec2& rectMin, Vec2& rectMax);

struct AimArrowBodyDef {
    std::string name = "aimArrowBody";
    float aspect = 0.32f;    // width ÷ length of the rectangle the texture covers
    float shaftHalf = 0.08f; // shaft half-width, in lengths
    float neck = 0.66f;      // where the head starts, in lengths
    float outline = 0.022f;  // dark edge round the arrow, in lengths
    int width = 256;         // pixels along the arrow
};

// An arrow from u = 0 to its tip at u = 1, across the whole height at the head: a white fill that
// fades towards the tail and a dark outline, so it reads on grass, lines and discs alike.
TexturePtr makeAimArrowBodyTexture(const AimArrowBodyDef& def = {});

// A small soft dot: a solid core in a glow that falls off to clear at the edge. White, tinted.
TexturePtr makeGlowDotTexture(const std::string& name = "aimDot", int size = 64);

} // namespace kd::art
