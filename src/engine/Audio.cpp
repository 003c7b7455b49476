/*
 * Keeps at most one device voice per source. play() stores its id in voice_, 0 meaning none, and
 * the other methods reach the sound through it. A clip that ends by itself leaves the id behind,
 * so isPlaying() asks the device too.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"

#include <algorithm>

namespace kd {

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) engine().audio().setVolume(voice_, volume_);
}

void AudioSource::play() {
    AudioDevice& device = engine().audio();
    if (voice_) device.stop(voice_);
    voice_ = clip ? device.play(clip, volume_, loop) : 0;
}

void AudioSource::playUnlessBusy(const AudioClipPtr& newClip) {
    // Replaced even while busy, so the next play() starts newClip.
    clip = newClip;
    if (!isPlaying()) play();
}

AudioSource& AudioSource::on(GameObject& object) {
    auto* source = object.getComponent<AudioSource>();
    return source ? *source : *object.addComponent<AudioSource>();
}

void AudioSource::stop() {
    if (voice_) engine().audio().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && engine().audio().isPlaying(voice_); }

float AudioSource::time() const { return voice_ ? engine().audio().position(voice_) : 0.0f; }

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

} // namespace kd
