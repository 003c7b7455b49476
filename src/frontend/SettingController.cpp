#include "frontend/SettingController.h"

#include "core/Check.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "frontend/ButtonTap.h"
#include "frontend/PrefKeys.h"
#include "presentation/SoundManager.h"

namespace kd {

namespace {

void showSwitch(Button* button, const char* key, bool on, const SpritePtr& onSprite, const SpritePtr& offSprite) {
    Image* image = button ? button->gameObject().getComponent<Image>() : nullptr;
    require(image != nullptr, std::string("the settings switch for '") + key + "' has no Image");
    image->sprite = on ? onSprite : offSprite;
}

} // namespace

void SettingController::awake() { checkAll(); }

void SettingController::update() {
    if (engine().input().getKeyUp(kBackKey)) engine().loadScene(screens::kMenu);
}

// A stored value other than 0 or 1 is shown as what the game does with it, so the screen and the sound agree.
bool SettingController::shownOn(const char* key) {
    if (std::string_view(key) == keys::kSoundPref) return SoundManager::effectsOn(engine().prefs());
    if (std::string_view(key) == keys::kMusicPref) return SoundManager::musicHeard(engine());
    // Nothing else reads vibration: like sound, only 1 is on.
    return engine().prefs().getInt(key) == 1;
}

void SettingController::checkAll() {
    showSwitch(soundBtn, keys::kSoundPref, shownOn(keys::kSoundPref), onBtn, offBtn);
    showSwitch(musicBtn, keys::kMusicPref, shownOn(keys::kMusicPref), onBtn, offBtn);
    showSwitch(vibroBtn, keys::kVibroPref, shownOn(keys::kVibroPref), onBtn, offBtn);
}

void SettingController::toggle(const char* key) {
    // Before the change, so the tap follows the old setting.
    playButtonTap(engine());
    // The opposite of what the switch shows: 0 and 1 flip, and any other value (left alone until the player
    // taps its switch) becomes the setting the player asked for.
    engine().prefs().setInt(key, shownOn(key) ? 0 : 1);
    checkAll();
}

void SettingController::OnSoundBtn() { toggle(keys::kSoundPref); }
void SettingController::OnMusicBtn() { toggle(keys::kMusicPref); }
void SettingController::OnVibroBtn() { toggle(keys::kVibroPref); }

void SettingController::backButton() {
    playButtonTap(engine());
    engine().loadScene(screens::kMenu);
}

void SettingController::policyButton() {
    playButtonTap(engine());
    engine().device().openUrl(links.privacyPolicy);
}

void SettingController::rateButton() {
    playButtonTap(engine());
    switch (engine().device().platform()) {
    case DevicePlatform::Android: engine().device().openUrl(links.androidStore); break;
    case DevicePlatform::IPhone: engine().device().openUrl(links.iosStore); break;
    case DevicePlatform::Other: break;
    }
}

void SettingController::shareButton() { playButtonTap(engine()); }

} // namespace kd
