#include "art/MeshArt.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kd::art {

MeshPtr makeBoxMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // The renderer keeps a face whose corners run counter-clockwise as the camera sees it, i.e. whose
    // outward normal is −(b − a) × (c − a). With `across` × `up` = −normal that holds for a, b, c below.
    struct Face {
        Vec3 normal;
        Vec3 across;
    };
    constexpr std::array<Face, 6> kFaces{{
        {{0, 0, -1}, {1, 0, 0}},
        {{0, 0, 1}, {-1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
        {{-1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : kFaces) {
        const Vec3 up = glm::cross(-f.normal, f.across);
        const Vec3 centre = f.normal * 0.5f;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({centre + (-f.across - up) * 0.5f, f.normal, {0.0f, 1.0f}});
        mesh->vertices.push_back({centre + (f.across - up) * 0.5f, f.normal, {1.0f, 1.0f}});
        mesh->vertices.push_back({centre + (f.across + up) * 0.5f, f.normal, {1.0f, 0.0f}});
        mesh->vertices.push_back({centre + (-f.across + up) * 0.5f, f.normal, {0.0f, 0.0f}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

MeshPtr makeGridMesh(int columns, int rows, Box hole) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Grid";
    const Vec3 towardCamera{0.0f, 0.0f, -1.0f};
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            // Row 0 is the top edge, where v is 0.
            mesh->vertices.push_back({{u - 0.5f, 0.5f - v, 0.0f}, towardCamera, {u, v}});
        }
    }
    const auto at = [columns](int r, int c) { return static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Same winding as Mesh::quad: bottom-left, bottom-right, top-right as the camera sees them.
            const auto tl = at(r, c), tr = at(r, c + 1), bl = at(r + 1, c), br = at(r + 1, c + 1);
            const Vec3 low = mesh->vertices[bl].position, high = mesh->vertices[tr].position;
            if (low.x >= hole.minX && low.y >= hole.minY && high.x <= hole.maxX && high.y <= hole.maxY) continue;
            mesh->indices.insert(mesh->indices.end(), {bl, br, tr, bl, tr, tl});
        }
    }
    return mesh;
}

} // namespace kd::art
