#include "engine/Render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kd {

// Winding rule for every shape below: a face's corners run counter-clockwise as the camera sees them
// (from −z towards +z, x right, y up). In right-handed maths that makes the outward normal
// −(b − a) × (c − a); the scene renderer culls by that rule, so a wrong order here makes faces vanish.

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr Vec3 kTowardCamera{0.0f, 0.0f, -1.0f};

std::uint32_t addVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Flat pieces map x–y onto the texture with v pointing down, so a picture reads upright on screen.
Vec2 flatUv(float x, float y) { return {0.5f + x, 0.5f - y}; }

Vec2 onCircle(int i, int segments, float radius) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(a), radius * std::sin(a)};
}

} // namespace

std::shared_ptr<const Mesh> Mesh::disc(int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Disc";
    constexpr float kRadius = 0.5f;
    // The side samples just inside the rim: a round picture often fades to clear exactly at its edge.
    constexpr float kSideUvRadius = 0.48f;

    const auto front = addVertex(*mesh, {0.0f, 0.0f, -0.5f}, kTowardCamera, {0.5f, 0.5f});
    const auto back = addVertex(*mesh, {0.0f, 0.0f, 0.5f}, -kTowardCamera, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const Vec2 p0 = onCircle(i, segments, kRadius);
        const Vec2 p1 = onCircle(i + 1, segments, kRadius);
        const auto f0 = addVertex(*mesh, {p0, -0.5f}, kTowardCamera, flatUv(p0.x, p0.y));
        const auto f1 = addVertex(*mesh, {p1, -0.5f}, kTowardCamera, flatUv(p1.x, p1.y));
        addTriangle(*mesh, front, f0, f1);

        const auto b0 = addVertex(*mesh, {p0, 0.5f}, -kTowardCamera, flatUv(p0.x, p0.y));
        const auto b1 = addVertex(*mesh, {p1, 0.5f}, -kTowardCamera, flatUv(p1.x, p1.y));
        addTriangle(*mesh, back, b1, b0);

        const Vec2 n0 = p0 / kRadius;
        const Vec2 n1 = p1 / kRadius;
        const Vec2 uv0 = flatUv(n0.x * kSideUvRadius, n0.y * kSideUvRadius);
        const Vec2 uv1 = flatUv(n1.x * kSideUvRadius, n1.y * kSideUvRadius);
        const auto s0 = addVertex(*mesh, {p0, -0.5f}, {n0, 0.0f}, uv0);
        const auto s1 = addVertex(*mesh, {p1, -0.5f}, {n1, 0.0f}, uv1);
        const auto t0 = addVertex(*mesh, {p0, 0.5f}, {n0, 0.0f}, uv0);
        const auto t1 = addVertex(*mesh, {p1, 0.5f}, {n1, 0.0f}, uv1);
        addTriangle(*mesh, s0, t0, s1);
        addTriangle(*mesh, s1, t0, t1);
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::sphere(int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    // Ring 0 is the pole facing the camera; a seam column is duplicated so u runs 0 … 1 without a jump.
    const int columns = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const Vec2 around = onCircle(s, segments, std::sin(theta));
            const Vec3 normal{around, -std::cos(theta)};
            addVertex(*mesh, normal * 0.5f, normal,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto at = [columns](int r, int s) { return static_cast<std::uint32_t>(r * columns + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The poles' quads collapse to one triangle each; skip the zero-area half.
            if (r != rings - 1) addTriangle(*mesh, at(r, s), at(r + 1, s), at(r + 1, s + 1));
            if (r != 0) addTriangle(*mesh, at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    const auto bl = addVertex(*mesh, {-0.5f, -0.5f, 0.0f}, kTowardCamera, {0.0f, 1.0f});
    const auto br = addVertex(*mesh, {0.5f, -0.5f, 0.0f}, kTowardCamera, {1.0f, 1.0f});
    const auto tr = addVertex(*mesh, {0.5f, 0.5f, 0.0f}, kTowardCamera, {1.0f, 0.0f});
    const auto tl = addVertex(*mesh, {-0.5f, 0.5f, 0.0f}, kTowardCamera, {0.0f, 0.0f});
    addTriangle(*mesh, bl, br, tr);
    addTriangle(*mesh, bl, tr, tl);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::ring(float inner, int segments) {
    segments = std::max(segments, 3);
    inner = std::clamp(inner, 0.0f, 0.5f);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ring";
    for (int i = 0; i < segments; ++i) {
        const Vec2 o0 = onCircle(i, segments, 0.5f);
        const Vec2 o1 = onCircle(i + 1, segments, 0.5f);
        const Vec2 i0 = onCircle(i, segments, inner);
        const Vec2 i1 = onCircle(i + 1, segments, inner);
        const auto a = addVertex(*mesh, {i0, 0.0f}, kTowardCamera, flatUv(i0.x, i0.y));
        const auto b = addVertex(*mesh, {o0, 0.0f}, kTowardCamera, flatUv(o0.x, o0.y));
        const auto c = addVertex(*mesh, {o1, 0.0f}, kTowardCamera, flatUv(o1.x, o1.y));
        const auto d = addVertex(*mesh, {i1, 0.0f}, kTowardCamera, flatUv(i1.x, i1.y));
        addTriangle(*mesh, a, b, c);
        if (inner > 0.0f) addTriangle(*mesh, a, c, d);
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::arrow(float shaftWidth, float headLength) {
    shaftWidth = std::clamp(shaftWidth, 0.0f, 1.0f);
    headLength = std::clamp(headLength, 0.0f, 1.0f);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Arrow";
    // u runs along the arrow and v across it, so a gradient texture can fade the tail.
    const auto vertex = [&](float x, float y) { return addVertex(*mesh, {x, y, 0.0f}, kTowardCamera, {x, 0.5f - y}); };
    const float neck = 1.0f - headLength;
    const float half = shaftWidth * 0.5f;
    if (neck > 0.0f && half > 0.0f) {
        const auto bl = vertex(0.0f, -half);
        const auto br = vertex(neck, -half);
        const auto tr = vertex(neck, half);
        const auto tl = vertex(0.0f, half);
        addTriangle(*mesh, bl, br, tr);
        addTriangle(*mesh, bl, tr, tl);
    }
    if (headLength > 0.0f) addTriangle(*mesh, vertex(neck, -0.5f), vertex(1.0f, 0.0f), vertex(neck, 0.5f));
    return mesh;
}

} // namespace kd
