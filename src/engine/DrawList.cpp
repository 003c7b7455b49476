#include "engine/DrawList.h"

#include <algorithm>
#include <cstring>

namespace kd {

void DrawList::Frame::clearAll() {
    runs.clear();
    vertices.clear();
    indices.clear();
}

void DrawList::Frame::assignOpening(const Frame& from, std::size_t count) {
    clear = from.clear;
    runs.assign(from.runs.begin(), from.runs.begin() + static_cast<std::ptrdiff_t>(count));
    const Run* last = count > 0 ? &from.runs[count - 1] : nullptr;
    const std::size_t vertexEnd = last ? last->vertexBegin + last->vertexCount : 0;
    const std::size_t indexEnd = last ? last->indexBegin + last->indexCount : 0;
    vertices.assign(from.vertices.begin(), from.vertices.begin() + static_cast<std::ptrdiff_t>(vertexEnd));
    indices.assign(from.indices.begin(), from.indices.begin() + static_cast<std::ptrdiff_t>(indexEnd));
    // Only ids and versions are compared later; the pointers would dangle once the frame is over.
    for (Run& run : runs) run.texture = nullptr;
}

void DrawList::begin(const Color& clear) {
    current_.clearAll();
    current_.clear = clear;
}

void DrawList::reset() {
    backdropKey_ = 0;
    backdrop_.clearAll();
    previous_.clearAll();
    settled_ = 0;
}

void DrawList::add(const Texture* texture, std::span<const ScreenVertex> vertices, std::span<const int> indices) {
    if (indices.empty()) return;
    if (current_.runs.empty() || current_.runs.back().texture != texture) {
        Run& run = current_.runs.emplace_back();
        run.texture = texture;
        // A texture without an id cannot be told from another, so its run never matches a kept one; nor
        // can art still being painted, which a frame may leave out and which shows once painted under the
        // same id and version.
        // A texture lent to the renderer's copies draws as it did (drawn at a new size, it is painted again,
        // and a backdrop the renderer made without it is not laid again).
        run.comparable = !texture || (texture->id != 0 && (texture->painted() || texture->lent()));
        run.textureId = texture ? texture->id : 0;
        run.textureVersion = texture ? texture->version : 0;
        run.smooth = texture && texture->smooth;
        run.vertexBegin = current_.vertices.size();
        run.indexBegin = current_.indices.size();
    }
    Run& run = current_.runs.back();
    const int base = static_cast<int>(run.vertexCount);
    current_.vertices.insert(current_.vertices.end(), vertices.begin(), vertices.end());
    for (int index : indices) current_.indices.push_back(base + index);
    run.vertexCount += vertices.size();
    run.indexCount += indices.size();
}

bool DrawList::sameRun(const Frame& a, const Run& ra, const Frame& b, const Run& rb) {
    if (!ra.comparable || !rb.comparable || ra.textureId != rb.textureId || ra.textureVersion != rb.textureVersion ||
        ra.smooth != rb.smooth || ra.vertexCount != rb.vertexCount || ra.indexCount != rb.indexCount)
        return false;
    // Bit for bit: a vertex that moved by the least amount may cover another pixel.
    return std::memcmp(a.vertices.data() + ra.vertexBegin, b.vertices.data() + rb.vertexBegin,
                       ra.vertexCount * sizeof(ScreenVertex)) == 0 &&
           std::memcmp(a.indices.data() + ra.indexBegin, b.indices.data() + rb.indexBegin,
                       ra.indexCount * sizeof(int)) == 0;
}

std::size_t DrawList::sameOpening(const Frame& a, const Frame& b, std::size_t limit) {
    if (std::memcmp(&a.clear, &b.clear, sizeof(Color)) != 0) return 0;
    const std::size_t n = std::min({a.runs.size(), b.runs.size(), limit});
    std::size_t k = 0;
    while (k < n && sameRun(a, a.runs[k], b, b.runs[k])) ++k;
    return k;
}

void DrawList::drawRuns(Renderer& renderer, std::size_t first, std::size_t end) const {
    for (std::size_t k = first; k < end; ++k) {
        const Run& run = current_.runs[k];
        renderer.drawTriangles(run.texture, std::span(current_.vertices).subspan(run.vertexBegin, run.vertexCount),
                               std::span(current_.indices).subspan(run.indexBegin, run.indexCount));
    }
}

bool DrawList::makeBackdrop(Renderer& renderer, std::size_t count) {
    if (!renderer.beginBackdrop()) return false;
    drawRuns(renderer, 0, count);
    backdropKey_ = renderer.endBackdrop();
    if (backdropKey_ == 0) return false;
    backdrop_.assignOpening(current_, count);
    ++made_;
    return true;
}

// Draws runs `from` to `to` on top of the backdrop, which holds the runs before them.
bool DrawList::extendBackdrop(Renderer& renderer, std::size_t from, std::size_t to) {
    if (!renderer.extendBackdrop(backdropKey_)) return false;
    drawRuns(renderer, from, to);
    backdropKey_ = renderer.endBackdrop();
    if (backdropKey_ == 0) {
        backdrop_.clearAll();
        return false;
    }
    backdrop_.assignOpening(current_, to);
    ++made_;
    return true;
}

// Per frame:
//   in:    this frame's runs; the last frame's; the runs the backdrop was made of
//   keeps: the last frame's runs, the backdrop's, how long a longer opening has stood unchanged
//   does:  draws the backdrop when this frame opens with its runs, and the rest on top; once a longer
//          opening has settled, draws what it adds into the backdrop; otherwise makes a new backdrop of
//          what opens this frame as the last one did; and draws the rest on top.
void DrawList::draw(Renderer& renderer) {
    if (renderer.wantsFirstDraws()) {
        firstDraws_.clear();
        for (const Run& run : current_.runs)
            if (run.texture) firstDraws_.push_back(run.texture);
        renderer.firstDraws(firstDraws_);
    }
    const std::size_t total = current_.runs.size();
    const std::size_t kept = backdrop_.runs.size();
    const bool valid = backdropKey_ != 0 && kept > 0 && sameOpening(current_, backdrop_, kept) == kept;
    const std::size_t still = sameOpening(current_, previous_, total);
    if (valid && still > kept) {
        settledRuns_ = settled_ == 0 ? still : std::min(settledRuns_, still);
        ++settled_;
    } else {
        settled_ = 0;
    }

    lastKept_ = 0;
    if (valid && settled_ < kSettleFrames && renderer.drawBackdrop(backdropKey_)) {
        lastKept_ = kept;
    } else if (valid && settled_ >= kSettleFrames && extendBackdrop(renderer, kept, settledRuns_)) {
        settled_ = 0;
        lastKept_ = settledRuns_;
    } else {
        // A settled longer opening, or the kept one when the renderer lost it, or what stood still since
        // the last frame.
        const std::size_t opening = !valid ? still : settled_ >= kSettleFrames ? settledRuns_ : kept;
        settled_ = 0;
        backdropKey_ = 0;
        backdrop_.clearAll();
        if (opening > 0 && makeBackdrop(renderer, opening)) lastKept_ = opening;
    }
    drawRuns(renderer, lastKept_, total);
    std::swap(previous_, current_);
}

} // namespace kd
