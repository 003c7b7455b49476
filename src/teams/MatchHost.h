#pragma once

#include "core/Lists.h"
#include "core/Side.h"
#include "engine/Render.h"
#include "engine/Routine.h"

#include <string>

namespace kd {

class Image;

// What the sides' brains need of the match controller beside them: the flags the HUD shows and the shot
// sequence a shot hands over to. The match controller implements it; a brain finds it on the object
// tagged "GameController".
class MatchHost {
public:
    // Team flag pictures by team id.
    virtual const LazyList<SpritePtr>& teamFlags() const = 0;
    // The HUD's flag of `side`, or null on a screen that shows none.
    virtual Image* hudFlag(Side side) const = 0;
    // The shot sequence after a shot by side `_shootBy` ("Player", "Player_2", "Opponent").
    virtual Routine managePostShoot(std::string _shootBy) = 0;

protected:
    ~MatchHost() = default;
};

} // namespace kd
