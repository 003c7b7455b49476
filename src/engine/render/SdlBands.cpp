// Bands of the software path of SdlRenderer: textured triangles that are neither rectangles nor fans (a
// disc's rim, lit corner by corner; the ball) are painted into a copy of their own, pixel by pixel, and the
// copy blended on. SDL would draw each through its general blitter, which takes every pixel apart and puts it
// together again in the target's format; here a pixel is a few sums and one texel read.

#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kd {

namespace {

float edge(const SDL_FPoint& a, const SDL_FPoint& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Whether a pixel centre on the edge from a to b belongs to the triangle (wound so that inside is
// positive): only on a top or a left edge, so that two triangles sharing an edge never both take it.
bool takesEdge(const SDL_FPoint& a, const SDL_FPoint& b) { return a.y == b.y ? b.x < a.x : b.y < a.y; }

// `under` with `over` laid on it as SDL blends, both unpremultiplied ARGB: the copy then blends onto the
// target as the triangles, one after the other, would have.
Uint32 over(Uint32 o, Uint32 u) {
    const Uint32 oa = o >> 24, ua = u >> 24;
    if (oa == 255 || ua == 0) return o;
    if (oa == 0) return u;
    const Uint32 keep = ua * (255 - oa) / 255; // what shows of the under one
    const Uint32 a = oa + keep;
    const auto mix = [&](int shift) {
        const Uint32 oc = (o >> shift) & 0xFF, uc = (u >> shift) & 0xFF;
        return ((oc * oa + uc * keep + a / 2) / a) << shift;
    };
    return a << 24 | mix(16) | mix(8) | mix(0);
}

} // namespace

void SdlRenderer::growBand(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    bandBounds_[0] = std::min({bandBounds_[0], a.position.x, b.position.x, c.position.x});
    bandBounds_[1] = std::min({bandBounds_[1], a.position.y, b.position.y, c.position.y});
    bandBounds_[2] = std::max({bandBounds_[2], a.position.x, b.position.x, c.position.x});
    bandBounds_[3] = std::max({bandBounds_[3], a.position.y, b.position.y, c.position.y});
}

bool SdlRenderer::bandTooLargeWith(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
    const float x0 = std::min({bandBounds_[0], a.position.x, b.position.x, c.position.x});
    const float y0 = std::min({bandBounds_[1], a.position.y, b.position.y, c.position.y});
    const float x1 = std::max({bandBounds_[2], a.position.x, b.position.x, c.position.x});
    const float y1 = std::max({bandBounds_[3], a.position.y, b.position.y, c.position.y});
    return !((x1 - x0) * (y1 - y0) <= kMostBandPixels);
}

void SdlRenderer::clearBand() { bandBounds_ = {INFINITY, INFINITY, -INFINITY, -INFINITY}; }

// The pieces collected (pieces_), all within bandBounds_, painted into a copy and blended on. Returns 1 when
// they are no band (too large or too few), for SDL to draw them; a texture not ready shows in a later frame.
int SdlRenderer::drawBand(const Texture& texture) {
    if (pieces_.size() < 3 * static_cast<std::size_t>(kLeastBandTriangles)) return 1;
    const SDL_Rect box{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY), box_.width, box_.height};
    const int x0 = std::max(static_cast<int>(std::floor(bandBounds_[0])), box.x);
    const int y0 = std::max(static_cast<int>(std::floor(bandBounds_[1])), box.y);
    const int x1 = std::min(static_cast<int>(std::ceil(bandBounds_[2])), box.x + box.w);
    const int y1 = std::min(static_cast<int>(std::ceil(bandBounds_[3])), box.y + box.h);
    if (!(static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0) <= kMostBandPixels)) return 1;
    if (x1 <= x0 || y1 <= y0) return 0;
    if (!pixelsFor(texture)) return 0;
    textures_[texture.id].lastMade = frame_;
    const int width = x1 - x0, height = y1 - y0;

    // A copy of this size not drawn yet on this frame, or a new one; those not drawn on this frame or the
    // last go with the fans' at the frame's end.
    BandCopy* slot = nullptr;
    for (BandCopy& copy : bandCopies_)
        if (copy.lastUsed != frame_ && copy.width == width && copy.height == height) {
            slot = &copy;
            break;
        }
    if (!slot) {
        SDL_Texture* made = SDL_CreateTexture(renderer_, kCopyFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!made) return -1;
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        slot = &bandCopies_.emplace_back(BandCopy{made, width, height, 0});
    }
    slot->lastUsed = frame_;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot->texture, nullptr, &pixels, &pitch) != 0) return -1;
    for (int y = 0; y < height; ++y)
        std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y, 0,
                    static_cast<std::size_t>(width) * 4);
    for (std::size_t i = 0; i + 2 < pieces_.size(); i += 3)
        paintBandTriangle(texture, &pieces_[i], static_cast<float>(x0), static_cast<float>(y0), width, height,
                          static_cast<Uint8*>(pixels), pitch);
    SDL_UnlockTexture(slot->texture);
    const SDL_Rect to{x0, y0, width, height};
    return SDL_RenderCopy(renderer_, slot->texture, nullptr, &to);
}

// One triangle into the copy whose corner is (fx, fy): the pixels whose centres it covers, each the texel
// under its centre (nearest, as SDL's triangles sample) times the colour there, both interpolated across
// the triangle as SDL does, flat on the screen. Row by row, over the span the three edges leave, with
// every attribute stepped along it.
void SdlRenderer::paintBandTriangle(const Texture& texture, const SDL_Vertex* corners, float fx, float fy, int width,
                                    int height, Uint8* pixels, int pitch) {
    SDL_FPoint p[3];
    for (int k = 0; k < 3; ++k) p[k] = {corners[k].position.x - fx, corners[k].position.y - fy};
    float area = edge(p[0], p[1], p[2].x, p[2].y);
    if (!(std::abs(area) > 1e-6f)) return;
    // Wound so that inside is positive.
    int order[3] = {0, 1, 2};
    if (area < 0.0f) {
        std::swap(order[1], order[2]);
        area = -area;
    }
    const SDL_FPoint& a = p[order[0]];
    const SDL_FPoint& b = p[order[1]];
    const SDL_FPoint& c = p[order[2]];
    const SDL_Vertex* v[3] = {&corners[order[0]], &corners[order[1]], &corners[order[2]]};
    const bool take[3] = {takesEdge(b, c), takesEdge(c, a), takesEdge(a, b)};
    const SDL_FPoint* from[3] = {&b, &c, &a};
    const SDL_FPoint* to[3] = {&c, &a, &b};
    const auto inside = [&](float px, float py) {
        for (int k = 0; k < 3; ++k) {
            const float w = edge(*from[k], *to[k], px, py);
            if (w < 0.0f || (w == 0.0f && !take[k])) return false;
        }
        return true;
    };

    // Each attribute as q0 + qx · x + qy · y, from the corners' weights (the edge functions over the area).
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    float corner[6][3];
    for (int k = 0; k < 3; ++k) {
        corner[0][k] = v[k]->tex_coord.x * tw;
        corner[1][k] = v[k]->tex_coord.y * th;
        corner[2][k] = v[k]->color.r;
        corner[3][k] = v[k]->color.g;
        corner[4][k] = v[k]->color.b;
        corner[5][k] = v[k]->color.a;
    }
    float q0[6], qx[6], qy[6];
    for (int n = 0; n < 6; ++n) {
        q0[n] = qx[n] = qy[n] = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // The weight of corner k is the edge function opposite it over the area: w = e0 + ex·x + ey·y.
            const SDL_FPoint& e = *from[k];
            const SDL_FPoint& f = *to[k];
            const float ex = -(f.y - e.y) / area, ey = (f.x - e.x) / area;
            const float e0 = -(ex * e.x + ey * e.y);
            q0[n] += corner[n][k] * e0;
            qx[n] += corner[n][k] * ex;
            qy[n] += corner[n][k] * ey;
        }
    }

    const int rowFrom = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int rowTo = std::min(height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    const std::uint8_t* texels = texture.rgba.data();
    constexpr float kByte = 1.0f / 255.0f;
    for (int y = rowFrom; y < rowTo; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Where the row of centres lies inside every edge: each edge bounds it on one side.
        float lo = left, hi = right;
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint& e = *from[k];
            const SDL_FPoint& f = *to[k];
            if (e.y == f.y) continue;
            const float x = e.x + (py - e.y) * (f.x - e.x) / (f.y - e.y);
            // Inside is to the left of the edge going from e to f (y down): x above the crossing when the
            // edge runs up the screen.
            if (f.y < e.y)
                lo = std::max(lo, x);
            else
                hi = std::min(hi, x);
        }
        int x0 = std::max(0, static_cast<int>(std::floor(lo - 0.5f)));
        int x1 = std::min(width, static_cast<int>(std::ceil(hi - 0.5f)) + 1);
        // The crossings are rounded; the ends are settled by the edges themselves.
        while (x0 < x1 && !inside(static_cast<float>(x0) + 0.5f, py)) ++x0;
        while (x1 > x0 && !inside(static_cast<float>(x1 - 1) + 0.5f, py)) --x1;
        if (x0 >= x1) continue;
        auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(pitch) * y);
        const float px = static_cast<float>(x0) + 0.5f;
        float q[6];
        for (int n = 0; n < 6; ++n) q[n] = q0[n] + qx[n] * px + qy[n] * py;
        for (int x = x0; x < x1; ++x) {
            // Truncating and then clamping gives what the floor would: the two differ below zero only.
            const int tx = std::clamp(static_cast<int>(q[0]), 0, texture.width - 1);
            const int ty = std::clamp(static_cast<int>(q[1]), 0, texture.height - 1);
            const std::uint8_t* t = texels + (static_cast<std::size_t>(ty) * texture.width + tx) * 4;
            // The colour is within 0 … 255 at the corners and so between them: no clamp.
            const auto tint = [&](int k) {
                return static_cast<Uint8>(static_cast<float>(t[k]) * q[2 + k] * kByte + 0.5f);
            };
            row[x] = over(packArgb(tint(0), tint(1), tint(2), tint(3)), row[x]);
            for (int n = 0; n < 6; ++n) q[n] += qx[n];
        }
    }
}

} // namespace kd
