#pragma once

#include "core/Check.h"
#include "engine/Engine.h"
#include "presentation/SoundManager.h"

namespace kd {

// Plays the button tap through the run's sound manager. Before the manager's first frame the copy that
// came with this screen is the one to ask.
inline void playButtonTap(Engine& engine) {
    SoundManager* sound = SoundManager::find(engine);
    require(sound != nullptr, "screen '" + engine.activeSceneName() + "' has no SoundManager for its buttons");
    sound->OnButtonTap();
}

} // namespace kd
