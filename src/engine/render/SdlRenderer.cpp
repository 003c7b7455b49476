#include "engine/render/SdlRenderer.h"

#include "engine/Log.h"

#if KD_PNG_SCREENSHOTS
#include <SDL_image.h>
#endif

#include <algorithm>
#include <bit>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>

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
    for (auto& [id, entry] : textures_) giveBack(entry, Texture::Then::Nothing);
    for (SDL_Texture* t : oneFrameTextures_) SDL_DestroyTexture(t);
    for (FanCopy& copy : fanCopies_) SDL_DestroyTexture(copy.texture);
    for (FillStrip& strip : strips_) SDL_DestroyTexture(strip.texture);
    for (BandCopy& copy : bandCopies_) SDL_DestroyTexture(copy.texture);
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
    else if (texture && !texture->readyBy(artDeadline_)) {
        leftOut();
        return;
    }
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
    const bool fans = rectangles_ && (!texture || entryFor(*texture));
    const auto drawPieces = [&] {
        const int band = !pieces_.empty() && result == 0 && texture && fans ? drawBand(*texture) : 1;
        if (band != 1)
            result = band;
        else if (!pieces_.empty() && result == 0 && (!texture || uploadOnce(*texture, sdlTexture)))
            result = drawPiecesAs(texture, sdlTexture);
        pieces_.clear();
        clearBand();
    };
    Rectangle rect;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::span<const int> rest = indices.subspan(i);
        int taken = fans ? asFan(texture, rest, fan_, kLeastFanTriangles) : 0;
        if (!taken && rectangles_ && i + 5 < indices.size() && asRectangle(texture, rest.first(6), rect)) {
            drawPieces();
            if (result == 0) result = drawRectangle(rect, texture, sdlTexture);
            i += 3;
            continue;
        }
        // A quad that is no rectangle: turned on the screen, or seen in perspective.
        if (!taken && fans) taken = asFan(texture, rest, fan_, 2);
        if (taken) {
            drawPieces();
            if (result == 0) result = drawFan(texture, fan_);
            i += 3 * static_cast<std::size_t>(taken - 1);
            continue;
        }
        const SDL_Vertex &a = scratch_[indices[i]], &b = scratch_[indices[i + 1]], &c = scratch_[indices[i + 2]];
        if (texture) {
            // A band ends where the next triangle lies far from it (another piece of the same picture).
            if (fans && !pieces_.empty() && bandTooLargeWith(a, b, c)) drawPieces();
            addPieces(a, b, c, static_cast<float>(texture->width), static_cast<float>(texture->height), 0);
            growBand(a, b, c);
        } else
            pieces_.insert(pieces_.end(), {a, b, c});
    }
    drawPieces();
    return result;
}

// SDL blends each untextured triangle through a surface of its own, made, filled and blitted per triangle,
// and each textured one pixel by pixel through its general blitter; opaque triangles replace what is under
// them, so they are drawn without blending, straight into the target, to the same pixels.
int SdlRenderer::drawPiecesAs(const Texture* texture, SDL_Texture* sdlTexture) {
    const CachedTexture* facts = texture ? entryFor(*texture) : nullptr;
    bool opaque = rectangles_ && (!texture || (facts && facts->opaque));
    for (std::size_t i = 0; opaque && i < pieces_.size(); ++i) opaque = pieces_[i].color.a == 255;
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    const int result =
        SDL_RenderGeometry(renderer_, sdlTexture, pieces_.data(), static_cast<int>(pieces_.size()), nullptr, 0);
    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
// SDL blends a fill pixel by pixel, slower than it blends a copy: an opaque fill is not blended at all, and
// on the software renderer a translucent one (a veil over the view) is laid as copies of a strip of its
// colour.
int SdlRenderer::drawFill(const SDL_Rect& to, SDL_Color color) {
    if (color.a == 0) return 0;
    if (color.a == 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        const int result = SDL_RenderFillRect(renderer_, &to);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return result;
    }
    SDL_Texture* strip = software_ ? stripFor(color, to.w) : nullptr;
    if (!strip) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        return SDL_RenderFillRect(renderer_, &to);
    }
    int result = 0;
    for (int y = 0; y < to.h && result == 0; y += kStripRows) {
        const int rows = std::min(kStripRows, to.h - y);
        const SDL_Rect from{0, 0, to.w, rows};
        const SDL_Rect at{to.x, to.y + y, to.w, rows};
        result = SDL_RenderCopy(renderer_, strip, &from, &at);
    }
    return result;
}

int SdlRenderer::drawRectangle(const Rectangle& rect, const Texture* texture, SDL_Texture*& uploaded) {
    if (rect.to.w <= 0 || rect.to.h <= 0) return 0; // covers no pixel centre
    const SDL_Color c = rect.color;
    const CachedTexture* facts = texture ? entryFor(*texture) : nullptr;
    if (!texture || (facts && facts->uniform)) {
        // One colour all over (a dimming veil, a flat panel) is a fill, tinted as SDL tints a texture.
        const SDL_Color t = facts ? facts->texel : SDL_Color{255, 255, 255, 255};
        return drawFill(rect.to, SDL_Color{static_cast<Uint8>(t.r * c.r / 255), static_cast<Uint8>(t.g * c.g / 255),
                                           static_cast<Uint8>(t.b * c.b / 255), static_cast<Uint8>(t.a * c.a / 255)});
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
    // A part that faded in at its own size has a copy of that size, and one pulsing copies of the sizes it
    // had a frame or two ago: drawn plain, it is drawn from a copy of its own size, tinted back (for a pulse,
    // in the place of an older size's), rather than from a further copy of the whole texture.
    const PreparedKey own{texture->id, rect.from.x,   rect.from.y, rect.from.w,
                          rect.from.h, SDL_FLIP_NONE, rect.to.w,   rect.to.h};
    const bool copied = !plain || (!facts->uploaded && (prepared_.contains(own) || sizedLately(own)));
    SDL_Texture* source = copied ? preparedCopy(*texture, rect) : uploadOnce(*texture, uploaded);
    // A lent texture whose pixels are being painted again for a new copy shows in a later frame.
    if (!source) return plain || !drawable(*texture) ? 0 : -1;
    const SDL_Rect from = copied ? SDL_Rect{0, 0, rect.to.w, rect.to.h} : rect.from;
    SDL_SetTextureBlendMode(source, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return SDL_RenderCopy(renderer_, source, &from, &rect.to);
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
    dropIdle(fanCopies_);
    dropIdle(strips_);
    dropIdle(bandCopies_);
    ++finishedFrames_;
    // A screen just opened makes its copies at once: the budget holds from its first frames, not only from
    // the next sweep. What the frame before drew stays on a frame that made copies; if that leaves the
    // budget exceeded, the next frame looks again, once (what every frame draws stays however much it holds).
    const bool look = copiesMade_ || lookAgain_;
    lookAgain_ = false;
    if (frame_ % kSweepEveryFrames == 0)
        evictUnused();
    else if (look)
        lookAgain_ = !keepWithinBudget() && copiesMade_;
    lendNewCopies();
    copiesMade_ = false;
    opening_ = false; // a first frame drawn without a draw list keeps what was held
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
