#pragma once

#include "engine/Component.h"

namespace kd {

class Engine;
class GameObject;

// The menu header of screens drawn in 3-D: the stored wins and coins on 3-D texts, and the menu's clock
// settings. Writes nothing to the store.
class MenuController : public Component {
public:
    GameObject* playerWins = nullptr;  // required, with a TextMesh
    GameObject* playerMoney = nullptr; // required, with a TextMesh

    void awake() override;
};

// Time scale 1 (a pause left over from a match ends here), physics step 0.02 s, 60 frames a second.
void prepareMenuClock(Engine& engine);

} // namespace kd
