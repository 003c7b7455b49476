#pragma once

#include "engine/Component.h"

namespace kd {

// The match configuration screens' controller. Its choices outlive the screen as class-wide fields.
class ConfigController : public Component {
public:
    // Ground id picked last; the sound manager follows it with the music.
    static int selectedFieldIndex;

    // Restores the class-wide fields to their values at application start.
    static void resetStatics();
};

} // namespace kd
