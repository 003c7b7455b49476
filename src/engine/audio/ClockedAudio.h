#pragma once

#include "engine/Audio.h"
#include "engine/audio/StreamReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kd {

// Sound without a device: each voice keeps its clip, volume and a clock that advance() moves on, so a
// headless run knows what is playing and where, and tests read history() to hear what was played.
// Also stands in for the mixer on machines without sound.
class ClockedAudio final : public AudioDevice {
public:
    // 0 (and nothing recorded) for a missing or empty clip.
    std::uint64_t play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(std::uint64_t voice) override;
    void setVolume(std::uint64_t voice, float volume) override;
    bool isPlaying(std::uint64_t voice) const override;
    // Seconds into the clip while playing (wrapped when looping), 0 otherwise.
    float position(std::uint64_t voice) const override;
    void setListenerVolume(float volume) override;
    // Moves every clock on by `seconds` and counts one frame; while mixing, first mixes those seconds of
    // every voice at its volume under the listener volume.
    void advance(float seconds) override;
    // From now on advance() mixes what plays into memory, to be collected with takeMixed().
    void startMixing() { mixing_ = true; }
    void takeMixed(std::vector<std::int16_t>& out) override;

    // Volume 0 … 1 a voice was given (before the listener volume); 0 when it is not playing.
    float volume(std::uint64_t voice) const;
    float listenerVolume() const { return listenerVolume_; }
    int playingCount() const { return static_cast<int>(voices_.size()); }
    // advance() calls so far; history() entries carry it as their frame.
    long frames() const { return frames_; }

private:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1.0f;
        bool loop = false;
        double clock = 0.0; // seconds since play; double so long loops stay exact
        // A streamed clip's samples, made only when the voice is mixed.
        std::unique_ptr<StreamReader> stream;
    };

    // Finished voices are dropped on advance(), so every voice kept here is playing.
    std::map<std::uint64_t, Voice> voices_;
    std::uint64_t nextVoice_ = 1;
    float listenerVolume_ = 1.0f;
    long frames_ = 0;

    void mix(float seconds);
    bool mixing_ = false;
    double mixedSeconds_ = 0.0;   // time covered by the mix so far
    std::int64_t mixedCount_ = 0; // samples mixed so far
    std::vector<float> sum_;      // one frame's mix, reused
    std::vector<std::int16_t> mixed_;
};

} // namespace kd
