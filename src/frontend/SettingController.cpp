#include "frontend/SettingController.h"

#include "core/Check.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "frontend/ButtonTap.h"
#include "frontend/PrefKeys.h"

namespace kd {

namespace {

void showSwitch(Button* button, const char* key, int value, const SpritePtr& on, const SpritePtr& off) {
    Image* image = button ? button->gameObject().getComponent<Image>() : nullptr;
    require(image != nullptr, std::string("the settings switch for '") + key + "' has no Image");
    if (value == 0) image->sprite = off;
    if (value == 1) image->sprite = on;
}

} // namespace

void SettingController::awake() { checkAll(); }

void SettingController::update() {
    if (engine().input().getKeyUp(kBackKey)) engine().loadScene(screens::kMenu);
}

void SettingController::checkAll() {
    const Preferences& prefs = engine().prefs();
    showSwitch(soundBtn, keys::kSoundPref, prefs.getInt(keys::kSoundPref), onBtn, offBtn);
    showSwitch(musicBtn, keys::kMusicPref, prefs.getInt(keys::kMusicPref), onBtn, offBtn);
    showSwitch(vibroBtn, keys::kVibroPref, prefs.getInt(keys::kVibroPref), onBtn, offBtn);
}

void SettingController::toggle(const char* key) {
    // Before the change, so the tap follows the old setting.
    playButtonTap(engine());
    Preferences& prefs = engine().prefs();
    const int value = prefs.getInt(key);
    if (value == 0) prefs.setInt(key, 1);
    if (value == 1) prefs.setInt(key, 0);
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
