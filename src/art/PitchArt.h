#pragma once

#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

// The playing area in the pitch frame (world units): goal lines at x = minX and maxX, touch lines at
// y = minY and maxY, the goal mouths spanning goalMinY … goalMaxY on both goal lines.
struct PitchFrame {
    float minX = -15.3f;
    float maxX = 15.3f;
    float minY = -9.8f;
    float maxY = 7.8f;
    float goalMinY = -4.7f;
    float goalMaxY = 2.7f;

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    Vec2 center() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
    float goalCenterY() const { return (goalMinY + goalMaxY) * 0.5f; }
};

// Colours of one ground; later grounds (night, worn, snowy) only change these.
struct GroundColors {
    Color base{0.16f, 0.50f, 0.20f, 1.0f};
    Color stripe{0.21f, 0.58f, 0.24f, 1.0f};
    Color line{0.96f, 0.97f, 0.94f, 0.92f};
};

struct PitchTextureDef {
    std::string name = "grass";
    PitchFrame frame;
    GroundColors colors;
    float pixelsPerUnit = 32.0f;  // 8 … 128; 32 keeps the lines crisp on a 1280 × 720 view
    float margin = 0.0f;          // grass drawn beyond the lines on every side, world units
    int stripes = 16;             // mowing stripes across the length of the pitch
    bool markings = true;         // false for plain grass (the ground round the pitch)
    std::uint32_t seed = 0x6B1Du; // the grass's noise pattern; fixed so the pitch looks the same every run
};

// Grass with mowing stripes and soft noise, and the white markings of the pitch painted in: outline,
// halfway line, centre circle and spot, penalty boxes with spots and arcs, goal areas, corner arcs.
// The texture covers the frame plus the margin; row 0 is the frame's top (maxY + margin).
TexturePtr makePitchTexture(const PitchTextureDef& def = {});

struct NetTextureDef {
    std::string name = "net";
    Vec2 size{1.6f, 7.4f}; // world units the texture will cover
    float pixelsPerUnit = 40.0f;
    float cell = 0.3f; // mesh spacing, world units
    Color cord{0.95f, 0.96f, 0.98f, 0.85f};
};

// A goal net seen from above: a square mesh of cords on clear, with a denser frame at the edges.
TexturePtr makeNetTexture(const NetTextureDef& def = {});

} // namespace kd::art
