#pragma once

// The 32 teams of the game and their flags, drawn by code at any size: a rectangular flag for the UI
// and a round badge for the tops of the team's discs. Team ids index every flag list of the game.

#include "art/Box.h"
#include "core/Types.h"
#include "engine/Render.h"

#include <optional>
#include <string>
#include <vector>

namespace kd::art {

// The field of a flag: equal or weighted bands of colour, top to bottom or hoist to fly.
struct FlagField {
    enum class Direction { Horizontal, Vertical };
    Direction direction = Direction::Horizontal;
    std::vector<Color> colors{colors::kWhite}; // at least one
    std::vector<float> weights;                // relative band sizes; empty for equal bands
};

// One shape painted over the field. Positions are fractions of the flag (u from the hoist, v from the
// top), so a flag keeps its layout when stretched; radii and thicknesses are in flag heights, so round
// shapes stay round at any aspect ratio.
struct FlagMark {
    enum class Kind {
        Rect,          // the box
        Cross,         // full-length bars crossing at `at`, `width` thick, clipped to the box
        Plus,          // a short cross at `at`, arms `size` long from the centre, `width` thick
        Saltire,       // bars along both diagonals of the box, `width` thick
        Disc,          // radius `size`
        Star,          // five points, outer radius `size`, turned `angle` degrees counter-clockwise
        Crescent,      // disc of radius `size` less a disc of 0.8 × `size` shifted `width` towards the fly
        Sun,           // a disc of 0.6 × `size` with `count` rays out to `size`
        YinYang,       // radius `size`: `color` above and `second` below an S-shaped divide turned `angle`
        Bar,           // a bar `size` long either side of `at`, `width` thick, turned `angle` degrees
        Diamond,       // the rhombus touching the middle of each side of the box
        HoistTriangle, // base along the hoist edge, tip at `at`
        FlyTriangle,   // base along the fly edge, tip at `at`
        RisingBand,    // from the lower hoist corner to the upper fly corner, `width` thick
        DotGrid,       // `count` × `rows` dots of radius `size` spread over the box
    };
    Kind kind = Kind::Rect;
    Color color = colors::kWhite;
    Vec2 at{0.5f, 0.5f};
    float size = 0.25f;
    float width = 0.1f;
    float angle = 0.0f;
    Box box{0.0f, 0.0f, 1.0f, 1.0f}; // in flag u, v
    int count = 1;
    int rows = 1;
    Color second = colors::kClear;
};

struct TeamInfo {
    std::string name; // shown in the match HUD; names the team's sprites and textures
    FlagField field;
    std::vector<FlagMark> marks; // painted in order, later over earlier
    Color trim = colors::kWhite; // the outer edge and side of the team's discs
};

// Every team, in team-id order (32 entries).
const std::vector<TeamInfo>& teamList();
int teamCount();
// The team of `teamId`; ids outside 0 … teamCount() − 1 give team 0.
const TeamInfo& teamInfo(int teamId);

// Colour of the flag at (u, v), both 0 … 1 (v down), on a flag `aspect` times as wide as it is tall.
Color flagColorAt(const TeamInfo& team, float u, float v, float aspect);

// The rectangular flag, `width` × `height` pixels (each 4 … 2048), named after the team.
TexturePtr makeFlagTexture(int teamId, int width = 96, int height = 64);
// A 96 × 64 flag sprite named exactly the team's name, for the UI.
SpritePtr makeFlagSprite(int teamId);
// The top of the team's discs, `size` × `size` pixels (16 … 1024): the flag filling a circle with soft
// shading, a bright bevelled rim and an edge in the team's trim colour, or in `trim` when given (the
// match dresses each side's discs in its side's colour); clear outside the circle.
TexturePtr makeUnitTexture(int teamId, int size = 128, std::optional<Color> trim = std::nullopt);

std::vector<SpritePtr> makeAllFlagSprites();
std::vector<TexturePtr> makeAllUnitTextures(int size = 128);

} // namespace kd::art
