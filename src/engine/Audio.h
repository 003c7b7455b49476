#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kd {

class GameObject;

// Samples a second of the sound device's mix (SDL_mixer is opened at it) and of a headless run's mix.
inline constexpr int kMixerRate = 44100;

// The samples of a streamed clip, made as they are played: from the clip's first sample on, in order, and
// round to its first again after its last, for as long as they are asked for.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Writes the next `count` samples to `out`.
    virtual void next(float* out, std::size_t count) = 0;
};

// A sound: mono float samples in −1 … 1, held whole in `samples`, or, for a clip too long to hold (the
// music), `streamLength` samples that each voice playing it makes as it goes from a stream of its own.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    std::int64_t streamLength = 0;
    std::function<std::unique_ptr<SampleStream>()> openStream;

    bool streamed() const { return static_cast<bool>(openStream); }
    std::int64_t sampleCount() const { return streamed() ? streamLength : static_cast<std::int64_t>(samples.size()); }
    // Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(sampleCount()) / sampleRate : 0.0f; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What was started on the audio device, in order; tests read it to hear what the game played.
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    long frame = 0;
};

// The sound output of a backend. A voice is one playing clip; ids are never reused.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts `clip`; returns the voice id (0 when nothing could be started).
    virtual std::uint64_t play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void setVolume(std::uint64_t voice, float volume) = 0;
    virtual bool isPlaying(std::uint64_t voice) const = 0;
    // Seconds into the clip.
    virtual float position(std::uint64_t voice) const = 0;
    // Master volume 0 … 1 over every voice.
    virtual void setListenerVolume(float volume) = 0;
    // Advances playback clocks where the device keeps its own (headless); `seconds` of real time.
    virtual void advance(float seconds) { (void)seconds; }
    // Where the device mixes into memory (headless with mixing on): moves the samples mixed since the last
    // call to the end of `out`, mono 16-bit at kMixerRate. Elsewhere it leaves `out` as it is.
    virtual void takeMixed(std::vector<std::int16_t>& out) { (void)out; }

    void record(const AudioClipPtr& clip, float volume, bool loop, long frame) {
        history_.push_back(PlayedSound{clip ? clip->name : std::string(), volume, loop, frame});
        if (history_.size() > kKeptSounds) history_.pop_front();
    }
    // Up to the last kKeptSounds plays, oldest first.
    const std::deque<PlayedSound>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    // A game that runs for hours plays sounds without end; the record keeps only what a test can look back on.
    static constexpr std::size_t kKeptSounds = 4096;

private:
    std::deque<PlayedSound> history_;
};

// Plays a clip from an object. Volume 0 … 1; changing it while playing takes effect at once.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float volume);
    void play();
    // Sets `clip` and plays it, unless this source is already playing something.
    void playUnlessBusy(const AudioClipPtr& newClip);
    // The object's own source, added the first time it is asked for.
    static AudioSource& on(GameObject& object);
    void stop();
    bool isPlaying() const;
    // Seconds into the clip while playing.
    float time() const;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float volume_ = 1.0f;
    std::uint64_t voice_ = 0;
};

} // namespace kd
