#include "engine/UI.h"

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

// Where a box's children lay themselves out: their parent's unscaled rect in its own local space, and
// the map from that space to the screen (offset + scale · p) that the parents' scales build up.
struct LayoutFrame {
    RectTransform::Rect rect;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};

LayoutFrame referenceFrame() {
    return {{Vec2{0.0f}, Vec2{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)}},
            Vec2{0.0f},
            Vec2{1.0f}};
}

// The frame a box sets up for its own children: its rect in its own space (pivot at the origin) and
// the map that places that space on screen.
LayoutFrame frameOf(const GameObject& object);

LayoutFrame parentFrameOf(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (!parent) return referenceFrame();
    return frameOf(*parent);
}

// Moves or shrinks a box's frame, in screen pixels, to keep it clear of `inset` pixels at the bottom.
void makeRoom(LayoutFrame& frame, RectTransform::Inset how, float inset) {
    if (inset <= 0.0f || how == RectTransform::Inset::Ignore) return;
    if (how == RectTransform::Inset::Raise) {
        frame.offset.y += inset;
        return;
    }
    const Vec2 a = frame.offset + frame.scale * frame.rect.min;
    const Vec2 b = frame.offset + frame.scale * frame.rect.max;
    const float height = std::abs(b.y - a.y);
    if (height <= 0.0f) return;
    // A box no taller than the inset cannot clear it; it still keeps a tenth of its size to be seen at all.
    const float k = std::max((height - inset) / height, 0.1f);
    const Vec2 topMiddle{(a.x + b.x) * 0.5f, std::max(a.y, b.y)};
    frame.offset = topMiddle + k * (frame.offset - topMiddle);
    frame.scale *= k;
}

LayoutFrame frameOf(const GameObject& object) {
    const auto* box = object.getComponent<RectTransform>();
    if (!box || object.getComponent<Canvas>()) return referenceFrame();
    const LayoutFrame outer = parentFrameOf(object);
    const Vec2 parentSize = outer.rect.size();
    const Vec2 size = parentSize * (box->anchorMax - box->anchorMin) + box->sizeDelta;
    const Vec2 anchorAtPivot = glm::mix(box->anchorMin, box->anchorMax, box->pivot);
    const Vec2 pivotInParent = outer.rect.min + parentSize * anchorAtPivot + box->anchoredPosition;
    const Vec3 ownScale = object.transform().localScale();

    LayoutFrame frame;
    frame.rect = {-box->pivot * size, (Vec2{1.0f} - box->pivot) * size};
    frame.offset = outer.offset + outer.scale * pivotInParent;
    frame.scale = outer.scale * Vec2{ownScale.x, ownScale.y};
    makeRoom(frame, box->inset, object.engine().bottomInset());
    return frame;
}

} // namespace

RectTransform::Rect RectTransform::worldRect() const {
    const LayoutFrame frame = frameOf(gameObject());
    const Vec2 a = frame.offset + frame.scale * frame.rect.min;
    const Vec2 b = frame.offset + frame.scale * frame.rect.max;
    // A negative scale mirrors the box; the rect still runs min to max.
    return {glm::min(a, b), glm::max(a, b)};
}

Vec2 RectTransform::worldScale() const { return frameOf(gameObject()).scale; }

void Button::click() {
    if (!interactable) return;
    // A handler may add listeners or destroy this button's screen; run the list as it stood.
    const auto handlers = onClick;
    for (const auto& handler : handlers)
        if (handler) handler();
}

} // namespace kd
