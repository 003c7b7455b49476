#include "engine/render/SdlRenderer.h"

#include "engine/Log.h"

#if KD_PNG_SCREENSHOTS
#include <SDL_image.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace kd {

namespace {

constexpr const char* kTag = "sdl";

Uint8 channel(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdl(const Color& c) { return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".png";
}

} // namespace

SdlRenderer::SdlRenderer(const SdlRendererDef& def, Log& log)
    : renderer_(def.renderer), log_(log), presentsToWindow_(def.presentsToWindow),
      rectangles_(def.rectangles), fontFiles_{def.font, def.boldFont}, surfaceFormat_(def.surfaceFormat),
      backdropFailed_(!def.backdrops), artWaitSeconds_(def.artWaitSeconds),
      firstFrameWaitsForArt_(def.firstFrameWaitsForArt) {
    assert(renderer_ && "SdlRenderer needs an SDL_Renderer");
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // pixelScale() is asked for before the first frame (text is laid out at screen build).
    fitOutput();
}

SdlRenderer::~SdlRenderer() {
    // Nothing draws them here any more: they are painted again only if something else needs them, so that a
    // program that ends does not set its art worker repainting.
    for (auto& [id, entry] : textures_)
        if (const std::shared_ptr<const Texture> owner = entry.owner.lock()) owner->giveBack(false);
    for (SDL_Texture* t : oneFrameTextures_) SDL_DestroyTexture(t);
    for (FanCopy& copy : fanCopies_) SDL_DestroyTexture(copy.texture);
    for (auto& [key, entry] : prepared_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [id, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
}

void SdlRenderer::fitOutput() {
    int w = 0, h = 0;
    // A minimised window has no size; keep the last fit until it comes back.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    box_ = Letterbox::fit(w, h);
    outputWidth_ = w;
    outputHeight_ = h;
}

bool SdlRenderer::prepareFrameTexture(int width, int height) {
    if (frameTexture_) {
        int w = 0, h = 0;
        SDL_QueryTexture(frameTexture_, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return true;
        SDL_DestroyTexture(frameTexture_);
        frameTexture_ = nullptr;
    }
    if (frameTextureFailed_) return false;
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frameTexture_) {
        // Drawing straight to the window still works; only screenshots of the window are lost.
        frameTextureFailed_ = true;
        log_.warning(kTag, std::string("no frame texture (") + SDL_GetError() + "), window screenshots are off");
        return false;
    }
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::beginFrame(const Color& clear) {
    ++frame_;
    drawingBackdrop_ = false;
    const bool waitsForAll = artWaitSeconds_ < 0.0 || (firstFrameWaitsForArt_ && frame_ == 1);
    artDeadline_ = waitsForAll ? std::chrono::steady_clock::time_point::max()
                               : std::chrono::steady_clock::now() +
                                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(artWaitSeconds_));
    if (presentsToWindow_) SDL_SetRenderTarget(renderer_, nullptr);
    fitOutput();
    drawingToTexture_ = presentsToWindow_ && prepareFrameTexture(outputWidth_, outputHeight_);
    if (drawingToTexture_) SDL_SetRenderTarget(renderer_, frameTexture_);
    clear_ = clear;
    clearTarget(clear);
}

void SdlRenderer::clearTarget(const Color& clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const SDL_Rect boxRect{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY), box_.width, box_.height};
    const SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &boxRect);
    setBoxClip();
}

void SdlRenderer::setBoxClip() {
    // The scene may reach past the 16:9 box (a wide pitch); the bars stay black.
    const SDL_Rect boxRect{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY), box_.width, box_.height};
    SDL_RenderSetClipRect(renderer_, &boxRect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTriangles(const Texture* texture, std::span<const ScreenVertex> vertices,
                                std::span<const int> indices) {
    const std::size_t count = indices.size() / 3 * 3;
    if (vertices.empty() || count == 0) return;
    // Art still being painted is left out rather than waited for past the frame's share. A texture whose
    // pixels were lent to this renderer's copies is drawn from them, and painted again only for a new copy.
    if (texture && texture->lent())
        texture->noteDrawn();
    else if (texture && !texture->readyBy(artDeadline_))
        return;
    // The software path uploads a texture only when it draws the texture as it is (see drawSoftware).
    SDL_Texture* sdlTexture = nullptr;
    if (texture && !(software_ ? hasSize(*texture) : (sdlTexture = textureFor(*texture)) != nullptr)) return;
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const ScreenVertex& v = vertices[i];
        const Vec2 p = box_.toOutput(v.position);
        scratch_[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}};
    }
    const int result =
        software_ ? drawSoftware(texture, indices.first(count))
                  : SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(scratch_.size()),
                                       indices.data(), static_cast<int>(count));
    if (result != 0 && !drawWarned_) {
        // A bad batch (an index out of range) is a bug upstream; say so once rather than every frame.
        drawWarned_ = true;
        log_.warning(kTag, std::string("drawing triangles failed: ") + SDL_GetError());
    }
}

// A quad that lies square to the screen, one colour, with the texture laid on it unturned: what SDL can
// draw as a rectangle copy (or fill) instead of two triangles.
struct SdlRenderer::Rectangle {
    SDL_Rect to{};
    SDL_Rect from{};
    int flip = SDL_FLIP_NONE;
    SDL_Color color{};
};

// The software rasteriser draws triangles a pixel at a time with per-pixel interpolation, but copies and
// fills rectangles row by row, several times faster: the pitch, panels, sprites and text of every screen
// are such rectangles. Everything else goes in runs of triangles, in the order given.
int SdlRenderer::drawSoftware(const Texture* texture, std::span<const int> indices) {
    const int vertexCount = static_cast<int>(scratch_.size());
    for (int i : indices)
        if (i < 0 || i >= vertexCount) return SDL_SetError("Values of 'indices' out of bounds");
    int result = 0;
    pieces_.clear();
    // Uploaded on first need: a texture that only shows through prepared copies needs no SDL copy of its own.
    SDL_Texture* sdlTexture = nullptr;
    const auto drawPieces = [&] {
        if (!pieces_.empty() && result == 0 && (!texture || uploadOnce(*texture, sdlTexture)))
            result =
                SDL_RenderGeometry(renderer_, sdlTexture, pieces_.data(), static_cast<int>(pieces_.size()), nullptr, 0);
        pieces_.clear();
    };
    Rectangle rect;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (rectangles_ && (!texture || entryFor(*texture)))
            if (const int taken = asFan(texture, indices.subspan(i), fan_)) {
                drawPieces();
                if (result == 0) result = drawFan(texture, fan_);
                i += 3 * static_cast<std::size_t>(taken - 1);
                continue;
            }
        if (rectangles_ && i + 5 < indices.size() && asRectangle(texture, indices.subspan(i, 6), rect)) {
            drawPieces();
            if (result == 0) result = drawRectangle(rect, texture, sdlTexture);
            i += 3;
            continue;
        }
        const SDL_Vertex &a = scratch_[indices[i]], &b = scratch_[indices[i + 1]], &c = scratch_[indices[i + 2]];
        if (texture)
            addPieces(a, b, c, static_cast<float>(texture->width), static_cast<float>(texture->height), 0);
        else
            pieces_.insert(pieces_.end(), {a, b, c});
    }
    drawPieces();
    return result;
}

// Whether the two triangles `six` make one screen-aligned rectangle that a copy draws as the triangles
// would: corners on two columns and two rows, covered once by the pair, one colour, u following x and v
// following y, and the texture's part on whole texels. Edges are rounded to whole pixels, the pixels whose
// centres the triangles cover.
bool SdlRenderer::asRectangle(const Texture* texture, std::span<const int> six, Rectangle& out) const {
    constexpr float kOnEdge = 1e-3f; // output pixels
    constexpr float kSameUv = 1e-5f; // texture coordinates
    constexpr float kWholeTexel = 1e-3f;
    const SDL_Vertex& first = scratch_[six[0]];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (int i : six) {
        const SDL_Vertex& v = scratch_[i];
        if (std::memcmp(&v.color, &first.color, sizeof(SDL_Color)) != 0) return false;
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (!(x1 - x0 > kOnEdge) || !(y1 - y0 > kOnEdge) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return false;
    // Corner k is bit 0 for the right column, bit 1 for the bottom row; uv[k] is what it carries.
    SDL_FPoint uv[4] = {};
    bool seen[4] = {false, false, false, false};
    int cornersOf[2] = {0, 0}; // bit set per triangle
    for (int n = 0; n < 6; ++n) {
        const SDL_Vertex& v = scratch_[six[n]];
        const bool left = std::abs(v.position.x - x0) <= kOnEdge, right = std::abs(v.position.x - x1) <= kOnEdge;
        const bool top = std::abs(v.position.y - y0) <= kOnEdge, bottom = std::abs(v.position.y - y1) <= kOnEdge;
        if (left == right || top == bottom) return false;
        const int k = (right ? 1 : 0) | (bottom ? 2 : 0);
        if (seen[k] && (std::abs(uv[k].x - v.tex_coord.x) > kSameUv || std::abs(uv[k].y - v.tex_coord.y) > kSameUv))
            return false;
        seen[k] = true;
        uv[k] = v.tex_coord;
        cornersOf[n / 3] |= 1 << k;
    }
    // Each triangle has three corners and misses the one diagonally opposite the other's miss.
    const int missA = cornersOf[0] ^ 0xF, missB = cornersOf[1] ^ 0xF;
    if (std::popcount(static_cast<unsigned>(missA)) != 1 || std::popcount(static_cast<unsigned>(missB)) != 1 ||
        ((missA | missB) != (1 | 8) && (missA | missB) != (2 | 4)))
        return false;
    if (std::abs(uv[0].x - uv[2].x) > kSameUv || std::abs(uv[1].x - uv[3].x) > kSameUv ||
        std::abs(uv[0].y - uv[1].y) > kSameUv || std::abs(uv[2].y - uv[3].y) > kSameUv)
        return false;

    out.to = SDL_Rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    out.to.w = static_cast<int>(std::lround(x1)) - out.to.x;
    out.to.h = static_cast<int>(std::lround(y1)) - out.to.y;
    out.color = first.color;
    out.flip = SDL_FLIP_NONE;
    if (!texture) return true;
    // A texture drawn far larger than the output (a camera right over it) would need a prepared copy that
    // large; the triangles, cut to the box, cost less.
    if (out.to.w > 2 * box_.width || out.to.h > 2 * box_.height) return false;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    float u0 = uv[0].x * w, u1 = uv[1].x * w, v0 = uv[0].y * h, v1 = uv[2].y * h;
    if (u0 > u1) {
        std::swap(u0, u1);
        out.flip |= SDL_FLIP_HORIZONTAL;
    }
    if (v0 > v1) {
        std::swap(v0, v1);
        out.flip |= SDL_FLIP_VERTICAL;
    }
    const auto whole = [](float t) { return std::abs(t - std::round(t)) <= kWholeTexel; };
    if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1) || std::round(u0) < 0.0f || std::round(v0) < 0.0f ||
        std::round(u1) > w || std::round(v1) > h || std::round(u1) <= std::round(u0) ||
        std::round(v1) <= std::round(v0))
        return false;
    out.from = SDL_Rect{static_cast<int>(std::round(u0)), static_cast<int>(std::round(v0)),
                        static_cast<int>(std::round(u1 - u0)), static_cast<int>(std::round(v1 - v0))};
    return true;
}

// SDL copies a rectangle of texels row by row, fast while it needs neither scaling nor tinting; with either
// it falls back to a blitter several times slower per pixel. So a rectangle drawn at another size, tinted or
// mirrored comes from a copy made that way once (see preparedCopy), and one of opaque texels replaces what
// is under it without blending.
int SdlRenderer::drawRectangle(const Rectangle& rect, const Texture* texture, SDL_Texture*& uploaded) {
    if (rect.to.w <= 0 || rect.to.h <= 0) return 0; // covers no pixel centre
    const SDL_Color c = rect.color;
    const CachedTexture* facts = texture ? entryFor(*texture) : nullptr;
    if (!texture || (facts && facts->uniform)) {
        // One colour all over (a dimming veil, a flat panel) is a fill, tinted as SDL tints a texture.
        const SDL_Color t = facts ? facts->texel : SDL_Color{255, 255, 255, 255};
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(t.r * c.r / 255), static_cast<Uint8>(t.g * c.g / 255),
                               static_cast<Uint8>(t.b * c.b / 255), static_cast<Uint8>(t.a * c.a / 255));
        return SDL_RenderFillRect(renderer_, &rect.to);
    }
    if (!facts) {
        SDL_Texture* once = uploadOnce(*texture, uploaded);
        if (!once) return 0;
        SDL_SetTextureColorMod(once, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(once, c.a);
        const int result = SDL_RenderCopyEx(renderer_, once, &rect.from, &rect.to, 0.0, nullptr,
                                            static_cast<SDL_RendererFlip>(rect.flip));
        SDL_SetTextureColorMod(once, 255, 255, 255);
        SDL_SetTextureAlphaMod(once, 255);
        return result;
    }
    const bool opaque = facts->opaque && c.a == 255;
    const bool plain = rect.flip == SDL_FLIP_NONE && (c.r & c.g & c.b & c.a) == 255 && rect.from.w == rect.to.w &&
                       rect.from.h == rect.to.h;
    SDL_Texture* source = plain ? uploadOnce(*texture, uploaded) : preparedCopy(*texture, rect);
    // A lent texture whose pixels are being painted again for a new copy shows in a later frame.
    if (!source) return plain || !drawable(*texture) ? 0 : -1;
    const SDL_Rect from = plain ? rect.from : SDL_Rect{0, 0, rect.to.w, rect.to.h};
    SDL_SetTextureBlendMode(source, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return SDL_RenderCopy(renderer_, source, &from, &rect.to);
}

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
    if (!entry.texture)
        entry.texture = SDL_CreateTexture(renderer_, kCopyFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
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
    // The blit of a part at its own size blends it, as the surface's alpha asks, over clear pixels; a copy
    // being made again holds the last one's.
    const bool ok = whole && sized &&
                    (from.w == width && from.h == height
                         ? SDL_FillRect(sized, nullptr, 0) == 0 && SDL_BlitSurface(whole, &part, sized, &to) == 0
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

// Drops one copy of the key's part, at another size, that was drawn neither on this frame nor the last.
void SdlRenderer::dropStaleSize(const PreparedKey& key) {
    const auto& [id, x, y, w, h, flip, width, height] = key;
    constexpr int kLeast = std::numeric_limits<int>::min();
    for (auto it = prepared_.lower_bound(PreparedKey{id, x, y, w, h, flip, kLeast, kLeast});
         it != prepared_.end() && std::get<0>(it->first) == id && std::get<1>(it->first) == x &&
         std::get<2>(it->first) == y && std::get<3>(it->first) == w && std::get<4>(it->first) == h &&
         std::get<5>(it->first) == flip;
         ++it) {
        if (it->second.lastUsed >= frame_ - 1) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        prepared_.erase(it);
        return;
    }
}

// SDL 2.26's software rasteriser steps texture coordinates in 32-bit fixed point, which overflows once a
// textured triangle's output area times its texel span passes about 2^29 (a full-screen pitch with a
// 1024-texel texture turned on the screen) and then reads outside the texture. Such triangles are cut at
// their edge midpoints until each piece is well inside the limit. Position, colour and texture coordinates
// are all interpolated linearly, so the picture is the same; pieces wholly outside the box are dropped,
// which keeps a huge triangle (a plane seen at a grazing angle) cheap. Rectangle copies have no such limit.
void SdlRenderer::addPieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float texelsU, float texelsV,
                            int depth) {
    constexpr double kSpanLimit = 268435456.0; // 2^28: half of where the rasteriser breaks
    constexpr int kMaxDepth = 16;
    const float minX = std::min({a.position.x, b.position.x, c.position.x});
    const float maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    if (maxX < box_.offsetX || minX > box_.offsetX + box_.width || maxY < box_.offsetY ||
        minY > box_.offsetY + box_.height)
        return;
    float texels = 1.0f;
    for (const SDL_Vertex* v : {&a, &b, &c})
        texels =
            std::max({texels, std::abs(v->tex_coord.x) * texelsU + 1.0f, std::abs(v->tex_coord.y) * texelsV + 1.0f});
    const double area = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
    if (depth >= kMaxDepth || area * texels <= kSpanLimit) {
        pieces_.insert(pieces_.end(), {a, b, c});
        return;
    }
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        auto half = [](float x, float y) { return (x + y) * 0.5f; };
        auto halfByte = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
        return SDL_Vertex{{half(p.position.x, q.position.x), half(p.position.y, q.position.y)},
                          {halfByte(p.color.r, q.color.r), halfByte(p.color.g, q.color.g),
                           halfByte(p.color.b, q.color.b), halfByte(p.color.a, q.color.a)},
                          {half(p.tex_coord.x, q.tex_coord.x), half(p.tex_coord.y, q.tex_coord.y)}};
    };
    const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    addPieces(a, ab, ca, texelsU, texelsV, depth + 1);
    addPieces(ab, b, bc, texelsU, texelsV, depth + 1);
    addPieces(ca, bc, c, texelsU, texelsV, depth + 1);
    addPieces(ab, bc, ca, texelsU, texelsV, depth + 1);
}

bool SdlRenderer::hasSize(const Texture& texture) { return texture.width > 0 && texture.height > 0; }

bool SdlRenderer::drawable(const Texture& texture) {
    return hasSize(texture) && texture.rgba.size() >= static_cast<std::size_t>(texture.width) * texture.height * 4;
}

// The pixels, for making a copy: a lent texture is painted again, waited for as long as the frame may.
bool SdlRenderer::pixelsFor(const Texture& texture) {
    if (texture.lent()) textures_[texture.id].keepsPixels = true;
    if (!texture.painted() && !texture.readyBy(artDeadline_)) return false;
    return drawable(texture);
}

// The copies of the entry go: its texture, if lent, is painted again on the art's worker, so that a screen
// seen again finds its pixels as it would have had they never been lent.
void SdlRenderer::giveBack(const CachedTexture& entry) {
    if (const std::shared_ptr<const Texture> owner = entry.owner.lock(); owner && owner->lent()) owner->giveBack();
}

// The cache entry of a texture with an id, with what its texels are like, but nothing uploaded for it yet.
SdlRenderer::CachedTexture* SdlRenderer::entryFor(const Texture& texture) {
    if (texture.id == 0 || !hasSize(texture)) return nullptr;
    CachedTexture& entry = textures_[texture.id];
    entry.lastUsed = frame_;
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

TTF_Font* SdlRenderer::fontFor(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::span<const unsigned char> file = fontFiles_[bold ? 1 : 0];
    // Each size opens its own face over the same bytes; the font closes the stream (even when it fails).
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, pixelSize);
    if (!font && !fontWarned_[bold ? 1 : 0]) {
        fontWarned_[bold ? 1 : 0] = true;
        log_.warning(kTag, std::string("cannot open the ") + (bold ? "bold" : "regular") + " font (" + TTF_GetError() +
                               "), its text is not drawn");
    }
    // A failed open is remembered too, so a missing font costs one try per size, not one per frame.
    fonts_[key] = font;
    return font;
}

TexturePtr SdlRenderer::renderText(const std::string& text, int pixelHeight, bool bold) {
    if (text.empty() || pixelHeight <= 0) return nullptr;
    const int size = std::max(1, static_cast<int>(std::lround(pixelHeight * box_.scale)));
    const auto key = std::make_tuple(text, size, bold);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    CachedText& cached = texts_[key];
    cached.lastUsed = frame_;
    TTF_Font* font = fontFor(size, bold);
    if (!font) return nullptr;

    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr; // nothing visible to draw (only spaces, or no glyphs)
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;

    TexturePtr texture = Texture::make("text:" + text, rgba->w, rgba->h);
    texture->smooth = true;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    texture->rgba.resize(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->rgba.data() + rowBytes * y, static_cast<const Uint8*>(rgba->pixels) + rgba->pitch * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    cached.texture = texture;
    return texture;
}

void SdlRenderer::endFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (drawingToTexture_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    }
    // Also flushes the software renderer's queued commands into its surface.
    SDL_RenderPresent(renderer_);
    for (SDL_Texture* t : oneFrameTextures_) SDL_DestroyTexture(t);
    oneFrameTextures_.clear();
    dropIdleFans();
    ++finishedFrames_;
    if (frame_ % kSweepEveryFrames == 0) evictUnused();
}

void SdlRenderer::dropDeviceTextures() {
    for (auto& [id, entry] : textures_) {
        giveBack(entry);
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    textures_.clear();
    for (auto& [key, entry] : prepared_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    prepared_.clear();
    for (FanCopy& copy : fanCopies_) SDL_DestroyTexture(copy.texture);
    fanCopies_.clear();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    dropBackdrop();
}

void SdlRenderer::evictUnused() {
    if (backdrop_ && frame_ - backdropUsed_ > kEvictAfterFrames) dropBackdrop();
    // A texture that is gone, or has let go of its pixels, is not drawn again as it was: its copies go now,
    // prepared parts included (every texture drawn has an entry here, so its id names them).
    const auto pastUse = [&](const CachedTexture& entry) {
        if (frame_ - entry.lastUsed > kEvictAfterFrames) return true;
        if (!entry.owned) return false;
        const std::shared_ptr<const Texture> owner = entry.owner.lock();
        return !owner || (!owner->painted() && !owner->lent());
    };
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!pastUse(it->second)) {
            lendSettled(it->first, it->second);
            ++it;
            continue;
        }
        giveBack(it->second);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        const std::uint64_t id = it->first;
        it = textures_.erase(it);
        auto part = prepared_.lower_bound(PreparedKey{id, std::numeric_limits<int>::min(), 0, 0, 0, 0, 0, 0});
        while (part != prepared_.end() && std::get<0>(part->first) == id) {
            if (part->second.texture) SDL_DestroyTexture(part->second.texture);
            part = prepared_.erase(part);
        }
    }
    std::erase_if(prepared_, [&](auto& item) {
        if (frame_ - item.second.lastUsed <= kEvictAfterFrames) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
    std::erase_if(texts_, [&](const auto& item) { return frame_ - item.second.lastUsed > kEvictAfterFrames; });
}

// A texture whose copies here have all been made a while ago, none of them since, is held twice, here and
// in its own pixels: those are lent to the copies and painted again only if another copy is needed.
void SdlRenderer::lendSettled(std::uint64_t id, const CachedTexture& entry) {
    if (!entry.owned || entry.keepsPixels || frame_ - entry.lastMade < kLendAfterFrames) return;
    const std::shared_ptr<const Texture> owner = entry.owner.lock();
    if (!owner || !owner->painted() || owner->lent() || entry.factsVersion != owner->version ||
        (entry.uploaded && entry.version != owner->version))
        return;
    bool copies = entry.texture != nullptr;
    for (auto part = prepared_.lower_bound(PreparedKey{id, std::numeric_limits<int>::min(), 0, 0, 0, 0, 0, 0});
         part != prepared_.end() && std::get<0>(part->first) == id; ++part) {
        if (part->second.texture && part->second.version != owner->version) return;
        copies = copies || part->second.texture != nullptr;
    }
    if (copies) owner->lendPixels();
}

std::size_t SdlRenderer::copiesHeld() const {
    std::size_t held = 0;
    for (const auto& [id, entry] : textures_) held += entry.texture ? 1 : 0;
    for (const auto& [key, entry] : prepared_) held += entry.texture ? 1 : 0;
    return held + fanCopies_.size();
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    if (finishedFrames_ == 0) return false;
    if (presentsToWindow_ && !frameTexture_) return false; // the shown frame is gone once presented
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (frameTexture_) SDL_SetRenderTarget(renderer_, frameTexture_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Three channels: a screenshot is what the player sees, whatever alpha the clear colour had.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (frameTexture_) SDL_SetRenderTarget(renderer_, previous);
#if KD_PNG_SCREENSHOTS
    if (ok) ok = (endsWithPng(path) ? IMG_SavePNG(shot, path.c_str()) : SDL_SaveBMP(shot, path.c_str())) == 0;
#else
    // A build without SDL_image (the browser's) writes BMP alone.
    if (ok) ok = !endsWithPng(path) && SDL_SaveBMP(shot, path.c_str()) == 0;
#endif
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace kd
