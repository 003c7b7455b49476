#pragma once

#include "core/Types.h"
#include "engine/Component.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kd {

// RGBA8 pixels, row 0 at the top. Textures are made by the game's own art code. One that stands for its
// maker (deferred) has only its name and id until its pixels are first needed: then the maker runs, on the
// thread that needs them or on a thread the texture was handed to, and its picture becomes this one's.
struct Texture : std::enable_shared_from_this<Texture> {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes; a deferred texture's once painted()
    bool smooth = true;             // linear filtering; false for crisp pixel art
    std::uint64_t id = 0;           // unique per texture, for the backend's cache
    std::uint64_t version = 1;      // bump after editing pixels so the backend uploads again

    using Maker = std::function<std::shared_ptr<Texture>()>;
    // Takes a job that paints a texture to run on another thread soon; false when it cannot.
    using Handoff = std::function<bool(std::function<void()>)>;
    // Told that a renderer let go of its copies of the lent texture, which stands for its maker again (see
    // giveBack): whoever holds the texture may have it painted ahead. Called on the renderer's thread.
    using Handback = std::function<void()>;

    static std::shared_ptr<Texture> make(std::string name, int width, int height, Color fill = colors::kClear);
    // A texture that stands for `make` until its pixels are needed. `handoff`, when given, is where
    // readyBy() sends the painting instead of doing it on the drawing thread.
    static std::shared_ptr<Texture> deferred(std::string name, Maker make, Handoff handoff = {},
                                             Handback handback = {});

    // Whether the pixels are there (always, but for a deferred texture not painted yet).
    bool painted() const;
    // Paints a deferred texture now, here, unless it is painted; waits for another thread painting it.
    void paint() const;
    // For drawing: true once painted. A texture not painted yet is handed off (or, with no handoff or
    // `until` at its maximum, painted here), and waited for until `until` at most.
    bool readyBy(std::chrono::steady_clock::time_point until) const;
    // Whether readyBy() has found it painted since the last call; for an asset library that lets go of
    // what is no longer shown.
    bool takeDrawn() const;
    // Lets a deferred texture go back to standing for its maker, its pixels freed; they are painted again
    // when next needed. False for a texture without a maker or not painted.
    bool dropPixels();
    // For a renderer that holds its own copies of the pixels: lets them go here as dropPixels() does, but
    // the texture still counts as shown (lent()) until it is painted again, dropped or given back, and a
    // renderer draws it from its copies without painting it. Only for textures that nothing but renderers
    // read. False for a texture without a maker or not painted.
    bool lendPixels() const;
    // Whether lendPixels() let the pixels go and they are neither painted again nor given back.
    bool lent() const;
    // For a renderer whose copy holds the lent texels as they were: gives them back, and the texture is
    // painted again without its maker. False (and `pixels` not taken) unless it is lent, not being painted,
    // and `pixels` is of its size.
    bool returnPixels(std::vector<std::uint8_t>& pixels) const;
    // What follows when a renderer lets go of its copies of a lent texture (giveBack), which then stands for
    // its maker again: it is
    enum class Then {
        PaintNow,   // handed off to be painted as readyBy() would (without a handoff, painted when next needed)
        TellHolder, // painted when next needed, unless its handback has it painted ahead
        Nothing,    // painted when next needed (a renderer that goes)
    };
    void giveBack(Then then) const;
    // For a renderer drawing a lent texture from its copies: counts as readyBy() finding it painted.
    void noteDrawn() const;

    void setPixel(int x, int y, const Color& c);
    Color pixel(int x, int y) const;
    void changed() { ++version; }

private:
    struct Deferral;
    std::shared_ptr<Deferral> deferral_;
};
using TexturePtr = std::shared_ptr<Texture>;

// A named picture for the UI: a texture and the part of it to show (u0, v0, u1, v1; v down).
struct Sprite {
    std::string name;
    TexturePtr texture;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv; // v down, as in textures
};

// Triangles in object space. The built-in shapes are unit sized, centred on the origin, and face the
// camera (−z) so that a flat piece lies on the pitch plane.
struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Flat cylinder: radius 0.5, thickness 1 along z; the texture covers the camera-facing cap.
    static std::shared_ptr<const Mesh> disc(int segments = 48);
    // Radius 0.5; the texture wraps around z.
    static std::shared_ptr<const Mesh> sphere(int rings = 14, int segments = 24);
    // 1 × 1 in the x–y plane.
    static std::shared_ptr<const Mesh> quad();
    // Flat annulus of outer radius 0.5 and inner radius `inner`.
    static std::shared_ptr<const Mesh> ring(float inner = 0.4f, int segments = 48);
    // Flat arrow from the origin to (1, 0, 0), 1 wide at the head and `shaftWidth` wide behind it.
    static std::shared_ptr<const Mesh> arrow(float shaftWidth = 0.4f, float headLength = 0.35f);
};
using MeshPtr = std::shared_ptr<const Mesh>;

struct Material {
    Color color = colors::kWhite;
    TexturePtr mainTexture;
    bool lit = true; // shaded by the scene's light; unlit for markings, rings and overlays
};

// Draws a mesh at the object's transform. Disable it (setEnabled(false)) to hide the mesh.
// Lower layers draw first; within a layer, farther triangles draw first.
class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    Material material;
    int layer = 0;
    // Drawn at the scale of its centre's depth, as if seen straight on wherever it stands: a ball stays
    // round at the edges of a wide view, where true perspective would stretch it into an egg. For small
    // round pieces; its place on the screen is still its centre's.
    bool keepsShape = false;
};

// A fading ribbon behind a moving object, in the plane facing the camera.
class TrailRenderer : public Component {
public:
    float time = 0.4f;       // seconds a point lives
    float startWidth = 0.3f; // world units at the head
    float endWidth = 0.0f;
    Color startColor = colors::kWhite;
    Color endColor = colors::kClear;
    bool emitting = true;
    int layer = 0;

    struct Point {
        Vec3 position;
        double time;
    };
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }

    void lateUpdate() override;
    void onDisable() override { clear(); }

private:
    std::deque<Point> points_;
};

// Text standing in the 3-D scene, facing the camera.
class TextMesh : public Component {
public:
    enum class Anchor { Center, Left, Right };
    std::string text;
    float characterSize = 1.0f; // world height of one line
    Color color = colors::kWhite;
    Anchor anchor = Anchor::Center;
    bool bold = true;
    int layer = 0;
};

} // namespace kd
