#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

class Image;

// Fills a progress bar over a fixed stretch of game time, holds it full for a moment so the player sees
// it complete, then asks for the next screen (once).
class LoadingBar : public Component {
public:
    Image* fill = nullptr;    // a filled Image; required
    float fillSeconds = 0.6f; // game time from empty to full; short, since nothing is loaded yet
    float holdSeconds = 0.2f; // full bar shown before the change
    std::string nextScreen;

    void start() override;
    void update() override;

    // 0 … 1.
    float progress() const;

private:
    float elapsed_ = 0.0f;
    bool requested_ = false;
};

} // namespace kd
