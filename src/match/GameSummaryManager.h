#pragma once

#include "core/Lists.h"
#include "engine/Component.h"
#include "engine/Render.h"

#include <vector>

namespace kd {

class GameObject;

// Fills the end-of-match statistics table once, when the panel it sits on is first shown.
class GameSummaryManager : public Component {
public:
    LazyList<SpritePtr> availableFlags; // flag picture per team id
    GameObject* uiP1Flag = nullptr;
    GameObject* uiP2Flag = nullptr;
    GameObject* uiP1Goals = nullptr;
    GameObject* uiP2Goals = nullptr;
    GameObject* uiP1Shoots = nullptr;
    GameObject* uiP2Shoots = nullptr;
    GameObject* uiP1Pass = nullptr;
    GameObject* uiP2Pass = nullptr;
    GameObject* uiP1ShootsToGate = nullptr;
    GameObject* uiP2ShootsToGate = nullptr;

    void start() override;
    void showSummary();
};

} // namespace kd
