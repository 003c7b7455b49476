#pragma once

// Small helpers for laying out UI in the 1280 × 720 reference frame, shared by the screens' builders.

#include "art/GameAssets.h"
#include "art/UiArt.h"
#include "engine/Engine.h"
#include "engine/UI.h"

#include <string>

namespace kd::ui {

struct Box {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f, 100.0f};
};

// A box anchored at one point of its parent (x, y in 0 … 1).
inline Box at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return Box{anchor, anchor, pivot, position, size};
}
// A box filling its parent, less `inset` on every side.
inline Box fill(float inset = 0.0f) { return Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

inline GameObject* element(Engine& engine, const std::string& name, GameObject* parent, const Box& box) {
    GameObject* o = engine.createObject(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = box.anchorMin;
    r->anchorMax = box.anchorMax;
    r->pivot = box.pivot;
    r->anchoredPosition = box.position;
    r->sizeDelta = box.size;
    return o;
}

inline Image* image(GameObject* o, SpritePtr sprite, Color color = colors::kWhite) {
    auto* img = o->addComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

inline Text* text(GameObject* o, const std::string& value, int size, Color color = colors::kWhite,
                  Text::Align align = Text::Align::Center, bool bold = true) {
    auto* t = o->addComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->color = color;
    t->align = align;
    t->bold = bold;
    return t;
}

// A rounded panel picture, drawn at the size it is shown so its corners stay round.
struct PanelDef {
    std::string name = "panel";
    Vec2 size{100.0f, 100.0f}; // layout pixels; one texture pixel each
    float radius = 0.0f;       // corner radius, layout pixels
    Color top = colors::kWhite;
    Color bottom = colors::kWhite;
    float border = 0.0f; // layout pixels; 0 for none
    Color borderColor{1, 1, 1, 0.3f};
};

// The panel picture of `def`, made once per look.
inline SpritePtr panel(GameAssets& assets, const PanelDef& def) {
    art::PanelTextureDef texture;
    texture.name = def.name;
    texture.width = static_cast<int>(def.size.x);
    texture.height = static_cast<int>(def.size.y);
    texture.radius = def.radius;
    texture.top = def.top;
    texture.bottom = def.bottom;
    texture.border = def.border;
    texture.borderColor = def.borderColor;
    return assets.picture(artKey("panel", texture), def.name, [texture] { return art::makePanelTexture(texture); });
}

} // namespace kd::ui
