#pragma once

namespace kd {

class SoundManager;

// The run's one sound manager: set when it starts, cleared when it goes. A screen's copy that finds one
// here removes itself.
struct LiveSound {
    SoundManager* SoundInstance = nullptr;
};

} // namespace kd
