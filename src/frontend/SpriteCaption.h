#pragma once

#include "engine/Component.h"

namespace kd {

class Image;

// Writes the name of the sprite that `source` shows into the Text on its own object, so a team's flag
// or a ground's banner carries its name in words whichever entry the screen's controller puts up.
class SpriteCaption : public Component {
public:
    const Image* source = nullptr;
    bool upperCase = false;

    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

} // namespace kd
