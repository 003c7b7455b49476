// The backdrop of SdlRenderer: the unchanged opening of a frame, kept in a texture and copied in.

#include "engine/render/SdlRenderer.h"

#include "engine/Log.h"

#include <string>

namespace kd {

namespace {

constexpr const char* kTag = "sdl";

} // namespace

// The backdrop is a target texture of the output's size and pixel format, so drawing into it gives the
// pixels drawing into the frame would, and laying it on the frame is a plain copy.
bool SdlRenderer::beginBackdrop() {
    // Straight to a window (no frame texture) there is no format to match.
    if (backdropFailed_ || (presentsToWindow_ && !drawingToTexture_) || drawingBackdrop_) return false;
    int w = 0, h = 0;
    if (backdrop_ &&
        (SDL_QueryTexture(backdrop_, nullptr, nullptr, &w, &h) != 0 || w != outputWidth_ || h != outputHeight_)) {
        SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
    }
    if (!backdrop_) {
        const std::uint32_t format =
            presentsToWindow_ ? static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888) : surfaceFormat_;
        backdrop_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
        if (!backdrop_) {
            // Every frame is then drawn whole, as it would be anyway.
            backdropFailed_ = true;
            log_.warning(kTag, std::string("no backdrop texture (") + SDL_GetError() + "), frames are drawn whole");
            return false;
        }
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop_, SDL_ScaleModeNearest);
    }
    backdropKey_ = 0; // what it held is being drawn over
    backdropLacksArt_ = false;
    if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) return false;
    drawingBackdrop_ = true;
    clearTarget(clear_);
    return true;
}

std::uint64_t SdlRenderer::endBackdrop() {
    if (!drawingBackdrop_) return 0;
    drawingBackdrop_ = false;
    SDL_SetRenderTarget(renderer_, drawingToTexture_ ? frameTexture_ : nullptr);
    backdropKey_ = ++lastBackdropKey_;
    layBackdrop();
    return backdropKey_;
}

// Whether the backdrop of `key` is there, whole, and of the output's size.
bool SdlRenderer::backdropFits(std::uint64_t key) {
    if (key == 0 || key != backdropKey_ || !backdrop_ || drawingBackdrop_ || backdropLacksArt_) return false;
    int w = 0, h = 0;
    return SDL_QueryTexture(backdrop_, nullptr, nullptr, &w, &h) == 0 && w == outputWidth_ && h == outputHeight_;
}

bool SdlRenderer::drawBackdrop(std::uint64_t key) {
    if (!backdropFits(key)) return false;
    layBackdrop();
    return true;
}

// A longer opening that has settled is drawn on top of the backdrop that holds the shorter one: only its
// new draws are drawn, so the pieces already in it need no copies for it. What the backdrop held stays in
// use under the key endBackdrop gives.
bool SdlRenderer::extendBackdrop(std::uint64_t key) {
    if (!backdropFits(key) || SDL_SetRenderTarget(renderer_, backdrop_) != 0) return false;
    for (auto& [id, entry] : textures_)
        if (entry.backdropKey == key) entry.backdropKey = lastBackdropKey_ + 1;
    backdropKey_ = 0;
    drawingBackdrop_ = true;
    setBoxClip();
    return true;
}

void SdlRenderer::layBackdrop() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
    setBoxClip();
    backdropUsed_ = frame_;
}

void SdlRenderer::dropBackdrop() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropKey_ = 0;
}

} // namespace kd
