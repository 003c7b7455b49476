#pragma once

#include "engine/Audio.h"

namespace kd::art {

// "coins": coins poured into a till, three bright rings one after another, 0.6 s.
AudioClipPtr makeCoinsClip();

} // namespace kd::art
