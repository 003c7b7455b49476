#pragma once

// The game's art and sound in one library: every texture, sprite, mesh and clip is made the first time a
// screen asks for it and kept for the run, so a screen pays only for what it shows and a second visit
// pays nothing. The program owns one library (the tests one per test executable) and hands it to the
// screen registry; it must outlive every engine whose screens were built from it.
//
//   SpritePtr icon = assets.sprite(artKey("menuIcon", icon, size), [&] { return spriteOf(makeIcon(icon, size)); });

#include "art/PitchArt.h"
#include "core/Lists.h"
#include "engine/Audio.h"
#include "engine/Render.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kd {

namespace art {
struct AimArrowBodyDef;
struct DiscTopDef;
struct DragBandDef;
struct PanelTextureDef;
struct RingTextureDef;
struct ShadowTextureDef;
struct SwitchTextureDef;
} // namespace art

namespace detail {

inline void appendKeyPart(std::string& out, std::string_view text) { out.append(text); }
inline void appendKeyPart(std::string& out, const char* text) { out.append(text); }
inline void appendKeyPart(std::string& out, const std::string& text) { out.append(text); }
// Numbers in their shortest exact form, so two values that differ in any bit give two keys.
template <class N>
requires std::is_arithmetic_v<N>
void appendKeyPart(std::string& out, N value) { fmt::format_to(std::back_inserter(out), "{}", value); }
template <class E>
requires std::is_enum_v<E>
void appendKeyPart(std::string& out, E value) { appendKeyPart(out, static_cast<std::underlying_type_t<E>>(value)); }
template <glm::length_t L> void appendKeyPart(std::string& out, const glm::vec<L, float>& v) {
    for (glm::length_t i = 0; i < L; ++i) {
        if (i) out += ',';
        appendKeyPart(out, v[i]);
    }
}
template <class T> void appendKeyPart(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (const T& entry : list) {
        appendKeyPart(out, entry);
        out += ';';
    }
    out += ']';
}
// The art's own definitions, every field.
void appendKeyPart(std::string& out, const art::PitchFrame& f);
void appendKeyPart(std::string& out, const art::AimArrowBodyDef& def);
void appendKeyPart(std::string& out, const art::DiscTopDef& def);
void appendKeyPart(std::string& out, const art::DragBandDef& def);
void appendKeyPart(std::string& out, const art::PanelTextureDef& def);
void appendKeyPart(std::string& out, const art::RingTextureDef& def);
void appendKeyPart(std::string& out, const art::ShadowTextureDef& def);
void appendKeyPart(std::string& out, const art::SwitchTextureDef& def);

} // namespace detail

// The key of one piece of art: its kind and every input that shapes it, joined. Two pieces that could
// differ in any pixel or sample must differ in some part of their keys.
template <class... Parts> std::string artKey(const Parts&... parts) {
    std::string key;
    ((detail::appendKeyPart(key, parts), key += '|'), ...);
    return key;
}

class GameAssets {
public:
    template <class T> using Make = std::function<T()>;

    // How much art has been made, for the log and for tests that check that a visit made none.
    struct Tally {
        int pieces = 0;       // textures, sprites, meshes and clips made
        double seconds = 0.0; // wall-clock time spent making them
    };

    GameAssets() = default;
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    // --- any piece, by its key (artKey) -----------------------------------------------------------
    TexturePtr texture(const std::string& key, const Make<TexturePtr>& make);
    SpritePtr sprite(const std::string& key, const Make<SpritePtr>& make);
    MeshPtr mesh(const std::string& key, const Make<MeshPtr>& make);
    AudioClipPtr clip(const std::string& key, const Make<AudioClipPtr>& make);

    // --- the lists the game's components index by team or ground id; entries made when first read ----
    // Flags `width` × `height` pixels, each sprite named exactly as its team.
    LazyList<SpritePtr> flagSprites(int width = 96, int height = 64);
    // The tops of each team's discs, `size` pixels square, named as the team.
    LazyList<TexturePtr> unitTextures(int size = 128);
    // Each ground's playing surface over `pitch`, and the grass round it over `surround`.
    LazyList<Material> groundPitches(const art::PitchFrame& pitch);
    LazyList<Material> groundSurrounds(const art::PitchFrame& surround, const art::PitchFrame& pitch);
    // Each ground's picture and its name banner, sprites named exactly as the ground.
    LazyList<SpritePtr> groundPictures(int width, int height);
    LazyList<SpritePtr> groundBanners(int width, int height);
    // Each ground's music loop.
    LazyList<AudioClipPtr> groundMusic();

    const Tally& tally() const { return tally_; }

private:
    template <class T> T fetch(std::map<std::string, T>& shelf, const std::string& key, const Make<T>& make);

    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, SpritePtr> sprites_;
    std::map<std::string, MeshPtr> meshes_;
    std::map<std::string, AudioClipPtr> clips_;
    Tally tally_;
    int making_ = 0; // > 0 while a maker runs, so art made inside other art is timed once
};

} // namespace kd
