#pragma once

// The colours that tell the two sides apart, in every screen: side 1 is blue, side 2 red. Each use has
// its own shade, chosen for what it stands on.

#include "core/Types.h"

namespace kd {

struct SidePalette {
    Color disc;  // a plain disc's face (the menu's cards, the Demo screen), clear of the grass
    Color rim;   // that disc's darker rim
    Color panel; // the side's panel and labels on the team screen's dark cards
    Color hud;   // the side's name bar in the match's HUD, lighter over the dark strip
    Color ring;  // the selection ring under a unit whose turn it is, warm over the grass
};

inline constexpr SidePalette kSide1Palette{.disc = {0.10f, 0.30f, 0.78f, 1.0f},
                                           .rim = {0.09f, 0.20f, 0.55f, 1.0f},
                                           .panel = {0.22f, 0.50f, 0.92f, 1.0f},
                                           .hud = {0.30f, 0.62f, 1.0f, 1.0f},
                                           .ring = {1.0f, 0.92f, 0.45f, 0.95f}};
inline constexpr SidePalette kSide2Palette{.disc = {0.82f, 0.12f, 0.14f, 1.0f},
                                           .rim = {0.62f, 0.08f, 0.10f, 1.0f},
                                           .panel = {0.88f, 0.30f, 0.28f, 1.0f},
                                           .hud = {1.0f, 0.42f, 0.36f, 1.0f},
                                           // The warm ring of side 1: a red one would melt into the red rim.
                                           .ring = {1.0f, 0.92f, 0.45f, 0.95f}};

} // namespace kd
