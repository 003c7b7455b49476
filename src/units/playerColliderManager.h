#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"

namespace kd {

// A human unit's contact sounds: against a CPU unit, against the ball.
class playerColliderManager : public Component {
public:
    void onCollisionEnter(const Collision& collision) override;
    void PlaySfx(const AudioClipPtr& _clip);
};

} // namespace kd
