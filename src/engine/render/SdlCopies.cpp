// The software renderer's copies of textures: the SDL copy a texture is drawn from as it is, the prepared
// copies of its parts at the sizes, tints and mirrorings drawn, what a texture lends them, and when they go.

#include "engine/render/SdlRenderer.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

namespace kd {

namespace {

constexpr const char* kTag = "sdl";

} // namespace

// The rectangle's part of the texture as it will show: scaled to its size with the texture's filtering,
// mirrored, and tinted (each channel times the colour, as SDL's modulation). Made from the texture's own
// pixels on first use; one copy per part of a texture and size drawn, remade when the texture or the tint
// changes, and dropped when unused like the textures. One part drawn at several sizes in a frame (the
// shadows of pieces nearer and farther from the camera, the ball's beside the discs') keeps a copy for
// each, where one copy would be remade at every change of size, several times a frame. A size unused for
// a frame gives its place to the next new one, so a pulsing or fading sprite still holds one or two copies
// and costs a remake per frame, never a copy per size or shade it passes through.
SDL_Texture* SdlRenderer::preparedCopy(const Texture& texture, const Rectangle& rect) {
    const int width = rect.to.w, height = rect.to.h;
    const SDL_Rect& from = rect.from;
    const PreparedKey key{texture.id, from.x, from.y, from.w, from.h, rect.flip, width, height};
    auto found = prepared_.find(key);
    if (found == prepared_.end()) {
        dropStaleSize(key);
        found = prepared_.emplace(key, PreparedCopy{}).first;
    }
    PreparedCopy& entry = found->second;
    entry.lastUsed = frame_;
    const SDL_Color c = rect.color;
    if (entry.texture && entry.version == texture.version && std::memcmp(&entry.color, &c, sizeof c) == 0)
        return entry.texture;
    if (!pixelsFor(texture)) return nullptr;
    entry.version = texture.version;
    entry.color = c;
    textures_[texture.id].lastMade = frame_;
    // Streaming, so the copy is made straight into the texture's own pixels (on the software renderer the
    // lock hands them out) rather than in a surface of the same size that is then copied over.
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, kCopyFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        copiesMade_ = true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!entry.texture || SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) != 0) return nullptr;

    // x · tint / 255 for every x, a table per channel, rather than a division per byte.
    const Uint8 mod[4] = {c.r, c.g, c.b, c.a};
    std::array<std::array<Uint8, 256>, 4> times{};
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 256; ++v) times[k][v] = static_cast<Uint8>(v * mod[k] / 255);
    const auto tinted = [&](const Uint8* p) {
        return packArgb(times[0][p[0]], times[1][p[1]], times[2][p[2]], times[3][p[3]]);
    };
    // A part drawn larger than it is (a veil over the whole screen from a few texels) is tinted and packed
    // first and then stretched, so the passes over every pixel of the copy are one, not three.
    const bool enlarged = static_cast<long>(from.w) * from.h < static_cast<long>(width) * height;
    if (enlarged) {
        smallScratch_.resize(static_cast<std::size_t>(from.w) * from.h);
        for (int y = 0; y < from.h; ++y)
            for (int x = 0; x < from.w; ++x)
                smallScratch_[static_cast<std::size_t>(y) * from.w + x] = tinted(
                    texture.rgba.data() + (static_cast<std::size_t>(from.y + y) * texture.width + from.x + x) * 4);
    }
    // Pixels are only read through this surface; SDL_SoftStretch takes a non-const one.
    SDL_Surface* whole =
        enlarged ? SDL_CreateRGBSurfaceWithFormatFrom(smallScratch_.data(), from.w, from.h, 32, from.w * 4, kCopyFormat)
                 : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.rgba.data()), texture.width,
                                                      texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                            enlarged ? kCopyFormat : SDL_PIXELFORMAT_RGBA32);
    SDL_Rect to{0, 0, width, height};
    const SDL_Rect part = enlarged ? SDL_Rect{0, 0, from.w, from.h} : from;
    // A part at its own size is copied texel for texel: blended into the copy (a surface with alpha blits
    // so by default), its translucent texels would be darkened once there and again when the copy is drawn.
    const bool ok = whole && sized &&
                    (from.w == width && from.h == height ? SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE) == 0 &&
                                                               SDL_BlitSurface(whole, &part, sized, &to) == 0
                     : texture.smooth ? SDL_SoftStretchLinear(whole, &part, sized, &to) == 0
                                      : SDL_SoftStretch(whole, &part, sized, &to) == 0);
    if (ok) {
        auto* px = static_cast<Uint8*>(pixels);
        // Otherwise tinted and packed into the copy's format now, in one pass.
        // White only swaps red and blue, a pass the compiler makes wide.
        const bool white = (c.r & c.g & c.b & c.a) == 255 && SDL_BYTEORDER == SDL_LIL_ENDIAN;
        if (!enlarged)
            for (int y = 0; y < height; ++y) {
                Uint8* row = px + pitch * y;
                if (white) {
                    auto* texels = reinterpret_cast<Uint32*>(row);
                    for (int x = 0; x < width; ++x) {
                        const Uint32 t = texels[x];
                        texels[x] = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
                    }
                    continue;
                }
                for (int x = 0; x < width * 4; x += 4) {
                    const Uint32 packed = tinted(row + x);
                    std::memcpy(row + x, &packed, 4);
                }
            }
        if (rect.flip & SDL_FLIP_HORIZONTAL)
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<Uint32*>(px + pitch * y);
                std::reverse(row, row + width);
            }
        if (rect.flip & SDL_FLIP_VERTICAL)
            for (int y = 0; y < height / 2; ++y)
                std::swap_ranges(px + pitch * y, px + pitch * y + width * 4, px + pitch * (height - 1 - y));
    }
    SDL_UnlockTexture(entry.texture);
    if (sized) SDL_FreeSurface(sized);
    if (whole) SDL_FreeSurface(whole);
    // A copy that could not be made is made again when next asked for, not shown half made.
    if (!ok) entry.version = 0;
    return ok ? entry.texture : nullptr;
}

// The first of the copies of the key's part, mirrored as the key says, at any size.
std::map<SdlRenderer::PreparedKey, SdlRenderer::PreparedCopy>::iterator SdlRenderer::firstSize(const PreparedKey& key) {
    const auto& [id, x, y, w, h, flip, width, height] = key;
    constexpr int kLeast = std::numeric_limits<int>::min();
    return prepared_.lower_bound(PreparedKey{id, x, y, w, h, flip, kLeast, kLeast});
}

bool SdlRenderer::samePart(const PreparedKey& a, const PreparedKey& b) {
    return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b) && std::get<2>(a) == std::get<2>(b) &&
           std::get<3>(a) == std::get<3>(b) && std::get<4>(a) == std::get<4>(b) && std::get<5>(a) == std::get<5>(b);
}

// Drops one copy of the key's part, at another size, that was drawn neither on this frame nor the last.
void SdlRenderer::dropStaleSize(const PreparedKey& key) {
    for (auto it = firstSize(key); it != prepared_.end() && samePart(it->first, key); ++it) {
        if (it->second.lastUsed >= frame_ - 1) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        prepared_.erase(it);
        return;
    }
}

// Whether a copy of the key's part was drawn at some size on the last frame or this one.
bool SdlRenderer::sizedLately(const PreparedKey& key) {
    for (auto it = firstSize(key); it != prepared_.end() && samePart(it->first, key); ++it)
        if (it->second.lastUsed >= frame_ - 1) return true;
    return false;
}

bool SdlRenderer::hasSize(const Texture& texture) { return texture.width > 0 && texture.height > 0; }

bool SdlRenderer::drawable(const Texture& texture) {
    return hasSize(texture) && texture.rgba.size() >= static_cast<std::size_t>(texture.width) * texture.height * 4;
}

// The pixels, for making a copy: a lent texture takes them back from its own copy, or else is painted
// again, waited for as long as the frame may.
bool SdlRenderer::pixelsFor(const Texture& texture) {
    if (texture.lent()) {
        CachedTexture& entry = textures_[texture.id];
        entry.keepsPixels = true;
        if (returnPixels(texture, entry)) return drawable(texture);
    }
    if (!texture.painted() && !texture.readyBy(artDeadline_)) {
        leftOut();
        return false;
    }
    return drawable(texture);
}

// Whether the entry's own copy holds the texture's texels as they are: on the software renderer, which
// keeps it in memory, they can be read back from it exactly (another byte order, no more).
bool SdlRenderer::returnable(const CachedTexture& entry, const Texture& texture) const {
    return software_ && entry.texture && entry.uploaded && entry.version == texture.version &&
           entry.width == texture.width && entry.height == texture.height;
}

// A lent texture gets its pixels back from its own copy, at once, rather than being painted again.
bool SdlRenderer::returnPixels(const Texture& texture, const CachedTexture& entry) {
    if (!returnable(entry, texture)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) != 0) return false;
    std::vector<std::uint8_t> rgba(copyBytes(texture.width, texture.height));
    const bool read = SDL_ConvertPixels(texture.width, texture.height, kCopyFormat, pixels, pitch,
                                        SDL_PIXELFORMAT_RGBA32, rgba.data(), texture.width * 4) == 0;
    SDL_UnlockTexture(entry.texture);
    return read && texture.returnPixels(rgba);
}

// Art not ready for this frame is left out of it. A backdrop made without it is not laid again: drawn
// anew, it shows the art once painted (a lent texture drawn at a new size counts as drawn when the draw
// list compares frames, and a backdrop laid again would leave it out for as long as the opening stands).
void SdlRenderer::leftOut() {
    if (drawingBackdrop_) backdropLacksArt_ = true;
}

// The copies of the entry go: its texture, if lent, stands for its maker again, and is painted as `then` says.
void SdlRenderer::giveBack(const CachedTexture& entry, Texture::Then then) {
    if (const std::shared_ptr<const Texture> owner = entry.owner.lock(); owner && owner->lent()) owner->giveBack(then);
}

// The cache entry of a texture with an id, with what its texels are like, but nothing uploaded for it yet.
SdlRenderer::CachedTexture* SdlRenderer::entryFor(const Texture& texture) {
    if (texture.id == 0 || !hasSize(texture)) return nullptr;
    CachedTexture& entry = textures_[texture.id];
    entry.lastUsed = frame_;
    if (drawingBackdrop_) entry.backdropKey = lastBackdropKey_ + 1; // the key endBackdrop() will give
    if (!entry.owned) {
        entry.owner = texture.weak_from_this();
        entry.owned = !entry.owner.expired();
    }
    if (entry.factsVersion != texture.version) {
        if (!pixelsFor(texture)) return nullptr;
        entry.lastMade = frame_;
        entry.factsVersion = texture.version;
        const std::uint8_t* first = texture.rgba.data();
        entry.opaque = entry.uniform = true;
        for (std::size_t i = 0; i < texture.rgba.size() && (entry.opaque || entry.uniform); i += 4) {
            entry.opaque = entry.opaque && texture.rgba[i + 3] == 255;
            entry.uniform = entry.uniform && std::memcmp(first, texture.rgba.data() + i, 4) == 0;
        }
        entry.texel = SDL_Color{first[0], first[1], first[2], first[3]};
    }
    return &entry;
}

// `held` is the texture's SDL copy once one draw call has asked for it.
SDL_Texture* SdlRenderer::uploadOnce(const Texture& texture, SDL_Texture*& held) {
    if (!held) held = textureFor(texture);
    return held;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    if (!hasSize(texture)) return nullptr;
    if (texture.id == 0) {
        if (!drawable(texture)) return nullptr;
        // Not from Texture::make, so nothing to key a cache on: upload it for this frame only.
        CachedTexture once;
        SDL_Texture* t = upload(texture, once);
        if (t) oneFrameTextures_.push_back(t);
        return t;
    }
    CachedTexture* found = entryFor(texture);
    if (!found) return nullptr;
    CachedTexture& entry = *found;
    if (!entry.uploaded || entry.version != texture.version) {
        if (!pixelsFor(texture)) return nullptr;
        upload(texture, entry);
        entry.lastMade = frame_;
        uploadedNow_.push_back(texture.id);
    }
    if (entry.texture && entry.smooth != texture.smooth) {
        entry.smooth = texture.smooth;
        SDL_SetTextureScaleMode(entry.texture, texture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return entry.texture;
}

SDL_Texture* SdlRenderer::upload(const Texture& texture, CachedTexture& entry) {
    entry.uploaded = true;
    entry.version = texture.version;
    if (entry.texture && (entry.width != texture.width || entry.height != texture.height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        // RGBA32 is R, G, B, A in memory on every byte order, as Texture stores them. The software renderer
        // keeps its copies in the output's format instead (see kCopyFormat).
        entry.texture = SDL_CreateTexture(renderer_, software_ ? kCopyFormat : SDL_PIXELFORMAT_RGBA32,
                                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                          texture.width, texture.height);
        if (!entry.texture) {
            log_.warning(kTag, "cannot upload texture '" + texture.name + "' (" + std::to_string(texture.width) + "x" +
                                   std::to_string(texture.height) + "): " + SDL_GetError());
            return nullptr;
        }
        copiesMade_ = true;
        entry.width = texture.width;
        entry.height = texture.height;
        entry.smooth = texture.smooth;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, texture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (!software_) {
        SDL_UpdateTexture(entry.texture, nullptr, texture.rgba.data(), texture.width * 4);
        return entry.texture;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) != 0) return entry.texture;
    SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_RGBA32, texture.rgba.data(), texture.width * 4,
                      kCopyFormat, pixels, pitch);
    SDL_UnlockTexture(entry.texture);
    return entry.texture;
}

void SdlRenderer::dropDeviceTextures() {
    for (auto& [id, entry] : textures_) {
        giveBack(entry, Texture::Then::PaintNow); // what is on the screen is needed at once
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    textures_.clear();
    for (auto& [key, entry] : prepared_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    prepared_.clear();
    for (FanCopy& copy : fanCopies_) SDL_DestroyTexture(copy.texture);
    fanCopies_.clear();
    for (FillStrip& strip : strips_) SDL_DestroyTexture(strip.texture);
    strips_.clear();
    for (BandCopy& copy : bandCopies_) SDL_DestroyTexture(copy.texture);
    bandCopies_.clear();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    dropBackdrop();
}

void SdlRenderer::evictUnused() {
    if (backdrop_ && frame_ - backdropUsed_ > kEvictAfterFrames) dropBackdrop();
    const auto pastUse = [&](const CachedTexture& entry) {
        return (frame_ - entry.lastUsed > kEvictAfterFrames && !inLaidBackdrop(entry)) || letGo(entry);
    };
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!pastUse(it->second)) {
            lendSettled(it->first, it->second);
            ++it;
            continue;
        }
        it = dropCopies(it);
    }
    std::erase_if(prepared_, [&](auto& item) {
        const auto owner = textures_.find(std::get<0>(item.first));
        const bool laid = owner != textures_.end() && inLaidBackdrop(owner->second);
        if (laid ? !stretchedAway(item, owner->second) : frame_ - item.second.lastUsed <= kEvictAfterFrames)
            return false;
        if (laid) owner->second.keepsPixels = true; // to make the copy again from
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
    std::erase_if(texts_, [&](const auto& item) { return frame_ - item.second.lastUsed > kEvictAfterFrames; });
    keepWithinBudget();
}

// Whether a copy holds at least kFarStretch times its part's texels (a backdrop drawn over the whole
// output from a small picture, grass cells).
bool SdlRenderer::stretchedFar(const PreparedKey& key) {
    const auto& [id, x, y, w, h, flip, width, height] = key;
    return static_cast<long>(width) * height >= kFarStretch * w * h;
}

// Whether a laid backdrop's piece stretched far has been drawn only into the backdrop for as long as an
// unused copy is kept: its copy goes, and is made again from the texture's own pixels, which it keeps, should
// the backdrop be made anew. The copy is many times the pixels' size, and the backdrop holds what it shows.
// (The copy stays that long, not less: the screens of the front end share their backdrop's picture, and a
// screen opened a moment later finds it made.)
bool SdlRenderer::stretchedAway(const std::pair<const PreparedKey, PreparedCopy>& item,
                                const CachedTexture& entry) const {
    if (!stretchedFar(item.first) || frame_ - item.second.lastUsed <= kEvictAfterFrames) return false;
    const std::shared_ptr<const Texture> owner = entry.owner.lock();
    return owner && owner->painted() && !owner->lent();
}

// A texture that is gone, or has let go of its pixels, is not drawn again as it was: its copies go at once,
// prepared parts included (every texture drawn has an entry here, so its id names them).
bool SdlRenderer::letGo(const CachedTexture& entry) {
    if (!entry.owned) return false;
    const std::shared_ptr<const Texture> owner = entry.owner.lock();
    return !owner || (!owner->painted() && !owner->lent());
}

// The screen just built has let go of what no screen near it shows: those copies go before its first
// frame makes its own, rather than at the next sweep, so the two screens' copies are not held at once.
void SdlRenderer::screenOpened() {
    for (auto it = textures_.begin(); it != textures_.end();) it = letGo(it->second) ? dropCopies(it) : std::next(it);
    opening_ = true;
}

// The copies of what the new screen's first frame does not draw go before it makes its own: the screen
// before's pictures, which are drawn stretched over the whole output (a backdrop, a circle behind the
// menu) and so are larger as copies than as pixels. The art library paints ahead again, at their own
// size, those of a screen near the new one (a lent texture tells it through its holder), and a return
// there makes its copies on its first frame as a first visit does. What the new screen shows only later
// (a panel opened) is its own, painted ahead as it opened.
void SdlRenderer::firstDraws(std::span<const Texture* const> textures) {
    opening_ = false;
    firstIds_.clear();
    for (const Texture* t : textures) firstIds_.push_back(t->id);
    std::sort(firstIds_.begin(), firstIds_.end());
    for (auto it = textures_.begin(); it != textures_.end();)
        it = std::binary_search(firstIds_.begin(), firstIds_.end(), it->first) ? std::next(it) : dropCopies(it);
}

// The copies of one texture, its prepared parts included, go; a lent texture is handed back to its holder,
// which has it painted ahead if a screen near by shows it: copies let go to hold less do not all come back
// as pixels.
std::map<std::uint64_t, SdlRenderer::CachedTexture>::iterator
SdlRenderer::dropCopies(std::map<std::uint64_t, CachedTexture>::iterator it) {
    giveBack(it->second, Texture::Then::TellHolder);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    const std::uint64_t id = it->first;
    auto part = prepared_.lower_bound(PreparedKey{id, std::numeric_limits<int>::min(), 0, 0, 0, 0, 0, 0});
    while (part != prepared_.end() && std::get<0>(part->first) == id) {
        if (part->second.texture) SDL_DestroyTexture(part->second.texture);
        part = prepared_.erase(part);
    }
    return textures_.erase(it);
}

// What a screen drew a moment ago keeps its copies (a panel closed), so that showing it again costs no
// frame, but only so many: past kCopyBudgetBytes the textures drawn least lately lose theirs first. What
// this frame or the last drew, and the laid backdrop's pieces, are never among them.
bool SdlRenderer::keepWithinBudget() {
    std::size_t held = copyBytesHeld();
    if (held <= kCopyBudgetBytes) return true;
    byAge_.clear();
    for (const auto& [id, entry] : textures_)
        if (frame_ - entry.lastUsed > 1 && !inLaidBackdrop(entry)) byAge_.emplace_back(entry.lastUsed, id);
    std::sort(byAge_.begin(), byAge_.end());
    for (const auto& [lastUsed, id] : byAge_) {
        if (held <= kCopyBudgetBytes) break;
        const auto it = textures_.find(id);
        if (it->second.texture) held -= copyBytes(it->second.width, it->second.height);
        for (auto part = prepared_.lower_bound(PreparedKey{id, std::numeric_limits<int>::min(), 0, 0, 0, 0, 0, 0});
             part != prepared_.end() && std::get<0>(part->first) == id; ++part)
            if (part->second.texture) held -= copyBytes(std::get<6>(part->first), std::get<7>(part->first));
        dropCopies(it);
    }
    return held <= kCopyBudgetBytes;
}

// Whether the backdrop being laid was drawn with the texture: a piece of it stands still in every frame,
// and its copies are needed again the moment the backdrop is made anew (a disc moving off it). A backdrop
// not laid on this frame or the last (a screen left) holds nothing in use.
bool SdlRenderer::inLaidBackdrop(const CachedTexture& entry) const {
    return backdrop_ && backdropKey_ != 0 && frame_ - backdropUsed_ <= 1 && entry.backdropKey == backdropKey_;
}

// A texture whose copies here have all been made a while ago, none of them since, is held twice, here and
// in its own pixels: those are lent to the copies, and taken back or painted again only if another copy
// is needed. One whose own copy can give them back (returnable) lends them at once.
void SdlRenderer::lendSettled(std::uint64_t id, const CachedTexture& entry) {
    if (!entry.owned || entry.keepsPixels) return;
    const std::shared_ptr<const Texture> owner = entry.owner.lock();
    if (!owner || !owner->painted() || owner->lent() || entry.factsVersion != owner->version ||
        (entry.uploaded && entry.version != owner->version) ||
        (frame_ - entry.lastMade < kLendAfterFrames && !returnable(entry, *owner)))
        return;
    bool copies = entry.texture != nullptr;
    const bool laid = inLaidBackdrop(entry);
    for (auto part = prepared_.lower_bound(PreparedKey{id, std::numeric_limits<int>::min(), 0, 0, 0, 0, 0, 0});
         part != prepared_.end() && std::get<0>(part->first) == id; ++part) {
        if (part->second.texture && part->second.version != owner->version) return;
        // Its pixels are what the copy is made again from once it goes (stretchedAway).
        if (laid && stretchedFar(part->first)) return;
        copies = copies || part->second.texture != nullptr;
    }
    if (copies) owner->lendPixels();
}

// What a frame copied as it is lends its pixels as the frame ends, where its copy can give them back
// (lendSettled): a screen just opened does not hold its pictures twice for its first third of a second.
void SdlRenderer::lendNewCopies() {
    for (const std::uint64_t id : uploadedNow_)
        if (const auto it = textures_.find(id); it != textures_.end()) lendSettled(id, it->second);
    uploadedNow_.clear();
}

// A strip of `color` at least `width` wide: one drawn with that colour this frame or the last, or one not
// drawn this frame filled again, or a new one.
SDL_Texture* SdlRenderer::stripFor(SDL_Color color, int width) {
    FillStrip* spare = nullptr;
    for (FillStrip& strip : strips_) {
        if (strip.width < width) continue;
        if (std::memcmp(&strip.color, &color, sizeof color) == 0) {
            strip.lastUsed = frame_;
            return strip.texture;
        }
        if (strip.lastUsed != frame_) spare = &strip;
    }
    if (!spare) {
        SDL_Texture* made = SDL_CreateTexture(renderer_, kCopyFormat, SDL_TEXTUREACCESS_STREAMING,
                                              std::max(width, outputWidth_), kStripRows);
        if (!made) return nullptr;
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        spare = &strips_.emplace_back();
        spare->texture = made;
        spare->width = std::max(width, outputWidth_);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(spare->texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    const Uint32 packed = packArgb(color.r, color.g, color.b, color.a);
    for (int y = 0; y < kStripRows; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y);
        std::fill(row, row + spare->width, packed);
    }
    SDL_UnlockTexture(spare->texture);
    spare->color = color;
    spare->lastUsed = frame_;
    return spare->texture;
}

std::size_t SdlRenderer::copyBytesHeld() const {
    std::size_t held = 0;
    for (const auto& [id, entry] : textures_)
        if (entry.texture) held += copyBytes(entry.width, entry.height);
    for (const auto& [key, part] : prepared_)
        if (part.texture) held += copyBytes(std::get<6>(key), std::get<7>(key));
    return held;
}

std::size_t SdlRenderer::copiesHeld() const {
    std::size_t held = 0;
    for (const auto& [id, entry] : textures_) held += entry.texture ? 1 : 0;
    for (const auto& [key, entry] : prepared_) held += entry.texture ? 1 : 0;
    return held + fanCopies_.size() + bandCopies_.size() + strips_.size();
}

} // namespace kd
