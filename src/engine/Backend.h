#pragma once

#include "core/Types.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Render.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kd {

// Reference layout every screen is designed in; backends scale it to the window (letterboxed 16:9).
inline constexpr int kReferenceWidth = 1280;
inline constexpr int kReferenceHeight = 720;
// Seconds a frame in a window may wait for art still being painted before it goes on without it.
inline constexpr double kWindowArtWaitSeconds = 0.004;

// One corner of a screen-space triangle: reference pixels with the origin bottom-left.
struct ScreenVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// Draws the frame the engine has projected. The same implementation serves the window and the
// off-screen surface, so headless screenshots show exactly what a player sees.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color& clear) = 0;
    // Triangles (three indices each) with one texture, or untextured when `texture` is null.
    virtual void drawTriangles(const Texture* texture, std::span<const ScreenVertex> vertices,
                               std::span<const int> indices) = 0;
    // Rasterises one line of text in white, `pixelHeight` reference pixels tall, at the output's real
    // resolution; the texture's size divided by pixelScale() is its size in reference pixels.
    virtual TexturePtr renderText(const std::string& text, int pixelHeight, bool bold) = 0;
    // Output pixels per reference pixel.
    virtual float pixelScale() const = 0;
    virtual void endFrame() = 0;
    // Writes the last finished frame as PNG or BMP (by the file's extension).
    virtual bool saveScreenshot(const std::string& path) = 0;

    // A backdrop is the opening part of a frame, kept so that frames opening with the same draws start
    // from a copy of it. The renderer keeps one at most; a renderer that keeps none says false below.
    // beginBackdrop, just after beginFrame: the draws until endBackdrop go into a new backdrop, cleared
    // as the frame was. endBackdrop keeps it under a key of its own (never 0; 0 when it failed) and lays
    // it on the frame. drawBackdrop, just after beginFrame: lays the backdrop of `key` on the frame; false
    // when it is gone (replaced, the output resized, the device lost it) or lacks art that was not ready
    // when it was made, and nothing was drawn. extendBackdrop, just after beginFrame: the draws until
    // endBackdrop go on top of what the backdrop of `key` holds, which then holds them too under the key
    // endBackdrop gives; false when drawBackdrop would be, and nothing was begun.
    virtual bool beginBackdrop() { return false; }
    virtual std::uint64_t endBackdrop() { return 0; }
    virtual bool drawBackdrop(std::uint64_t /*key*/) { return false; }
    virtual bool extendBackdrop(std::uint64_t /*key*/) { return false; }

    // Another screen has been built and shows from the next frame: what the renderer keeps for the
    // screen before may go before the new one's first frame adds its own.
    virtual void screenOpened() {}
    // Whether the frame begun is the new screen's first and the renderer is to be told, before anything
    // is drawn, which textures it draws (firstDraws).
    virtual bool wantsFirstDraws() const { return false; }
    // Those textures, each at least once: what the renderer keeps of any other, the screen before's
    // pictures, may go before this frame makes the new screen's.
    virtual void firstDraws(std::span<const Texture* const> /*textures*/) {}
};

// A platform layer under the engine: device events, frame timing, drawing and sound.
class Backend {
public:
    virtual ~Backend() = default;
    // Device events since the last call, positions already in reference pixels.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Unscaled seconds this frame takes: the wall clock in a window, a fixed step headless. Called once
    // per frame; a windowed backend also waits here to keep the target frame rate.
    virtual float frameSeconds(int targetFrameRate) = 0;
    // Null when the backend does not draw (a benchmark without rendering).
    virtual Renderer* renderer() = 0;
    virtual AudioDevice& audio() = 0;
    virtual bool headless() const = 0;
    // Hands a web address to the system's browser, never through a shell, without waiting for it; false
    // when nothing could be started. The caller has checked the address.
    virtual bool openUrl(const std::string& url) = 0;
};

} // namespace kd
