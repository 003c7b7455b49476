#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "teams/LineUpSlot.h"

namespace kd {

class GameObject;
struct MatchState;

// A CPU unit: its turn ring and its ball-hit sound.
class OpponentUnitController : public Component, public LineUpSlot {
public:
    bool canShowSelectionCircle = true;
    GameObject* selectionCircle = nullptr; // set by the layout

    void onEnable() override;
    void awake() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    void PlaySfx(const AudioClipPtr& _clip);

private:
    const MatchState* match_ = nullptr; // the run's, from awake on
};

} // namespace kd
