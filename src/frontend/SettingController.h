#pragma once

#include "engine/Component.h"
#include "engine/Render.h"
#include "frontend/SettingLinks.h"

namespace kd {

class Button;

// The settings screen: three on/off switches kept in the store, and the ways out (back, privacy policy,
// rating, sharing). A switch shows what the game does with its stored value, and a tap stores the
// opposite as 0 or 1; the screen writes nothing else. Every handler starts with the tap sound, so the
// sound switch is heard going off but not coming on.
class SettingController : public Component {
public:
    Button* soundBtn = nullptr; // required; each switch shows its state as the sprite of its Image
    Button* musicBtn = nullptr;
    Button* vibroBtn = nullptr;
    SpritePtr onBtn;
    SpritePtr offBtn;
    SettingLinks links;

    void OnSoundBtn();
    void OnMusicBtn();
    void OnVibroBtn();
    void backButton();
    // Opens the privacy policy page in the system's browser.
    void policyButton();
    // Opens the store page of the platform the game runs on; elsewhere only the tap is heard.
    void rateButton();
    void shareButton();
    // Brings the three switch pictures in line with the store and the sound manager.
    void checkAll();

    void awake() override;
    void update() override;

    // The key that leaves the screen when released: a phone's back key arrives as this.
    static constexpr const char* kBackKey = "escape";

private:
    bool shownOn(const char* key);
    void toggle(const char* key);
};

} // namespace kd
