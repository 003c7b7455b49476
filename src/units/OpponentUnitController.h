#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"

namespace kd {

class GameObject;

// A CPU unit: its turn ring and its ball-hit sound.
class OpponentUnitController : public Component {
public:
    int unitIndex = 0; // 1-based slot, set by the CPU's set-up
    bool canShowSelectionCircle = true;
    GameObject* selectionCircle = nullptr; // set by the layout

    void onEnable() override;
    void awake() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    void PlaySfx(const AudioClipPtr& _clip);
};

} // namespace kd
