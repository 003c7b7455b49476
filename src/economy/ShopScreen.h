#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "presentation/TapDispatch.h"

#include <cstdint>

namespace kd {

class GameObject;

// What the shop hub, the shop pages and the coin screen share: the balance on a 3-D text, a tap test every
// frame while the gate is open, the press animation that closes the gate, and their own sounds, which play
// whatever the sound setting says.
class ShopScreen : public Component {
public:
    float buttonAnimationSpeed = 9.0f; // phases of the press animation a second
    bool canTap = true;                // taps are dispatched only while true
    GameObject* playerMoney = nullptr; // required, with a TextMesh
    std::int32_t availableMoney = 0;   // the balance as this screen last read or changed it
    TapHit lastTap;                    // ray and hit of the last tap test

    // One tap test through this screen's table (a routine; its first step runs now).
    void tapManager();
    // The press animation on `button`.
    void animateButton(GameObject& button);
    // Plays `clip` on this object's own source, unless that source is still playing (then only the clip
    // changes).
    void playSfx(const AudioClipPtr& clip);

    void awake() override;
    void update() override;

protected:
    // Rows by object name, filled by the screen's awake().
    TapTable table;
    // Called every frame after the tap test (the back key of the hub and the pages).
    virtual void afterTapTest() {}
    void reloadScreen();
    void open(const char* screen);
};

} // namespace kd
