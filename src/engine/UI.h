#pragma once

#include "core/Types.h"
#include "engine/Component.h"
#include "engine/Render.h"

#include <functional>
#include <string>
#include <vector>

namespace kd {

// Root of a UI tree; its rect is the whole 1280 × 720 reference layout. Higher sortOrder draws later.
class Canvas : public Component {
public:
    int sortOrder = 0;
};

// A UI element's box, laid out in its parent's rect: the anchors pick a point (or span) of the parent,
// the pivot is the point of the box that sits at anchoredPosition from there. Reference pixels, y up.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // How the box makes room for the screen's bottom inset (Engine::bottomInset, an ad banner).
    enum class Inset {
        Ignore, // laid out as if there were none
        Raise,  // moves up by the inset, as a bar along the bottom of the screen does
        Shrink, // gives up the inset's height at its bottom, shrinking about the middle of its top edge, so
                // what it holds keeps its shape and its top stays where it is
    };
    Inset inset = Inset::Ignore;

    struct Rect {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
        bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    };
    // The box in reference pixels, origin bottom-left; scale of the object and its parents applied.
    Rect worldRect() const;
    // The scale from the box's own pixels to the screen's: its own and its parents' scales and shrinks.
    Vec2 worldScale() const;
};

// A coloured or textured box. A filled image shows only the left `fillAmount` of its box.
class Image : public Component {
public:
    SpritePtr sprite;
    Color color = colors::kWhite;
    bool filled = false;
    float fillAmount = 1.0f; // 0 … 1, used when filled
    bool raycastTarget = true;
};

class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    int fontSize = 32; // reference pixels
    Color color = colors::kWhite;
    Align align = Align::Center;
    bool bold = false;
};

// A tappable UI element: press and release over it calls every onClick handler.
class Button : public Component {
public:
    std::vector<std::function<void()>> onClick;
    bool interactable = true;
    // Tints the Image on the same object while pressed or not interactable.
    Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.7f};

    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void click();
    bool pressed() const { return pressed_; }

private:
    friend class Engine;
    bool pressed_ = false;
};

} // namespace kd
