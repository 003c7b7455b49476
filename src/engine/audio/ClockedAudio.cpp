#include "engine/audio/ClockedAudio.h"

#include <algorithm>
#include <cmath>

namespace kd {

std::uint64_t ClockedAudio::play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->length() <= 0.0f) return 0;
    const std::uint64_t id = nextVoice_++;
    voices_[id] = Voice{clip, std::clamp(volume, 0.0f, 1.0f), loop, 0.0};
    record(clip, volume, loop, frames_);
    return id;
}

void ClockedAudio::stop(std::uint64_t voice) { voices_.erase(voice); }

void ClockedAudio::setVolume(std::uint64_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool ClockedAudio::isPlaying(std::uint64_t voice) const { return voices_.count(voice) > 0; }

float ClockedAudio::position(std::uint64_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0f;
    const Voice& v = it->second;
    const double length = v.clip->length();
    return static_cast<float>(v.loop ? std::fmod(v.clock, length) : v.clock);
}

void ClockedAudio::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void ClockedAudio::advance(float seconds) {
    ++frames_;
    for (auto& [id, v] : voices_) v.clock += seconds;
    std::erase_if(voices_, [](const auto& item) {
        const Voice& v = item.second;
        return !v.loop && v.clock >= v.clip->length();
    });
}

float ClockedAudio::volume(std::uint64_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

} // namespace kd
