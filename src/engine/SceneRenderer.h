#pragma once

#include "core/Types.h"
#include "engine/Backend.h"
#include "engine/DrawList.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace kd {

class Camera;
class Engine;
class GameObject;
class Image;
class Text;

// Turns the active objects into screen triangles: the 3-D scene through the main camera (meshes, trails,
// 3-D text; lit, sorted by layer then back to front), then the UI canvases in hierarchy order.
class SceneRenderer {
public:
    explicit SceneRenderer(Engine& engine) : engine_(engine) {}
    void render(Renderer& renderer);

    // Triangles drawn by the last render, for tests.
    std::size_t lastTriangleCount() const { return lastTriangles_; }
    const DrawList& drawList() const { return drawList_; }

private:
    // The main camera's pose for one frame, read once and shared by every 3-D piece.
    struct View;
    // One projected 3-D triangle waiting for the layer and depth sort.
    struct Triangle {
        ScreenVertex corners[3];
        const Texture* texture = nullptr;
        int layer = 0;
        float depth = 0.0f;
    };
    // One row of rasterised text; `size` in reference pixels, texture null for an empty row.
    struct TextLine {
        TexturePtr texture;
        Vec2 size{0.0f};
    };
    struct CachedText {
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, bool>;

    // A body drawn between its last two physics steps, and whatever hangs below it, is moved by `shift`
    // from where the last step left it.
    struct DrawShift {
        const GameObject* body = nullptr;
        Mat4 shift{1.0f};
    };

    // 3-D pass (SceneRenderer.cpp).
    void drawScene(Renderer& renderer, const Camera& camera);
    void gatherShifts();
    // The shift of the nearest body at or above `object`, or null when it is drawn as it stands.
    const Mat4* shiftOf(const GameObject& object) const;
    void addMesh(const View& view, const GameObject& object, const MeshRenderer& mesh);
    void addTrail(const View& view, const TrailRenderer& trail);
    void addTextMesh(Renderer& renderer, const View& view, const GameObject& object, const TextMesh& text);

    // UI pass (UiRenderer.cpp).
    void drawUi(Renderer& renderer);
    void drawUiTree(Renderer& renderer, const GameObject& object);
    void drawImage(const GameObject& object, const Image& image);
    void drawText(Renderer& renderer, const GameObject& object, const Text& text);

    // Text textures are kept while in use so a line is not rasterised again every frame.
    std::vector<TextLine> textLines(Renderer& renderer, const std::string& text, int pixelHeight, bool bold);
    TexturePtr cachedText(Renderer& renderer, const std::string& text, int pixelHeight, bool bold);
    void evictText();

    void emit(const Texture* texture, std::span<const ScreenVertex> vertices, std::span<const int> indices);

    Engine& engine_;
    std::size_t lastTriangles_ = 0;
    std::uint64_t frame_ = 0;

    std::map<TextKey, CachedText> textCache_;
    const Renderer* textCacheOwner_ = nullptr;

    std::vector<DrawShift> shifts_;
    std::vector<Triangle> triangles_;
    std::vector<Vec3> worldScratch_;
    std::vector<Vec3> screenScratch_;
    std::vector<Color> colorScratch_;
    DrawList drawList_;
};

} // namespace kd
