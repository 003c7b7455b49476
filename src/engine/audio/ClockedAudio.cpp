/*
 * Keeps voices in a map keyed by id and lets time pass for them only through advance(), so the
 * caller's frames decide when a sound ends. With mixing on, advance() also renders those seconds
 * to 16-bit samples, which pile up until takeMixed() collects them. A voice's position, its end
 * and its place in the mix all follow from its one clock.
 */
#include "engine/audio/ClockedAudio.h"

#include <algorithm>
#include <cmath>

namespace kd {

std::uint64_t ClockedAudio::play(const AudioClipPtr& clip, float volume, bool loop) {
    // A zero length must not get in: position() and mix() take remainders by the clip's length.
    if (!clip || clip->length() <= 0.0f) return 0;
    const std::uint64_t id = nextVoice_++;
    voices_[id] = Voice{clip, std::clamp(volume, 0.0f, 1.0f), loop, 0.0, nullptr};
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
    // A looping voice's clock is not wrapped when stored: 7.5 s into a 3 s loop reads as 1.5 s
    // here.
    return static_cast<float>(v.loop ? std::fmod(v.clock, length) : v.clock);
}

void ClockedAudio::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void ClockedAudio::advance(float seconds) {
    // Mixing comes first because mix() takes each clock as the start of these seconds, and a
    // one-shot that ends within them must still be heard before it is erased below.
    if (mixing_) mix(seconds);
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

// The samples due by the end of these seconds (counted from the start, so frame lengths that are no whole
// number of samples do not drift), each the sum of every voice at the point its clock has reached then.
void ClockedAudio::mix(float seconds) {
    mixedSeconds_ += seconds;
    // With frames worth 100.4 samples, the running totals round to 100, 201 and 301, so the frames
    // get 100, 101 and 100 samples.
    const auto due = static_cast<std::int64_t>(std::llround(mixedSeconds_ * kMixerRate));
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(due - mixedCount_, 0));
    mixedCount_ += static_cast<std::int64_t>(count);
    sum_.assign(count, 0.0f);
    for (auto& [id, v] : voices_) {
        const std::vector<float>& samples = v.clip->samples;
        const auto length = static_cast<std::size_t>(v.clip->sampleCount());
        if (v.clip->streamed() && !v.stream) v.stream = std::make_unique<StreamReader>(v.clip);
        // A clip at half the mixer's rate steps 0.5 per output sample, so each of its samples is
        // used twice; there is no interpolation.
        const double perOutput = static_cast<double>(v.clip->sampleRate) / kMixerRate;
        const double first = v.clock * v.clip->sampleRate;
        for (std::size_t i = 0; i < count; ++i) {
            auto at = static_cast<std::size_t>(first + static_cast<double>(i) * perOutput);
            if (at >= length) {
                if (!v.loop) break;
                // A stream counts on past the end of its clip into the next time round.
                if (!v.stream) at %= length;
            }
            sum_[i] += (v.stream ? v.stream->at(static_cast<std::int64_t>(at)) : samples[at]) * v.volume;
        }
    }
    // Voices are summed unclamped and limited only here, after the listener volume, so a low
    // listener volume can bring a loud sum back into range.
    for (const float s : sum_)
        mixed_.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(s * listenerVolume_, -1.0f, 1.0f) * 32767.0f)));
}

void ClockedAudio::takeMixed(std::vector<std::int16_t>& out) {
    out.insert(out.end(), mixed_.begin(), mixed_.end());
    mixed_.clear();
}

} // namespace kd
