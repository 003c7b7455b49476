/*
 * Keeps one manager for the run through the shared LiveSound record: awake() marks a later copy
 * for removal, start() registers the manager that stays and builds its sources, and onDestroy()
 * clears the record. Each frame update() applies the music switch to the volume and changes the
 * music when the chosen ground changes. Sound events go through PlayClip(), which checks the sound
 * switch first.
 */
#include "presentation/SoundManager.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "presentation/ConfigChoices.h"
#include "presentation/LiveSound.h"

namespace kd {

SoundManager* SoundManager::find(Engine& engine) {
    SoundManager* live = engine.runState<LiveSound>().SoundInstance;
    return live ? live : engine.findObjectOfType<SoundManager>();
}

SoundManager& SoundManager::of(Engine& engine) {
    SoundManager* sound = find(engine);
    require(sound != nullptr, "the screen '" + engine.activeSceneName() + "' has no SoundManager");
    return *sound;
}

void SoundManager::awake() {
    choices_ = &engine().runState<ConfigChoices>();
    live_ = &engine().runState<LiveSound>();
    if (live_->SoundInstance && live_->SoundInstance != this) {
        // The manager of an earlier screen plays on; this copy goes before it ever starts.
        removing_ = true;
        engine().destroy(&gameObject());
    }
    gameObject().setKeepAlive(true);
}

void SoundManager::start() {
    // A copy marked for removal must not register, or it would take the live manager's place in
    // the record.
    if (removing_) return;
    live_->SoundInstance = this;
    musicObj = engine().createObject("music", &gameObject());
    musicAudio = musicObj->addComponent<AudioSource>();
    musicAudio->loop = true;
    // The music source has to exist by now, since musicSetup() returns early without it.
    musicSetup();
    selfAudioSource = gameObject().addComponent<AudioSource>();
    selfAudioSource->loop = false;
    selfAudioSource->playOnAwake = false;
}

void SoundManager::onDestroy() {
    // The comparison keeps a removed copy from clearing the live manager's entry.
    if (live_ && live_->SoundInstance == this) live_->SoundInstance = nullptr;
}

void SoundManager::update() {
    if (!musicAudio) return;
    const int music = engine().prefs().getInt(keys::kMusicPref);
    if (music == 1)
        musicAudio->setVolume(kMusicVolume);
    else if (music == 0)
        musicAudio->setVolume(0.0f);
    // The new ground is noted even when musicSetup() finds no music for it, so the change is
    // handled once and not again each frame.
    if (selectedFieldIndex != choices_->selectedFieldIndex) {
        selectedFieldIndex = choices_->selectedFieldIndex;
        musicSetup();
    }
}

void SoundManager::musicSetup() {
    if (musicClip.empty() || !musicAudio) return;
    const int ground = choices_->selectedFieldIndex;
    // A ground id from the store that has no music keeps what plays now.
    if (ground < 0 || ground >= static_cast<int>(musicClip.size())) return;
    musicAudio->clip = musicClip[static_cast<std::size_t>(ground)];
    musicAudio->play();
}

bool SoundManager::effectsOn(const Preferences& prefs) { return prefs.getInt(keys::kSoundPref) == 1; }

bool SoundManager::musicHeard(Engine& engine) {
    const int music = engine.prefs().getInt(keys::kMusicPref);
    if (music == 0 || music == 1) return music == 1;
    const SoundManager* manager = engine.runState<LiveSound>().SoundInstance;
    const AudioSource* live = manager ? manager->musicAudio : nullptr;
    return !live || live->volume() > 0.0f;
}

void SoundManager::PlayClip(const AudioClipPtr& clip, float volume) {
    if (!clip || !effectsOn(engine().prefs())) return;
    // The manager's own source takes the clip only while idle. When it is busy, or start() has not
    // made it yet, the clip gets a temporary source below.
    if (selfAudioSource && !selfAudioSource->isPlaying()) {
        selfAudioSource->clip = clip;
        selfAudioSource->setVolume(volume);
        selfAudioSource->play();
        return;
    }
    GameObject* extra = engine().createObject("sound", &gameObject());
    auto* source = extra->addComponent<AudioSource>();
    source->loop = false;
    source->setVolume(volume);
    source->clip = clip;
    source->play();
    // Waiting for the clip's length lets the sound finish before its object goes.
    engine().destroy(extra, clip->length());
}

void SoundManager::playRandom(const std::vector<AudioClipPtr>& clips) {
    if (clips.empty()) return;
    // The pick is used directly as an index, so the upper bound has to be left out: 3 clips give
    // 0, 1 or 2.
    const int pick = engine().random().range(0, static_cast<int>(clips.size()));
    PlayClip(clips[static_cast<std::size_t>(pick)], kEventVolume);
}

void SoundManager::OnButtonTap() { PlayClip(buttonClip, kEventVolume); }
void SoundManager::OnError() { PlayClip(ErrorClip, kEventVolume); }
void SoundManager::OnShoot() { playRandom(ShootClip); }
void SoundManager::OnBallPlayerHit() { playRandom(BallPlayerHitClip); }
void SoundManager::OnBallPipeHit() { PlayClip(BallPipeHitClip, kEventVolume); }
void SoundManager::OnStartWhistle() { PlayClip(StartWhistleClip, kEventVolume); }
void SoundManager::OnCrowdWin() { PlayClip(CrowdWinClip, kEventVolume); }
void SoundManager::OnCrowdLose() { PlayClip(CrowdLoseClip, kEventVolume); }
void SoundManager::OnGoal() { PlayClip(GoalClip, kEventVolume); }
void SoundManager::OnGeneralHit() { PlayClip(GeneralClip, kEventVolume); }

} // namespace kd
