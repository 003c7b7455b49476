#pragma once

#include "engine/Audio.h"
#include "engine/audio/StreamReader.h"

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
// A streamed clip is never held whole: its voice's channel plays a short silent chunk round and round, and
// an effect on the channel overwrites what the mixer takes of it with the stream's next samples.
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

    // A streamed voice's samples on their way to the device: read on the mixer's thread only, from the
    // moment its effect is registered until its channel stops.
    struct Feed {
        explicit Feed(AudioClipPtr clip) : reader(std::move(clip)) {}
        ~Feed() { SDL_FreeAudioStream(convert); }
        StreamReader reader;
        SDL_AudioStream* convert = nullptr; // mono float at the clip's rate to the device's format
        std::vector<float> block;
    };
    static void feedChannel(int channel, void* bytes, int length, void* feed);

    struct Voice {
        int channel = -1;
        std::uint64_t startTicks = 0; // SDL_GetTicks64 at play
        float length = 0.0f;          // seconds
        bool loop = false;
        float volume = 1.0f;
        std::unique_ptr<Feed> feed; // a streamed clip's, freed only once its channel has stopped
    };
    struct Converted {
        AudioClipPtr clip;          // held so the key's address cannot be reused by another clip
        std::vector<Uint8> samples; // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    std::unique_ptr<Feed> feedFor(const AudioClipPtr& clip, int channel);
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
    std::vector<Uint8> silenceBytes_; // under every streamed voice
    Mix_Chunk* silence_ = nullptr;
    std::uint64_t nextVoice_ = 1;
    long frames_ = 0;
};

} // namespace kd
