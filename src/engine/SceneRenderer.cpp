#include "engine/SceneRenderer.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace kd {

namespace {

// One light for the whole pitch, from the upper left and in front, so discs read as raised pieces
// while their camera-facing caps stay bright.
const Vec3 kLightDirection = glm::normalize(Vec3{-0.4f, 0.55f, -0.75f});
constexpr float kAmbient = 0.55f;
constexpr float kDiffuse = 0.45f;

// Text taller than this is a camera far too close to it; rasterising it would only waste memory.
constexpr int kMaxTextPixels = 512;
// A text texture unused for this many frames is dropped from the cache.
constexpr std::uint64_t kTextKeepFrames = 300;

constexpr std::array<int, 3> kTriangle{0, 1, 2};

Color shade(const Color& base, const Vec3& normal) {
    const float light = kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, kLightDirection));
    return {Vec3(base) * light, base.a};
}

bool offScreen(const Vec3& a, const Vec3& b, const Vec3& c) {
    const auto w = static_cast<float>(kReferenceWidth);
    const auto h = static_cast<float>(kReferenceHeight);
    return std::max({a.x, b.x, c.x}) < 0.0f || std::min({a.x, b.x, c.x}) > w || std::max({a.y, b.y, c.y}) < 0.0f ||
           std::min({a.y, b.y, c.y}) > h;
}

ScreenVertex corner(const Vec3& screen, const Color& color, const Vec2& uv) { return {Vec2(screen), color, uv}; }

} // namespace

struct SceneRenderer::View {
    CameraProjection projection;
    Vec3 position;
    Vec3 forward;
    Vec3 up;
    bool orthographic;
    float nearClip;
    float farClip;

    // Whether a triangle with outward normal `n` through `p` turns its back to the camera. Edge-on
    // faces (a disc's side seen straight on) cover no pixels and go too, within rounding.
    bool facesAway(const Vec3& n, const Vec3& p, bool straightOn = false) const {
        const Vec3 sight = orthographic || straightOn ? forward : p - position;
        return glm::dot(n, sight) > -1e-5f * glm::length(n) * glm::length(sight);
    }
    bool clipped(const Vec3& a, const Vec3& b, const Vec3& c) const {
        return std::min({a.z, b.z, c.z}) < nearClip || std::min({a.z, b.z, c.z}) > farClip;
    }
};

// Draws one frame:
// - clears to the main camera's background (black with no camera, when only the UI shows);
// - 3-D pass: every enabled MeshRenderer, TrailRenderer and TextMesh on an active object becomes
//   projected triangles, sorted by layer and then far to near;
// - UI pass: the canvases by sort order, each subtree depth first in child order;
// - both go into the draw list, which hands them over in runs of one texture, the unchanged opening of
//   the frame from the renderer's backdrop.
// Keeps the text textures of recent frames and the last frame's draws; everything else is rebuilt every
// frame.
void SceneRenderer::render(Renderer& renderer) {
    ++frame_;
    lastTriangles_ = 0;
    if (textCacheOwner_ != &renderer) {
        textCache_.clear();
        drawList_.reset();
        textCacheOwner_ = &renderer;
    }
    const Camera* camera = engine_.mainCamera();
    const Color clear = camera ? camera->backgroundColor : colors::kBlack;
    renderer.beginFrame(clear);
    drawList_.begin(clear);
    if (camera) drawScene(renderer, *camera);
    drawUi(renderer);
    drawList_.draw(renderer);
    evictText();
    renderer.endFrame();
}

void SceneRenderer::drawScene(Renderer& renderer, const Camera& camera) {
    const CameraProjection eye = camera.projection();
    const View view{eye, eye.position, eye.forward, eye.up, camera.orthographic, camera.nearClip, camera.farClip};

    gatherShifts();
    triangles_.clear();
    for (const auto& owned : engine_.objects()) {
        const GameObject& object = *owned;
        if (object.destroyed() || !object.activeInHierarchy()) continue;
        for (const auto& component : object.components()) {
            if (component->destroyed() || !component->enabled()) continue;
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
                addMesh(view, object, *mesh);
            else if (const auto* trail = dynamic_cast<const TrailRenderer*>(component.get()))
                addTrail(view, *trail);
            else if (const auto* text = dynamic_cast<const TextMesh*>(component.get()))
                addTextMesh(renderer, view, object, *text);
        }
    }

    // Stable, so coplanar pieces of one layer keep the order they were made in.
    std::stable_sort(triangles_.begin(), triangles_.end(), [](const Triangle& a, const Triangle& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.depth > b.depth;
    });
    for (const Triangle& t : triangles_) emit(t.texture, t.corners, kTriangle);
}

// Physics steps at its own fixed rate, so a frame falls between two steps; drawn where the last step
// left them, moving bodies would stand still on the frames without a step (one in six at 60 Hz) and
// judder. So each is drawn as far between its last two places as game time has run past that step.
// Only the picture moves: the game reads the stepped transforms. A body that code has moved since
// the step is drawn where the code put it.
void SceneRenderer::gatherShifts() {
    shifts_.clear();
    const std::vector<StepMotion>& motion = engine_.physics().lastStepMotion();
    if (motion.empty()) return;
    const float blend = engine_.physicsBlend();
    if (blend >= 1.0f) return;
    for (const StepMotion& m : motion) {
        if (m.object->transform().version() != m.transformVersion) continue;
        const Vec2 at = glm::mix(m.from, m.to, blend);
        // The drawn angle minus the stepped one.
        const float turn = (blend - 1.0f) * (m.toAngle - m.fromAngle);
        Mat4 shift = glm::translate(Mat4{1.0f}, Vec3{at, 0.0f});
        shift = glm::rotate(shift, turn, Vec3{0.0f, 0.0f, 1.0f});
        shift = glm::translate(shift, Vec3{-m.to, 0.0f});
        shifts_.push_back({m.object, shift});
    }
}

const Mat4* SceneRenderer::shiftOf(const GameObject& object) const {
    if (shifts_.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const DrawShift& s : shifts_)
            if (s.body == o) return &s.shift;
    return nullptr;
}

void SceneRenderer::addMesh(const View& view, const GameObject& object, const MeshRenderer& renderer) {
    if (!renderer.mesh || renderer.mesh->indices.empty()) return;
    const Mesh& mesh = *renderer.mesh;
    const Material& material = renderer.material;

    Mat4 toWorld = object.transform().localToWorld();
    if (const Mat4* shift = shiftOf(object)) toWorld = *shift * toWorld;
    const glm::mat3 linear(toWorld);
    // Normals go through the cofactor matrix (det · inverse transpose): right under non-uniform scale and
    // still defined when a scale of 0 flattens the object. A mirroring scale flips the winding, hence `facing`.
    const glm::mat3 cofactor(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                             glm::cross(linear[0], linear[1]));
    const float facing = glm::determinant(linear) < 0.0f ? -1.0f : 1.0f;

    const std::size_t count = mesh.vertices.size();
    worldScratch_.resize(count);
    screenScratch_.resize(count);
    colorScratch_.resize(count);
    const bool straightOn = renderer.keepsShape;
    const Vec3 centre = Vec3(toWorld[3]);
    for (std::size_t i = 0; i < count; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        worldScratch_[i] = Vec3(toWorld * Vec4(v.position, 1.0f));
        if (straightOn) {
            // Flattened onto the plane through the centre that faces the camera, where the view's scale
            // is the same everywhere; the depth stays the vertex's own for the ordering.
            const Vec3 p = worldScratch_[i];
            const Vec3 flat = p - view.forward * glm::dot(p - centre, view.forward);
            screenScratch_[i] = Vec3{Vec2(view.projection.toScreen(flat)), view.projection.toView(p).z};
        } else {
            screenScratch_[i] = view.projection.toScreen(worldScratch_[i]);
        }
        if (material.lit) {
            const Vec3 n = cofactor * v.normal * facing;
            const float length = glm::length(n);
            colorScratch_[i] = shade(material.color, length > 0.0f ? n / length : n);
        } else {
            colorScratch_[i] = material.color;
        }
    }

    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= count || ib >= count || ic >= count) continue;
        const Vec3& a = worldScratch_[ia];
        const Vec3 outward = -glm::cross(worldScratch_[ib] - a, worldScratch_[ic] - a) * facing;
        if (view.facesAway(outward, a, straightOn)) continue;
        const Vec3& sa = screenScratch_[ia];
        const Vec3& sb = screenScratch_[ib];
        const Vec3& sc = screenScratch_[ic];
        if (view.clipped(sa, sb, sc) || offScreen(sa, sb, sc)) continue;

        Triangle& out = triangles_.emplace_back();
        out.corners[0] = corner(sa, colorScratch_[ia], mesh.vertices[ia].uv);
        out.corners[1] = corner(sb, colorScratch_[ib], mesh.vertices[ib].uv);
        out.corners[2] = corner(sc, colorScratch_[ic], mesh.vertices[ic].uv);
        out.texture = material.mainTexture.get();
        out.layer = renderer.layer;
        out.depth = (sa.z + sb.z + sc.z) / 3.0f;
    }
}

// The strip runs from the newest point (the head, startWidth and startColor) back to the oldest, with
// width and colour following the distance along it, and always turns its face to the camera.
void SceneRenderer::addTrail(const View& view, const TrailRenderer& trail) {
    const auto& points = trail.points();
    if (points.size() < 2) return;
    const std::size_t n = points.size();
    // The head stays on its object where that is drawn between steps; older points are history.
    Vec3 head = points.back().position;
    if (const Mat4* shift = shiftOf(trail.gameObject())) head = Vec3(*shift * Vec4(head, 1.0f));
    const auto at = [&](std::size_t fromHead) -> Vec3 {
        return fromHead == 0 ? head : points[n - 1 - fromHead].position;
    };

    std::vector<float> along(n, 0.0f);
    for (std::size_t k = 1; k < n; ++k) along[k] = along[k - 1] + glm::length(at(k) - at(k - 1));
    const float total = along.back();
    if (total <= 0.0f) return;

    std::vector<std::array<Vec3, 2>> edges(n); // screen points of the two sides
    std::vector<Color> shades(n);
    Vec3 side = view.projection.right;
    for (std::size_t k = 0; k < n; ++k) {
        const float f = along[k] / total;
        const Vec3 tangent = at(std::min(k + 1, n - 1)) - at(k > 0 ? k - 1 : 0);
        const Vec3 sight = view.orthographic ? view.forward : at(k) - view.position;
        const Vec3 across = glm::cross(tangent, sight);
        // Seen end-on the tangent gives no side; keep the last one so the strip does not twist.
        if (glm::length(across) > 1e-6f) side = glm::normalize(across);
        const float half = 0.5f * glm::mix(trail.startWidth, trail.endWidth, f);
        edges[k] = {view.projection.toScreen(at(k) + side * half), view.projection.toScreen(at(k) - side * half)};
        shades[k] = glm::mix(trail.startColor, trail.endColor, f);
    }

    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Vec3& a0 = edges[k][0];
        const Vec3& a1 = edges[k][1];
        const Vec3& b0 = edges[k + 1][0];
        const Vec3& b1 = edges[k + 1][1];
        if (view.clipped(a0, a1, b0) || view.clipped(a1, b0, b1)) continue;
        if (offScreen(a0, a1, b0) && offScreen(a1, b0, b1)) continue;
        const float depth = (a0.z + a1.z + b0.z + b1.z) / 4.0f;
        const float u0 = along[k] / total;
        const float u1 = along[k + 1] / total;
        const ScreenVertex headSide = corner(a0, shades[k], {u0, 0.0f});
        const ScreenVertex headOther = corner(a1, shades[k], {u0, 1.0f});
        const ScreenVertex tailSide = corner(b0, shades[k + 1], {u1, 0.0f});
        const ScreenVertex tailOther = corner(b1, shades[k + 1], {u1, 1.0f});
        const std::array<std::array<ScreenVertex, 3>, 2> halves{{
            {headSide, headOther, tailSide},
            {headOther, tailOther, tailSide},
        }};
        for (const auto& half : halves) {
            Triangle& out = triangles_.emplace_back();
            std::copy(half.begin(), half.end(), out.corners);
            out.texture = nullptr;
            out.layer = trail.layer;
            out.depth = depth;
        }
    }
}

// 3-D text is a screen-facing picture of the line, rasterised at the height `characterSize` has at the
// object's depth so it is neither blurred nor blocky.
void SceneRenderer::addTextMesh(Renderer& renderer, const View& view, const GameObject& object, const TextMesh& text) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    Vec3 position = object.transform().position();
    if (const Mat4* shift = shiftOf(object)) position = Vec3(*shift * Vec4(position, 1.0f));
    const Vec3 at = view.projection.toScreen(position);
    if (at.z < view.nearClip || at.z > view.farClip) return;

    const float worldHeight = text.characterSize * std::abs(object.transform().lossyScale().y);
    const Vec3 top = view.projection.toScreen(position + view.up * worldHeight);
    const long pixels = std::lround(glm::length(Vec2(top) - Vec2(at)));
    if (pixels < 1) return;
    const int pixelHeight = static_cast<int>(std::min<long>(pixels, kMaxTextPixels));

    const std::vector<TextLine> lines = textLines(renderer, text.text, pixelHeight, text.bold);
    float blockHeight = 0.0f;
    for (const TextLine& line : lines) blockHeight += line.size.y;

    float rowTop = at.y + blockHeight * 0.5f;
    for (const TextLine& line : lines) {
        const float rowBottom = rowTop - line.size.y;
        if (line.texture) {
            float left = at.x - line.size.x * 0.5f;
            if (text.anchor == TextMesh::Anchor::Left) left = at.x;
            if (text.anchor == TextMesh::Anchor::Right) left = at.x - line.size.x;
            const float right = left + line.size.x;
            const Vec3 bl{left, rowBottom, at.z}, br{right, rowBottom, at.z};
            const Vec3 tr{right, rowTop, at.z}, tl{left, rowTop, at.z};
            if (!offScreen(bl, br, tr) || !offScreen(bl, tr, tl)) {
                const std::array<std::array<ScreenVertex, 3>, 2> halves{{
                    {corner(bl, text.color, {0, 1}), corner(br, text.color, {1, 1}), corner(tr, text.color, {1, 0})},
                    {corner(bl, text.color, {0, 1}), corner(tr, text.color, {1, 0}), corner(tl, text.color, {0, 0})},
                }};
                for (const auto& half : halves) {
                    Triangle& out = triangles_.emplace_back();
                    std::copy(half.begin(), half.end(), out.corners);
                    out.texture = line.texture.get();
                    out.layer = text.layer;
                    out.depth = at.z;
                }
            }
        }
        rowTop = rowBottom;
    }
}

std::vector<SceneRenderer::TextLine> SceneRenderer::textLines(Renderer& renderer, const std::string& text,
                                                              int pixelHeight, bool bold) {
    const float scale = renderer.pixelScale() > 0.0f ? renderer.pixelScale() : 1.0f;
    std::vector<TextLine> lines;
    float rowHeight = 0.0f;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        TextLine& line = lines.emplace_back();
        if (end > begin) {
            TexturePtr texture = cachedText(renderer, text.substr(begin, end - begin), pixelHeight, bold);
            if (texture && texture->width > 0 && texture->height > 0) {
                line.size = Vec2{static_cast<float>(texture->width), static_cast<float>(texture->height)} / scale;
                line.texture = std::move(texture);
                if (rowHeight <= 0.0f) rowHeight = line.size.y;
            }
        }
        begin = end + 1;
    }
    // Empty rows still take a row's height, that of the first real row (or the font size when none).
    if (rowHeight <= 0.0f) rowHeight = static_cast<float>(pixelHeight);
    for (TextLine& line : lines)
        if (!line.texture) line.size = {0.0f, rowHeight};
    return lines;
}

TexturePtr SceneRenderer::cachedText(Renderer& renderer, const std::string& text, int pixelHeight, bool bold) {
    auto [it, added] = textCache_.try_emplace(TextKey{text, pixelHeight, bold});
    if (added) it->second.texture = renderer.renderText(text, pixelHeight, bold);
    it->second.lastUsed = frame_;
    return it->second.texture;
}

void SceneRenderer::evictText() {
    std::erase_if(textCache_, [this](const auto& entry) { return entry.second.lastUsed + kTextKeepFrames < frame_; });
}

void SceneRenderer::emit(const Texture* texture, std::span<const ScreenVertex> vertices, std::span<const int> indices) {
    drawList_.add(texture, vertices, indices);
    lastTriangles_ += indices.size() / 3;
}

} // namespace kd
