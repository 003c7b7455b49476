#pragma once

// Pictures of the match configuration screens that the shared front-end icons lack, drawn by code at
// the size they are shown (or twice it). White ones are tinted by their Image's colour.

#include "art/GameAssets.h"
#include "engine/Render.h"

#include <string>

namespace kd::ui {

enum class ConfigIcon {
    ChevronLeft,  // white
    ChevronRight, // white
    Lock,         // gold padlock on a dark disc (coloured)
    Stopwatch,    // white
    Check,        // white tick on a green disc (coloured)
};

// A square icon of `size` pixels (16 … 512), clear outside.
TexturePtr makeConfigIconTexture(ConfigIcon icon, int size = 96);
SpritePtr configIcon(GameAssets& assets, ConfigIcon icon, int size = 96);

// A bar's track: a dark rounded groove, `width` × `height` pixels.
TexturePtr makeBarTrackTexture(const std::string& name, int width, int height);
// The dividers alone, white on clear, to lay over a track's fill so it reads in steps of one.
TexturePtr makeBarTicksTexture(const std::string& name, int width, int height, int segments = 10);
// A glowing outline round a rounded box `width` × `height` pixels (the box plus `glow` on every side),
// white, for a chosen button's highlight.
TexturePtr makeGlowFrameTexture(const std::string& name, int width, int height, float radius, float glow);

} // namespace kd::ui
