#pragma once

#include "engine/Backend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kd {

class Engine;

// Turns the active objects into screen triangles: the 3-D scene through the main camera (meshes, trails,
// 3-D text; lit, sorted by layer then back to front), then the UI canvases in hierarchy order.
class SceneRenderer {
public:
    explicit SceneRenderer(Engine& engine) : engine_(engine) {}
    void render(Renderer& renderer);

    // Triangles drawn by the last render, for tests.
    std::size_t lastTriangleCount() const { return lastTriangles_; }

private:
    Engine& engine_;
    std::size_t lastTriangles_ = 0;
};

} // namespace kd
