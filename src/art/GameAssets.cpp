#include "art/GameAssets.h"

#include "art/AimArt.h"
#include "art/GroundArt.h"
#include "art/MatchSounds.h"
#include "art/MenuArt.h"
#include "art/PieceArt.h"
#include "art/TeamFlags.h"
#include "art/UiArt.h"

#include <chrono>
#include <memory>

namespace kd {

namespace detail {

namespace {

template <class... Fields> void appendFields(std::string& out, const Fields&... fields) {
    out += '{';
    ((appendKeyPart(out, fields), out += ','), ...);
    out += '}';
}

} // namespace

void appendKeyPart(std::string& out, const art::PitchFrame& f) {
    appendFields(out, f.minX, f.maxX, f.minY, f.maxY, f.goalMinY, f.goalMaxY);
}

void appendKeyPart(std::string& out, const art::AimArrowBodyDef& d) {
    appendFields(out, d.name, d.aspect, d.shaftHalf, d.neck, d.outline, d.width);
}

void appendKeyPart(std::string& out, const art::DiscTopDef& d) {
    appendFields(out, d.name, d.colors, d.pattern, d.rim, d.size);
}

void appendKeyPart(std::string& out, const art::DragBandDef& d) {
    appendFields(out, d.name, d.start, d.startHalf, d.fadeIn, d.end, d.endHalf, d.knob, d.outline, d.size);
}

void appendKeyPart(std::string& out, const art::PanelTextureDef& d) {
    appendFields(out, d.name, d.width, d.height, d.radius, d.top, d.bottom, d.border, d.borderColor);
}

void appendKeyPart(std::string& out, const art::RingTextureDef& d) {
    appendFields(out, d.name, d.size, d.radius, d.width, d.glow);
}

void appendKeyPart(std::string& out, const art::ShadowTextureDef& d) {
    appendFields(out, d.name, d.size, d.opacity, d.core);
}

void appendKeyPart(std::string& out, const art::SwitchTextureDef& d) {
    appendFields(out, d.name, d.on, d.width, d.height, d.onColor, d.offColor);
}

} // namespace detail

template <class T> T GameAssets::fetch(std::map<std::string, T>& shelf, const std::string& key, const Make<T>& make) {
    if (auto it = shelf.find(key); it != shelf.end()) return it->second;
    // Art made inside another maker (a list entry's sprite round its texture) counts in the outer one.
    const auto start = std::chrono::steady_clock::now();
    ++making_;
    T made = make();
    --making_;
    ++tally_.pieces;
    if (making_ == 0) tally_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    shelf.emplace(key, made);
    return made;
}

TexturePtr GameAssets::texture(const std::string& key, const Make<TexturePtr>& make) {
    return fetch(textures_, key, make);
}

SpritePtr GameAssets::sprite(const std::string& key, const Make<SpritePtr>& make) { return fetch(sprites_, key, make); }

MeshPtr GameAssets::mesh(const std::string& key, const Make<MeshPtr>& make) { return fetch(meshes_, key, make); }

AudioClipPtr GameAssets::clip(const std::string& key, const Make<AudioClipPtr>& make) {
    return fetch(clips_, key, make);
}

LazyList<SpritePtr> GameAssets::flagSprites(int width, int height) {
    return {static_cast<std::size_t>(art::teamCount()), [this, width, height](int id) {
                return sprite(artKey("flag", id, width, height), [=] {
                    TexturePtr t = art::makeFlagTexture(id, width, height);
                    return std::make_shared<const Sprite>(Sprite{t->name, t, Vec4{0.0f, 0.0f, 1.0f, 1.0f}});
                });
            }};
}

LazyList<TexturePtr> GameAssets::unitTextures(int size) {
    return {static_cast<std::size_t>(art::teamCount()), [this, size](int id) {
                return texture(artKey("unit", id, size), [=] { return art::makeUnitTexture(id, size); });
            }};
}

LazyList<Material> GameAssets::groundPitches(const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, pitch](int id) {
                return Material{
                    colors::kWhite,
                    texture(artKey("groundPitch", id, pitch), [&] { return art::makeGroundPitchTexture(id, pitch); }),
                    false};
            }};
}

LazyList<Material> GameAssets::groundSurrounds(const art::PitchFrame& surround, const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, surround, pitch](int id) {
                return Material{colors::kWhite,
                                texture(artKey("groundSurround", id, surround, pitch),
                                        [&] { return art::makeGroundSurroundTexture(id, surround, pitch); }),
                                false};
            }};
}

LazyList<SpritePtr> GameAssets::groundPictures(int width, int height) {
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return sprite(artKey("groundPicture", id, width, height),
                              [=] { return art::makeGroundPictureSprite(id, width, height); });
            }};
}

LazyList<SpritePtr> GameAssets::groundBanners(int width, int height) {
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return sprite(artKey("groundBanner", id, width, height),
                              [=] { return art::makeGroundNameBannerSprite(id, width, height); });
            }};
}

LazyList<AudioClipPtr> GameAssets::groundMusic() {
    return {static_cast<std::size_t>(art::groundMusicCount()),
            [this](int id) { return clip(artKey("music", id), [id] { return art::makeGroundMusic(id); }); }};
}

} // namespace kd
