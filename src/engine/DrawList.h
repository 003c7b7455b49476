#pragma once

#include "core/Types.h"
#include "engine/Backend.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kd {

// One frame's draws, in the order they are made, handed to the renderer in one go at the end. Most of a
// frame is the same as the last one (the pitch, the surround, panels that stand still), so the opening
// draws that have not changed are kept by the renderer as a backdrop and copied in, rather than drawn
// again, for as long as the frame keeps opening with exactly those draws: the same textures at the same
// versions, the same vertices to the bit. Anything that changes ends the kept part at once, so the
// picture is never stale; what stays unchanged for kSettleFrames frames joins it.
class DrawList {
public:
    // Frames a longer unchanged opening must last before the backdrop is made again to hold it, so that
    // something changing every few frames does not have the backdrop remade each time.
    static constexpr int kSettleFrames = 30;

    // Starts a frame's list, cleared to `clear`.
    void begin(const Color& clear);
    // Triangles with one texture (null for none); consecutive ones with the same texture go in one call.
    void add(const Texture* texture, std::span<const ScreenVertex> vertices, std::span<const int> indices);
    // Draws the list between the renderer's beginFrame and endFrame, from the backdrop where it can.
    void draw(Renderer& renderer);
    // Forgets the backdrop (a new renderer knows nothing of the old one's).
    void reset();

    // Draws of the last frame that came from the backdrop, and how many times it has been made, for tests.
    std::size_t lastKeptRuns() const { return lastKept_; }
    std::size_t backdropsMade() const { return made_; }

private:
    // Consecutive triangles with one texture, as one drawTriangles call. Textures are told apart by id and
    // version, which change whenever their pixels do; the pointer is only for drawing this frame.
    struct Run {
        const Texture* texture = nullptr;
        bool comparable = true;
        std::uint64_t textureId = 0;
        std::uint64_t textureVersion = 0;
        bool smooth = false;
        std::size_t vertexBegin = 0, vertexCount = 0;
        std::size_t indexBegin = 0, indexCount = 0; // indices count from the run's first vertex
    };
    struct Frame {
        Color clear{0.0f};
        std::vector<Run> runs;
        std::vector<ScreenVertex> vertices;
        std::vector<int> indices;
        void clearAll();
        // The first `count` runs of `from`, copied.
        void assignOpening(const Frame& from, std::size_t count);
    };

    // How many runs `a` and `b` open with alike (at most `limit`).
    static std::size_t sameOpening(const Frame& a, const Frame& b, std::size_t limit);
    static bool sameRun(const Frame& a, const Run& ra, const Frame& b, const Run& rb);
    void drawRuns(Renderer& renderer, std::size_t first, std::size_t end) const;
    // Draws the first `count` runs into a new backdrop; false when the renderer keeps none.
    bool makeBackdrop(Renderer& renderer, std::size_t count);
    bool extendBackdrop(Renderer& renderer, std::size_t from, std::size_t to);

    Frame current_, previous_;
    std::vector<const Texture*> firstDraws_; // a new screen's first frame's textures, for the renderer
    Frame backdrop_;                         // the opening runs the renderer's backdrop holds
    std::uint64_t backdropKey_ = 0;          // the renderer's key of it, 0 for none
    int settled_ = 0;                        // frames a longer opening than the backdrop's has stayed the same
    std::size_t settledRuns_ = 0;            // the shortest such opening over those frames
    std::size_t lastKept_ = 0;
    std::size_t made_ = 0;
};

} // namespace kd
