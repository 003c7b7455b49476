/*
 * Plays clips through SDL_mixer and keeps the bookkeeping that ties a voice id to its channel.
 * play() takes an idle channel and gives it either the clip's cached, converted chunk or, for a
 * streamed clip, the silent chunk with feedChannel registered over it. A voice acts on its channel
 * only while channelOwner_ holds its id, which stop, setVolume, isPlaying and setListenerVolume
 * check through owns(). feedChannel runs on the mixer's thread, so a Feed must outlive its effect:
 * the effect comes off the channel before the Feed is freed.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

constexpr int kFirstChannels = 16;
// Bytes of the silent chunk that streamed voices play: any length works, the effect fills every pass.
constexpr std::size_t kSilenceBytes = 4096;
// At 60 frames a second this is one sweep every ten seconds.
constexpr long kReleaseEveryFrames = 600;

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& note) {
    // Its own subsystem, so a machine without sound still gets a window.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note = std::string("audio: no sound device (") + SDL_GetError() + "), playing silently";
        return nullptr;
    }
    if (Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The error text is read before the subsystem is shut down, which balances the
        // SDL_InitSubSystem above.
        note = std::string("audio: no sound device (") + Mix_GetError() + "), playing silently";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than was asked for, and every
    // conversion has to target what it really uses.
    Mix_QuerySpec(&rate, &format, &channels);
    note = "audio: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels (" +
           SDL_GetCurrentAudioDriver() + ")";
    return std::unique_ptr<SdlAudio>(new SdlAudio(rate, format, channels));
}

SdlAudio::SdlAudio(int rate, SDL_AudioFormat format, int channels) : rate_(rate), format_(format), channels_(channels) {
    channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    silenceBytes_.assign(kSilenceBytes, 0);
    // The chunk points into silenceBytes_, so that vector must not be resized while silence_
    // exists.
    silence_ = Mix_QuickLoad_RAW(silenceBytes_.data(), static_cast<Uint32>(silenceBytes_.size()));
}

SdlAudio::~SdlAudio() {
    // Halting takes every effect off its channel, so no feed is read after this.
    Mix_HaltChannel(-1);
    voices_.clear();
    for (auto& [clip, c] : converted_) Mix_FreeChunk(c->chunk);
    converted_.clear();
    if (silence_) Mix_FreeChunk(silence_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache is keyed by the clip's address. A failed conversion returns null and stores nothing,
// so the next play of the clip tries again.
Mix_Chunk* SdlAudio::chunkFor(const AudioClipPtr& clip) {
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second->chunk;

    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_), rate_);
    if (!stream) return nullptr;
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    // The flush pushes out the tail that the resampler holds back for more input; without it the
    // clip would lose its end.
    const bool fed =
        SDL_AudioStreamPut(stream, clip->samples.data(), static_cast<int>(clip->samples.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (fed) {
        c->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, c->samples.data(), static_cast<int>(c->samples.size()));
        // A failed read returns -1, which becomes an empty buffer and is turned away below.
        c->samples.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    if (c->samples.empty()) return nullptr;
    // The chunk borrows the buffer (QuickLoad does not copy or free it); Converted keeps both together.
    c->chunk = Mix_QuickLoad_RAW(c->samples.data(), static_cast<Uint32>(c->samples.size()));
    if (!c->chunk) return nullptr;
    // Taken before the move, which leaves c null. Only the pointer moves, so the chunk's view of
    // the samples stays valid.
    Mix_Chunk* chunk = c->chunk;
    converted_[clip.get()] = std::move(c);
    return chunk;
}

// On the mixer's thread, while SDL's audio lock is held: the channel's share of this pass becomes the stream's
// next samples in the device's format.
void SdlAudio::feedChannel(int, void* bytes, int length, void* data) {
    auto* feed = static_cast<Feed*>(data);
    const int blockBytes = static_cast<int>(feed->block.size() * sizeof(float));
    // Blocks go in until the converter can cover the pass; what is left over stays in it for the
    // next one. A 4096-byte pass in 16-bit stereo is 1024 frames, about 512 samples of a clip at
    // half the device's rate.
    while (SDL_AudioStreamAvailable(feed->convert) < length) {
        feed->reader.read(feed->block.data(), feed->block.size());
        if (SDL_AudioStreamPut(feed->convert, feed->block.data(), blockBytes) != 0) break;
    }
    const int got = std::max(SDL_AudioStreamGet(feed->convert, bytes, length), 0);
    if (got < length) std::fill(static_cast<Uint8*>(bytes) + got, static_cast<Uint8*>(bytes) + length, Uint8{0});
}

std::unique_ptr<SdlAudio::Feed> SdlAudio::feedFor(const AudioClipPtr& clip, int channel) {
    if (!silence_) return nullptr;
    auto feed = std::make_unique<Feed>(clip);
    feed->convert =
        SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_), rate_);
    if (!feed->convert) return nullptr;
    feed->block.assign(static_cast<std::size_t>(StreamReader::kBlock), 0.0f);
    // The stream's opening samples are made here rather than on the mixer's thread.
    feed->reader.at(0);
    // Registered last, so a feed that fails earlier is freed without the mixer knowing its
    // address. The address stays good when the unique_ptr later moves into the voice.
    if (Mix_RegisterEffect(channel, &SdlAudio::feedChannel, nullptr, feed.get()) == 0) return nullptr;
    return feed;
}

// Takes the lowest idle channel. With all 16 busy the mixer grows to 32 and channel 16 is
// returned; -1 means it could not grow.
int SdlAudio::freeChannel() {
    for (std::size_t i = 0; i < channelOwner_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    const int before = static_cast<int>(channelOwner_.size());
    const int now = Mix_AllocateChannels(before * 2);
    channelOwner_.resize(static_cast<std::size_t>(now), 0);
    return now > before ? before : -1;
}

std::uint64_t SdlAudio::play(const AudioClipPtr& clip, float volume, bool loop) {
    // Refusing zero lengths also keeps position() from taking fmod by zero.
    if (!clip || clip->length() <= 0.0f) return 0;
    Mix_Chunk* chunk = clip->streamed() ? silence_ : chunkFor(clip);
    const int channel = chunk ? freeChannel() : -1;
    if (channel < 0) return 0;

    // The channel's previous voice has ended; it must no longer answer for this channel.
    voices_.erase(channelOwner_[static_cast<std::size_t>(channel)]);
    // Ids start at 1 and count up, so 0 can stand for no voice here and in channelOwner_.
    const std::uint64_t id = nextVoice_++;
    Voice v{channel, SDL_GetTicks64(), clip->length(), loop, std::clamp(volume, 0.0f, 1.0f), nullptr};
    if (clip->streamed()) {
        v.feed = feedFor(clip, channel);
        if (!v.feed) return 0;
    }
    // Set before the channel starts, so the first samples already have the right loudness.
    applyVolume(v);
    // A streamed voice's silent chunk repeats for as long as the clip lasts, or for ever when it loops.
    const int played =
        !clip->streamed() ? Mix_PlayChannel(channel, chunk, loop ? -1 : 0)
        : loop            ? Mix_PlayChannel(channel, chunk, -1)
               : Mix_PlayChannelTimed(channel, chunk, -1, static_cast<int>(std::ceil(clip->length() * 1000.0f)));
    if (played < 0) {
        // The feed dies with v on return, so its effect has to leave the channel first.
        Mix_UnregisterAllEffects(channel);
        return 0;
    }
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    voices_[id] = std::move(v);
    // The volume is recorded as the caller gave it, before clamping.
    record(clip, volume, loop, frames_);
    return id;
}

bool SdlAudio::owns(std::uint64_t voice, const Voice& v) const {
    return channelOwner_[static_cast<std::size_t>(v.channel)] == voice;
}

void SdlAudio::applyVolume(const Voice& v) const {
    // Both factors are kept within 0 to 1, as Mix_Volume takes a negative value as a query. Two
    // halves give 0.5 * 0.5 * 128 = 32.
    Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * listenerVolume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::stop(std::uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (owns(voice, it->second)) {
        // Halting removes the effect, so erasing the voice below can free its feed.
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    voices_.erase(it);
}

void SdlAudio::setVolume(std::uint64_t voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (owns(voice, it->second)) applyVolume(it->second);
}

bool SdlAudio::isPlaying(std::uint64_t voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && owns(voice, it->second) && Mix_Playing(it->second.channel);
}

float SdlAudio::position(std::uint64_t voice) const {
    if (!isPlaying(voice)) return 0.0f;
    const Voice& v = voices_.at(voice);
    const float seconds = static_cast<float>(SDL_GetTicks64() - v.startTicks) / 1000.0f;
    // At 7.5 seconds a looping 3-second clip reports 1.5, and one that does not loop stays at 3.
    return v.loop ? std::fmod(seconds, v.length) : std::min(seconds, v.length);
}

void SdlAudio::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, v] : voices_)
        if (owns(id, v)) applyVolume(v);
}

void SdlAudio::advance(float seconds) {
    (void)seconds; // the mixer keeps its own time
    if (++frames_ % kReleaseEveryFrames == 0) releaseUnheldClips();
}

// Frees a converted clip when the cache's own pointer is the last one to it and no channel is
// playing its chunk. Mix_FreeChunk halts a channel still using the chunk, which would cut short a
// sound whose clip the game has already let go.
void SdlAudio::releaseUnheldClips() {
    std::vector<const Mix_Chunk*> inUse;
    for (std::size_t i = 0; i < channelOwner_.size(); ++i)
        if (Mix_Playing(static_cast<int>(i))) inUse.push_back(Mix_GetChunk(static_cast<int>(i)));
    std::erase_if(converted_, [&](auto& item) {
        const Converted& c = *item.second;
        if (c.clip.use_count() > 1 || std::find(inUse.begin(), inUse.end(), c.chunk) != inUse.end()) return false;
        Mix_FreeChunk(c.chunk);
        return true;
    });
}

} // namespace kd
