#pragma once

// Pictures of the front-end screens: icons, the on/off switch and a flat ball, drawn by code at the
// size they are shown (or twice it, for sharp phone screens).

#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

enum class MenuIcon {
    Gear,    // settings
    Coin,    // gold coin (coloured)
    Trophy,  // gold cup (coloured)
    Plus,    // add
    Bag,     // shop
    Gift,    // free coins (coloured)
    Back,    // arrow to the left
    Star,    // rate
    Share,   // three linked dots
    Shield,  // privacy, with a tick
    Speaker, // sound effects
    Note,    // music
    Vibrate, // a phone shaking
    Goal,    // goal frame with its net
};

// A square icon, `size` pixels (16 … 512), clear outside. Icons not marked coloured are white, so an
// Image's colour tints them.
TexturePtr makeMenuIconTexture(MenuIcon icon, int size = 128, const std::string& name = {});

struct SwitchTextureDef {
    std::string name = "switch";
    bool on = true;
    int width = 168; // pixels; the pill's ends are round, so height ≤ width
    int height = 72;
    Color onColor{0.22f, 0.74f, 0.34f, 1.0f};
    Color offColor{0.34f, 0.37f, 0.42f, 1.0f};
};

// An on/off switch: a pill in the state's colour with "ON" or "OFF" written on it and a white knob at
// the right (on) or the left (off) end.
TexturePtr makeSwitchTexture(const SwitchTextureDef& def = {});

// The game ball's panels as the ball icon samples them, for every size of icon alike.
TexturePtr makeBallIconPanels();
// The ball seen from above as a flat picture: `panels` (makeBallIconPanels) on a sphere lit from the
// upper left, `size` pixels square (16 … 512), clear outside the circle.
TexturePtr makeBallIconTexture(int size, const std::string& name, const Texture& panels);

} // namespace kd::art
