#pragma once

#include "engine/Backend.h"

#include <algorithm>
#include <cmath>

namespace kd {

// Fits the 16:9 reference layout into an output of any shape: one uniform scale, centred, bars on the
// long sides. Drawing and pointer input share it, so a tap lands on what the player sees under it.
struct Letterbox {
    float scale = 1.0f;          // output pixels per reference pixel
    float offsetX = 0.0f;        // output pixels left of the box (whole pixels, so the bars have clean edges)
    float offsetY = 0.0f;        // output pixels above the box
    int width = kReferenceWidth; // the box in output pixels
    int height = kReferenceHeight;

    static Letterbox fit(int outputWidth, int outputHeight) {
        const int w = std::max(outputWidth, 1);
        const int h = std::max(outputHeight, 1);
        Letterbox box;
        box.scale = std::min(static_cast<float>(w) / kReferenceWidth, static_cast<float>(h) / kReferenceHeight);
        // In whole pixels: 720 × (400 / 720) is a hair over 400 in floats, which must not open a bar.
        box.width = std::clamp(static_cast<int>(std::lround(kReferenceWidth * box.scale)), 1, w);
        box.height = std::clamp(static_cast<int>(std::lround(kReferenceHeight * box.scale)), 1, h);
        box.offsetX = static_cast<float>((w - box.width) / 2);
        box.offsetY = static_cast<float>((h - box.height) / 2);
        return box;
    }

    // Reference point (origin bottom-left, y up) to output pixels (origin top-left, y down).
    Vec2 toOutput(Vec2 p) const { return {offsetX + p.x * scale, offsetY + (kReferenceHeight - p.y) * scale}; }

    // Output point to the reference layout, clamped to the box: a press on a bar counts at its edge.
    Vec2 toReference(float x, float y) const {
        const float rx = (x - offsetX) / scale;
        const float ry = kReferenceHeight - (y - offsetY) / scale;
        return {std::clamp(rx, 0.0f, static_cast<float>(kReferenceWidth)),
                std::clamp(ry, 0.0f, static_cast<float>(kReferenceHeight))};
    }
};

} // namespace kd
