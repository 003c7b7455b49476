// The UI pass of SceneRenderer: canvases, images and text in reference pixels, drawn in hierarchy order
// on top of the 3-D scene.

#include "engine/SceneRenderer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kd {

namespace {

constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};

bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

// The box of a UI element: its RectTransform's, or the whole layout for a canvas without one.
std::optional<RectTransform::Rect> boxOf(const GameObject& object) {
    if (const auto* box = object.getComponent<RectTransform>()) return box->worldRect();
    if (object.getComponent<Canvas>())
        return RectTransform::Rect{Vec2{0.0f},
                                   Vec2{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)}};
    return std::nullopt;
}

// Corners bottom-left, bottom-right, top-right, top-left; uv rect (u0, v0, u1, v1) with v down.
std::array<ScreenVertex, 4> quad(Vec2 min, Vec2 max, const Vec4& uv, const Color& color) {
    return {{{{min.x, min.y}, color, {uv.x, uv.w}},
             {{max.x, min.y}, color, {uv.z, uv.w}},
             {{max.x, max.y}, color, {uv.z, uv.y}},
             {{min.x, max.y}, color, {uv.x, uv.y}}}};
}

} // namespace

void SceneRenderer::drawUi(Renderer& renderer) {
    // A canvas inside another canvas is part of that canvas's tree and draws in its place.
    std::vector<const GameObject*> canvases;
    for (const auto& owned : engine_.objects())
        if (!owned->destroyed() && owned->getComponent<Canvas>() && !hasCanvasAbove(*owned))
            canvases.push_back(owned.get());
    // objects() is in creation order, which the stable sort keeps among equal sort orders.
    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    for (const GameObject* canvas : canvases)
        if (canvas->activeInHierarchy()) drawUiTree(renderer, *canvas);
}

void SceneRenderer::drawUiTree(Renderer& renderer, const GameObject& object) {
    if (object.destroyed() || !object.activeSelf()) return;
    if (const auto* canvas = object.getComponent<Canvas>(); canvas && !canvas->enabled()) return;
    for (const auto& component : object.components()) {
        if (component->destroyed() || !component->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            drawImage(object, *image);
        else if (const auto* text = dynamic_cast<const Text*>(component.get()))
            drawText(renderer, object, *text);
    }
    for (const GameObject* child : object.children()) drawUiTree(renderer, *child);
}

void SceneRenderer::drawImage(const GameObject& object, const Image& image) {
    const auto box = boxOf(object);
    if (!box) return;
    Color color = image.color;
    if (const auto* button = object.getComponent<Button>(); button && button->enabled()) {
        if (!button->interactable)
            color *= button->disabledTint;
        else if (button->pressed())
            color *= button->pressedTint;
    }
    const float fill = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (color.a <= 0.0f || fill <= 0.0f) return;

    Vec4 uv = image.sprite ? image.sprite->uv : Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    const Texture* texture = image.sprite ? image.sprite->texture.get() : nullptr;
    // A horizontal fill cuts the box and the picture at the same fraction, so the picture is not squeezed.
    Vec2 max = box->max;
    max.x = box->min.x + box->size().x * fill;
    uv.z = uv.x + (uv.z - uv.x) * fill;
    emit(texture, quad(box->min, max, uv, color), kQuad);
}

void SceneRenderer::drawText(Renderer& renderer, const GameObject& object, const Text& text) {
    if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0.0f) return;
    const auto box = boxOf(object);
    if (!box) return;
    const auto* rect = object.getComponent<RectTransform>();
    const Vec2 scale = rect ? glm::abs(rect->worldScale()) : Vec2{1.0f};
    const float pixelScale = renderer.pixelScale() > 0.0f ? renderer.pixelScale() : 1.0f;
    // Unscaled text lands on whole output pixels so the glyphs stay sharp.
    const bool snap = scale == Vec2{1.0f};
    const auto snapped = [&](float v) { return snap ? std::round(v * pixelScale) / pixelScale : v; };

    const std::vector<TextLine> lines = textLines(renderer, text.text, text.fontSize, text.bold);
    float blockHeight = 0.0f;
    for (const TextLine& line : lines) blockHeight += line.size.y * scale.y;

    float rowTop = box->center().y + blockHeight * 0.5f;
    for (const TextLine& line : lines) {
        const Vec2 size = line.size * scale;
        if (line.texture) {
            float left = box->center().x - size.x * 0.5f;
            if (text.align == Text::Align::Left) left = box->min.x;
            if (text.align == Text::Align::Right) left = box->max.x - size.x;
            const Vec2 min{snapped(left), snapped(rowTop - size.y)};
            emit(line.texture.get(), quad(min, min + size, Vec4{0.0f, 0.0f, 1.0f, 1.0f}, text.color), kQuad);
        }
        rowTop -= size.y;
    }
}

} // namespace kd
