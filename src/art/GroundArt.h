#pragma once

// The grounds a match can be played on, in ground-id order. The same id picks the ground's music
// (MatchSounds.h), its grass on the match screen and its preview and name banner on the ground screen,
// so every list made here follows this one order.

#include "art/PitchArt.h"
#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

struct GroundStyle {
    // How the ground is lit, painted over its grass after the stripes and markings.
    enum class Light {
        Day,      // even daylight
        Floodlit, // dark, with pools of light thrown by four corner masts
        Sunny,    // warm light from the upper left, soft cloud shadows drifting over
        Frost,    // pale light, frost on the grass and snow banked against the boards
    };

    std::string name;      // shown on the ground screen; names the ground's textures and sprites
    GroundColors pitch;    // the playing surface
    GroundColors surround; // the unmarked grass round the boards
    Light light = Light::Day;
    Color banner{0.16f, 0.50f, 0.22f, 1.0f}; // the name banner's ribbon
    Color accent{1.0f, 0.86f, 0.35f, 1.0f};  // the banner's trim and emblems
};

// Number of grounds; ids run 0 … groundCount() − 1.
int groundCount();
// The style of `groundId`; ids outside the range give ground 0.
const GroundStyle& groundStyle(int groundId);

// The playing surface of a ground over `frame` at `pixelsPerUnit` (8 … 128), markings painted in, for
// the match screen's pitch quad.
TexturePtr makeGroundPitchTexture(int groundId, const PitchFrame& frame = {}, float pixelsPerUnit = 32.0f);
// The unmarked grass round the boards over `surroundFrame`, lit to match the pitch of `pitchFrame` at
// their common edge.
TexturePtr makeGroundSurroundTexture(int groundId, const PitchFrame& surroundFrame, const PitchFrame& pitchFrame = {},
                                     float pixelsPerUnit = 8.0f);

// A small picture of the ground for the UI (`width` × `height`, each 32 … 1024): the pitch from above
// with its boards and goals, in the ground's own grass and light.
TexturePtr makeGroundPicture(int groundId, int width = 320, int height = 180);
// The ground's name banner without the words (UI text draws them over it): a ribbon with folded tails
// in the ground's colours and its emblem at both ends. `width` × `height` pixels, each 32 … 1024.
TexturePtr makeGroundNameBanner(int groundId, int width = 440, int height = 80);

// Sprites of the two pictures, named exactly the ground's name.
SpritePtr makeGroundPictureSprite(int groundId, int width = 320, int height = 180);
SpritePtr makeGroundNameBannerSprite(int groundId, int width = 440, int height = 80);

} // namespace kd::art
