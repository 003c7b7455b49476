#include "engine/audio/DeferredAudio.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kd {

DeferredAudio::DeferredAudio(Opener open, std::function<void(const std::string&)> note, Start start)
    : note_(std::move(note)) {
    if (start == Start::OnThread)
        opening_ = std::async(std::launch::async, std::move(open));
    else
        whenAsked_ = std::move(open);
}

DeferredAudio::~DeferredAudio() {
    // The future is no longer valid once its result has been fetched, and it never was if no
    // thread was started; waiting on it then would be undefined.
    if (opening_.valid()) opening_.wait();
}

std::uint64_t DeferredAudio::play(const AudioClipPtr& clip, float volume, bool loop) {
    std::uint64_t id = 0;
    if (!device_) {
        id = standIn_.play(clip, volume, loop);
        offset_ = std::max(offset_, id);
        if (id != 0 && loop) earlyLoops_[id] = EarlyLoop{clip, volume};
    } else if (const std::uint64_t voice = device_->play(clip, volume, loop); voice != 0) {
        id = voice + offset_;
    }
    if (id != 0) record(clip, volume, loop, frames_);
    return id;
}

std::uint64_t DeferredAudio::onDevice(std::uint64_t voice) const {
    if (voice > offset_) return voice - offset_;
    const auto it = moved_.find(voice);
    return it == moved_.end() ? 0 : it->second;
}

void DeferredAudio::stop(std::uint64_t voice) {
    if (!device_) {
        earlyLoops_.erase(voice);
        return standIn_.stop(voice);
    }
    if (const std::uint64_t v = onDevice(voice)) device_->stop(v);
    moved_.erase(voice);
}

void DeferredAudio::setVolume(std::uint64_t voice, float volume) {
    if (!device_) {
        // The remembered volume has to follow changes, since takeOver() starts the loop on the
        // device with it.
        if (const auto it = earlyLoops_.find(voice); it != earlyLoops_.end()) it->second.volume = volume;
        return standIn_.setVolume(voice, volume);
    }
    if (const std::uint64_t v = onDevice(voice)) device_->setVolume(v, volume);
}

bool DeferredAudio::isPlaying(std::uint64_t voice) const {
    if (!device_) return standIn_.isPlaying(voice);
    const std::uint64_t v = onDevice(voice);
    return v != 0 && device_->isPlaying(v);
}

float DeferredAudio::position(std::uint64_t voice) const {
    if (!device_) return standIn_.position(voice);
    const std::uint64_t v = onDevice(voice);
    return v != 0 ? device_->position(v) : 0.0f;
}

void DeferredAudio::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_)
        device_->setListenerVolume(listenerVolume_);
    else
        standIn_.setListenerVolume(listenerVolume_);
}

void DeferredAudio::advance(float seconds) {
    // A zero wait only asks whether the opener is done, so the frame is not held up.
    if (!settled_ && opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeOver(opening_.get());
    ++frames_;
    if (device_)
        device_->advance(seconds);
    else
        standIn_.advance(seconds);
}

void DeferredAudio::takeMixed(std::vector<std::int16_t>& out) {
    if (device_)
        device_->takeMixed(out);
    else
        standIn_.takeMixed(out);
}

void DeferredAudio::waitForDevice() {
    if (whenAsked_) return openNow();
    // get() may be called only once on a future, which settled_ guards; it blocks until the opener
    // returns.
    if (!settled_) takeOver(opening_.get());
}

void DeferredAudio::openNow() {
    if (!whenAsked_) return;
    // Emptied before the opener runs, so a further call finds nothing left to open.
    const Opener open = std::exchange(whenAsked_, nullptr);
    takeOver(open());
}

void DeferredAudio::takeOver(Opened opened) {
    // Set even when no device came, so the spent future is not asked again.
    settled_ = true;
    if (note_ && !opened.note.empty()) note_(opened.note);
    if (!opened.device) return;
    device_ = std::move(opened.device);
    // Set before the loops start, so they begin at the loudness the player already has.
    device_->setListenerVolume(listenerVolume_);
    for (const auto& [id, loop] : earlyLoops_)
        if (standIn_.isPlaying(id))
            if (const std::uint64_t v = device_->play(loop.clip, loop.volume, true)) moved_[id] = v;
    earlyLoops_.clear();
    standIn_ = ClockedAudio();
}

} // namespace kd
