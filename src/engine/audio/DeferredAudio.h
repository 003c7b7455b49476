#pragma once

#include "engine/Audio.h"
#include "engine/audio/ClockedAudio.h"

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace kd {

// Sound whose device opens on a thread of its own, so a slow or missing device (a sound server that takes
// its time, a hot-plug thread that must be waited for) never holds up a frame. Until the device is there, a
// clock-keeping stand-in serves every call, so the game knows what is playing and for how long. On the
// first advance() after the device has opened, the looping voices still playing (music, the crowd) move to
// the device and start there from their beginning; the one-shot sounds still playing are dropped, since
// they belong to a moment that has passed. Every voice id stays valid across the change. Without a device
// the stand-in goes on serving, silently, for the rest of the run.
class DeferredAudio final : public AudioDevice {
public:
    // What the opener made: the device (null when there is none) and one line for the log.
    struct Opened {
        std::unique_ptr<AudioDevice> device;
        std::string note;
    };
    using Opener = std::function<Opened()>;

    // When the device opens: at once on a thread of its own, or on the caller's thread at openNow() (a
    // browser page, which may start no thread and lets sound start only after the player's first gesture).
    enum class Start { OnThread, WhenAsked };

    // Starts `open` as `start` says. `note` gets the opener's line, on the thread that calls advance(), when
    // the device takes over.
    DeferredAudio(Opener open, std::function<void(const std::string&)> note, Start start = Start::OnThread);
    // Waits for the opener if it is still running.
    ~DeferredAudio() override;
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    std::uint64_t play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(std::uint64_t voice) override;
    void setVolume(std::uint64_t voice, float volume) override;
    bool isPlaying(std::uint64_t voice) const override;
    float position(std::uint64_t voice) const override;
    void setListenerVolume(float volume) override;
    // Hands over to the device once it has opened (without waiting for it), then advances what serves.
    void advance(float seconds) override;
    void takeMixed(std::vector<std::int16_t>& out) override;

    // Waits until the opener has finished and hands over as advance() would; with Start::WhenAsked, opens
    // the device first if it has not been asked for yet.
    void waitForDevice();
    // With Start::WhenAsked: opens the device now, on this thread, and hands over (once; later calls do
    // nothing). With Start::OnThread it does nothing.
    void openNow();
    // True once an opened device serves (false while opening, and for good when there was none).
    bool deviceServes() const { return device_ != nullptr; }

private:
    void takeOver(Opened opened);
    // The device's voice for one of ours, 0 when it has none.
    std::uint64_t onDevice(std::uint64_t voice) const;

    std::future<Opened> opening_;
    Opener whenAsked_; // the opener not yet run, with Start::WhenAsked
    std::function<void(const std::string&)> note_;
    bool settled_ = false;
    ClockedAudio standIn_;
    std::unique_ptr<AudioDevice> device_;
    // Once the device serves, our id for its voice v is v + offset_: above every id the stand-in gave.
    std::uint64_t offset_ = 0;
    // The loops the stand-in started, as the device would need them to go on.
    struct EarlyLoop {
        AudioClipPtr clip;
        float volume = 1.0f;
    };
    std::map<std::uint64_t, EarlyLoop> earlyLoops_;
    std::map<std::uint64_t, std::uint64_t> moved_; // stand-in voices that went on playing on the device
    float listenerVolume_ = 1.0f;
    long frames_ = 0;
};

} // namespace kd
