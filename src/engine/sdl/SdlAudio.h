#pragma once

#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kd {

// Sound through SDL_mixer: every voice on a mixer channel of its own (the channel count grows as
// needed), each clip converted once to the device's format and kept while anything holds the clip.
class SdlAudio final : public AudioDevice {
public:
    // Opens the sound device; null when the machine has none. `note` gets one line for the log either way.
    // May run on any thread while the main thread draws, but only one thread at a time may start or stop
    // SDL's subsystems.
    static std::unique_ptr<SdlAudio> open(std::string& note);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // 0 (and nothing recorded) for a missing or empty clip, or when the mixer refuses it.
    std::uint64_t play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(std::uint64_t voice) override;
    void setVolume(std::uint64_t voice, float volume) override;
    bool isPlaying(std::uint64_t voice) const override;
    // Seconds into the clip from the wall clock since play (wrapped when looping), 0 when not playing.
    float position(std::uint64_t voice) const override;
    void setListenerVolume(float volume) override;
    // Counts frames for history() and now and then frees converted clips nobody holds any more.
    void advance(float seconds) override;

private:
    SdlAudio(int rate, SDL_AudioFormat format, int channels);

    struct Voice {
        int channel = -1;
        std::uint64_t startTicks = 0; // SDL_GetTicks64 at play
        float length = 0.0f;          // seconds
        bool loop = false;
        float volume = 1.0f;
    };
    struct Converted {
        AudioClipPtr clip;          // held so the key's address cannot be reused by another clip
        std::vector<Uint8> samples; // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    int freeChannel();
    bool owns(std::uint64_t voice, const Voice& v) const;
    void applyVolume(const Voice& v) const;
    void releaseUnheldClips();

    int rate_;
    SDL_AudioFormat format_;
    int channels_;
    float listenerVolume_ = 1.0f;
    std::map<std::uint64_t, Voice> voices_;
    std::vector<std::uint64_t> channelOwner_; // voice on each mixer channel, 0 for none
    std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
    std::uint64_t nextVoice_ = 1;
    long frames_ = 0;
};

} // namespace kd
