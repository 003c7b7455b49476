// Fans of the software path of SdlRenderer: a run of triangles round one centre that makes a convex shape
// of one colour with the texture laid on it flat (a disc's cap, a goal post's top) is painted into a copy
// of its own, span by span, and the copy blended on; SDL's triangle rasteriser would interpolate every
// pixel of every one of its triangles.

#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace kd {

namespace {

bool same(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool samePoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y;
}

float cross(const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

// Whether the triangles from `indices` on are a fan worth a copy: at least `least` triangles, each sharing
// its first corner with the others and its second with the last one's third, all of one colour, the whole
// convex and turning one way, and texture coordinates that follow the position by one affine map (a flat
// picture, unturned in depth). Fills `fan` with the outline, and the map from output position to texture
// coordinates; returns the triangles it takes, 0 when it is no such fan.
int SdlRenderer::asFan(const Texture* texture, std::span<const int> indices, Fan& fan, int least) {
    if (indices.size() < 3 * static_cast<std::size_t>(least)) return 0;
    const SDL_Vertex& centre = scratch_[indices[0]];
    // The cheap test first: a run of anything else fails it at its second triangle.
    if (!same(scratch_[indices[3]], centre) || !same(scratch_[indices[4]], scratch_[indices[2]])) return 0;
    int count = 1;
    while (3 * static_cast<std::size_t>(count + 1) <= indices.size() && same(scratch_[indices[3 * count]], centre) &&
           same(scratch_[indices[3 * count + 1]], scratch_[indices[3 * count - 1]]))
        ++count;
    if (count < least) return 0;

    fan.outline.clear();
    const SDL_Vertex& firstRim = scratch_[indices[1]];
    const SDL_Vertex& lastRim = scratch_[indices[3 * count - 1]];
    const bool closed = samePoint(firstRim, lastRim);
    if (!closed) fan.outline.push_back(centre);
    for (int t = 0; t < count; ++t) fan.outline.push_back(scratch_[indices[3 * t + 1]]);
    if (!closed) fan.outline.push_back(lastRim);

    const std::size_t n = fan.outline.size();
    float turn = 0.0f;
    float minX = centre.position.x, maxX = minX, minY = centre.position.y, maxY = minY;
    for (std::size_t k = 0; k < n; ++k) {
        const SDL_Vertex& v = fan.outline[k];
        if (std::memcmp(&v.color, &centre.color, sizeof(SDL_Color)) != 0) return 0;
        const float c = cross(v.position, fan.outline[(k + 1) % n].position, fan.outline[(k + 2) % n].position);
        if (!std::isfinite(c)) return 0;
        if (c != 0.0f) {
            if (turn != 0.0f && (c > 0.0f) != (turn > 0.0f)) return 0;
            turn = c;
        }
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (turn == 0.0f) return 0;
    // A large shape is cheaper as triangles, cut to the box, than as a copy of its whole size.
    const float pixels = (maxX - minX) * (maxY - minY);
    if (pixels > kMostFanPixels || (count < kLeastFanTriangles && !(pixels >= kLeastTurnedQuadPixels))) return 0;
    fan.color = centre.color;
    fan.bounds = {minX, minY, maxX, maxY};
    if (!texture) return count;

    // u = u0 + ux·x + uy·y (and v likewise) through the first triangle; every corner must agree.
    const SDL_Vertex& a = centre;
    const SDL_Vertex& b = scratch_[indices[1]];
    const SDL_Vertex& c = scratch_[indices[2]];
    const float bx = b.position.x - a.position.x, by = b.position.y - a.position.y;
    const float cx = c.position.x - a.position.x, cy = c.position.y - a.position.y;
    const float det = bx * cy - by * cx;
    if (std::abs(det) < 1e-3f) return 0;
    const auto solve = [&](float fa, float fb, float fc, Vec3& out) {
        const float db = fb - fa, dc = fc - fa;
        out.y = (db * cy - dc * by) / det;
        out.z = (dc * bx - db * cx) / det;
        out.x = fa - out.y * a.position.x - out.z * a.position.y;
    };
    solve(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, fan.u);
    solve(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, fan.v);
    // Within a hundredth of a texel at every corner.
    const float slackU = 0.01f / static_cast<float>(texture->width);
    const float slackV = 0.01f / static_cast<float>(texture->height);
    for (const SDL_Vertex& v : fan.outline) {
        const float u = fan.u.x + fan.u.y * v.position.x + fan.u.z * v.position.y;
        const float w = fan.v.x + fan.v.y * v.position.x + fan.v.z * v.position.y;
        if (!(std::abs(u - v.tex_coord.x) <= slackU) || !(std::abs(w - v.tex_coord.y) <= slackV)) return 0;
    }
    return count;
}

// The copy holds the pixels whose centres the outline covers, each the texel under its centre (nearest,
// as SDL's triangles sample) times the colour, on clear. A copy drawn again at the same place within a
// pixel, with the same texture and colour, is the same copy: a piece at rest costs a plain blended blit.
// Copies not drawn on this frame or the last go at the frame's end.
int SdlRenderer::drawFan(const Texture* texture, const Fan& fan) {
    const SDL_Rect box{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY), box_.width, box_.height};
    const int x0 = std::max(static_cast<int>(std::floor(fan.bounds[0])), box.x);
    const int y0 = std::max(static_cast<int>(std::floor(fan.bounds[1])), box.y);
    const int x1 = std::min(static_cast<int>(std::ceil(fan.bounds[2])), box.x + box.w);
    const int y1 = std::min(static_cast<int>(std::ceil(fan.bounds[3])), box.y + box.h);
    if (x1 <= x0 || y1 <= y0) return 0;
    const int width = x1 - x0, height = y1 - y0;

    // What the pixels depend on, all taken relative to the copy's corner.
    FanShape& wanted = fanWanted_;
    wanted.textureId = texture ? texture->id : 0;
    wanted.version = texture ? texture->version : 0;
    wanted.width = width;
    wanted.height = height;
    wanted.color = fan.color;
    const auto fx = static_cast<float>(x0), fy = static_cast<float>(y0);
    wanted.outline.clear();
    for (const SDL_Vertex& v : fan.outline) wanted.outline.push_back({v.position.x - fx, v.position.y - fy});
    wanted.u = {fan.u.x + fan.u.y * fx + fan.u.z * fy, fan.u.y, fan.u.z};
    wanted.v = {fan.v.x + fan.v.y * fx + fan.v.z * fy, fan.v.y, fan.v.z};

    FanCopy* slot = nullptr;
    FanCopy* spare = nullptr;
    for (FanCopy& copy : fanCopies_) {
        if (copy.lastUsed == frame_) continue;
        if (copy.shape == wanted) {
            slot = &copy;
            break;
        }
        // Another copy of this size not drawn yet this frame is made over, the one last remade first: that
        // of a moving piece, rather than one at rest that is still to be drawn.
        if (copy.shape.width == width && copy.shape.height == height && (!spare || copy.madeOn > spare->madeOn))
            spare = &copy;
    }
    if (!slot) {
        // A lent texture is painted again for a new copy; one not ready in time shows in a later frame.
        if (texture && !pixelsFor(*texture)) return 0;
        if (!spare) {
            SDL_Texture* made = SDL_CreateTexture(renderer_, kCopyFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!made) return -1;
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
            spare = &fanCopies_.emplace_back();
            spare->texture = made;
        }
        slot = spare;
        slot->shape = wanted;
        slot->madeOn = frame_;
        if (texture) textures_[texture->id].lastMade = frame_;
        if (!paintFan(texture, *slot)) {
            slot->shape.textureId = ~std::uint64_t{0}; // matches nothing until made again
            return -1;
        }
    }
    slot->lastUsed = frame_;
    const SDL_Rect to{x0, y0, width, height};
    return SDL_RenderCopy(renderer_, slot->texture, nullptr, &to);
}

bool SdlRenderer::paintFan(const Texture* texture, const FanCopy& slot) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, nullptr, &pixels, &pitch) != 0) return false;
    const FanShape& copy = slot.shape;
    const SDL_Color c = copy.color;
    std::array<std::array<Uint8, 256>, 4> times{};
    const Uint8 mod[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 256; ++v) times[k][v] = static_cast<Uint8>(v * mod[k] / 255);
    const int texW = texture ? texture->width : 0, texH = texture ? texture->height : 0;
    const auto fw = static_cast<float>(texW), fh = static_cast<float>(texH);
    const bool white = (c.r & c.g & c.b & c.a) == 255;
    const std::size_t n = copy.outline.size();
    for (int y = 0; y < copy.height; ++y) {
        Uint8* row = static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y;
        std::memset(row, 0, static_cast<std::size_t>(copy.width) * 4);
        // Where the row of pixel centres crosses the outline; convex, so one span.
        const float py = static_cast<float>(y) + 0.5f;
        float left = INFINITY, right = -INFINITY;
        for (std::size_t k = 0, prev = n - 1; k < n; prev = k++) {
            const SDL_FPoint& p = copy.outline[prev];
            const SDL_FPoint& q = copy.outline[k];
            if ((p.y <= py) == (q.y <= py)) continue;
            const float x = p.x + (py - p.y) * (q.x - p.x) / (q.y - p.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (!(left < right)) continue;
        const int from = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int to = std::min(copy.width, static_cast<int>(std::ceil(right - 0.5f)));
        if (from >= to) continue;
        if (!texture) {
            const Uint32 packed = packArgb(c.r, c.g, c.b, c.a);
            for (int x = from; x < to; ++x) std::memcpy(row + 4 * x, &packed, 4);
            continue;
        }
        // Texel coordinates in 16.16 fixed point, stepped along the span; a texel is clamped to the texture
        // as the triangles' sampling clamps it.
        const float px = static_cast<float>(from) + 0.5f;
        const auto fixed = [](float t) { return static_cast<std::int64_t>(std::floor(t * 65536.0f)); };
        std::int64_t tu = fixed((copy.u.x + copy.u.y * px + copy.u.z * py) * fw);
        std::int64_t tv = fixed((copy.v.x + copy.v.y * px + copy.v.z * py) * fh);
        const std::int64_t du = fixed(copy.u.y * fw), dv = fixed(copy.v.y * fh);
        const std::uint8_t* texels = texture->rgba.data();
        // The coordinates move in a straight line, so a span whose two ends lie on the texture lies on it
        // throughout: most spans need no clamp, and an untinted one no table either.
        const std::int64_t lastU = tu + du * (to - 1 - from), lastV = tv + dv * (to - 1 - from);
        const auto within = [](std::int64_t t, int size) { return t >= 0 && (t >> 16) < size; };
        const bool onTexture = within(tu, texW) && within(lastU, texW) && within(tv, texH) && within(lastV, texH);
        if (onTexture && white) {
            for (int x = from; x < to; ++x, tu += du, tv += dv) {
                const std::uint8_t* texel = texels + ((tv >> 16) * texW + (tu >> 16)) * 4;
                const Uint32 packed = packArgb(texel[0], texel[1], texel[2], texel[3]);
                std::memcpy(row + 4 * x, &packed, 4);
            }
            continue;
        }
        if (onTexture) {
            for (int x = from; x < to; ++x, tu += du, tv += dv) {
                const std::uint8_t* texel = texels + ((tv >> 16) * texW + (tu >> 16)) * 4;
                const Uint32 packed =
                    packArgb(times[0][texel[0]], times[1][texel[1]], times[2][texel[2]], times[3][texel[3]]);
                std::memcpy(row + 4 * x, &packed, 4);
            }
            continue;
        }
        for (int x = from; x < to; ++x, tu += du, tv += dv) {
            const std::int64_t tx = std::clamp<std::int64_t>(tu >> 16, 0, texW - 1);
            const std::int64_t ty = std::clamp<std::int64_t>(tv >> 16, 0, texH - 1);
            const std::uint8_t* texel = texels + (ty * texW + tx) * 4;
            const Uint32 packed =
                packArgb(times[0][texel[0]], times[1][texel[1]], times[2][texel[2]], times[3][texel[3]]);
            std::memcpy(row + 4 * x, &packed, 4);
        }
    }
    SDL_UnlockTexture(slot.texture);
    return true;
}

bool SdlRenderer::FanShape::operator==(const FanShape& other) const {
    const auto samePoints = [](const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; };
    return textureId == other.textureId && version == other.version && width == other.width && height == other.height &&
           std::memcmp(&color, &other.color, sizeof color) == 0 && u == other.u && v == other.v &&
           std::equal(outline.begin(), outline.end(), other.outline.begin(), other.outline.end(), samePoints);
}

} // namespace kd
