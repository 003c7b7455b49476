#pragma once

// A Renderer that only records what it is given, for checking the scene renderer's projection, ordering
// and layout without rasterising anything. Text comes back as a blank texture of a predictable size:
// half the pixel height per character, the pixel height tall, both times pixelScale().

#include "engine/Backend.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace kd::test {

class FakeRenderer : public Renderer {
public:
    struct Call {
        const Texture* texture = nullptr;
        std::vector<ScreenVertex> vertices;
        std::vector<int> indices;
    };
    struct Triangle {
        const Texture* texture = nullptr;
        std::array<ScreenVertex, 3> corners;
    };
    using TextRequest = std::tuple<std::string, int, bool>;

    void beginFrame(const Color& clear) override {
        calls.clear();
        clearColor = clear;
        ++begun;
    }
    void drawTriangles(const Texture* texture, std::span<const ScreenVertex> vertices,
                       std::span<const int> indices) override {
        calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    TexturePtr renderText(const std::string& text, int pixelHeight, bool bold) override {
        textRequests.emplace_back(text, pixelHeight, bold);
        const int perChar = std::max(1, static_cast<int>(static_cast<float>(pixelHeight) * scale / 2.0f));
        return Texture::make("text:" + text, perChar * static_cast<int>(text.size()),
                             static_cast<int>(static_cast<float>(pixelHeight) * scale));
    }
    float pixelScale() const override { return scale; }
    void endFrame() override { ++ended; }
    bool saveScreenshot(const std::string&) override { return false; }

    // Every submitted triangle, in submission order.
    std::vector<Triangle> triangles() const {
        std::vector<Triangle> out;
        for (const Call& call : calls)
            for (std::size_t i = 0; i + 2 < call.indices.size(); i += 3)
                out.push_back({call.texture,
                               {call.vertices.at(static_cast<std::size_t>(call.indices[i])),
                                call.vertices.at(static_cast<std::size_t>(call.indices[i + 1])),
                                call.vertices.at(static_cast<std::size_t>(call.indices[i + 2]))}});
        return out;
    }

    // Triangles whose first corner has exactly this colour (unlit pieces keep their material colour).
    std::vector<Triangle> trianglesColored(const Color& color) const {
        std::vector<Triangle> out;
        for (const Triangle& t : triangles())
            if (t.corners[0].color == color) out.push_back(t);
        return out;
    }

    struct Bounds {
        Vec2 min{std::numeric_limits<float>::max()};
        Vec2 max{std::numeric_limits<float>::lowest()};
        Vec2 center() const { return (min + max) * 0.5f; }
        Vec2 size() const { return max - min; }
    };
    static Bounds bounds(const std::vector<Triangle>& tris) {
        Bounds b;
        for (const Triangle& t : tris)
            for (const ScreenVertex& v : t.corners) {
                b.min = glm::min(b.min, v.position);
                b.max = glm::max(b.max, v.position);
            }
        return b;
    }

    float scale = 1.0f;
    Color clearColor{-1.0f};
    int begun = 0;
    int ended = 0;
    std::vector<Call> calls;
    std::vector<TextRequest> textRequests;
};

} // namespace kd::test
