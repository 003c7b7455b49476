#pragma once

// The look of the front end for screens whose buttons are 3-D objects taken by ray casts (the shop, its
// pages and the coin screen): an orthographic camera that maps one world unit to one layout pixel with the
// origin at the centre, flat unlit quads and 3-D texts. Pictures come from the asset library, made once.

#include "art/GameAssets.h"
#include "art/MenuArt.h"
#include "engine/Engine.h"
#include "engine/Render.h"

#include <string>

namespace kd::stage {

// Draw order of the pieces: lower first.
enum Layer : int { kBackdrop = 0, kPanel = 1, kDecor = 2, kLabel = 3 };

// The camera, the backdrop and the faint halfway line and centre circle of the front end.
void addStage(Engine& engine, GameAssets& assets);

struct QuadDef {
    std::string name{};
    GameObject* parent = nullptr;
    Vec2 position{0.0f}; // layout pixels from the parent's centre
    Vec2 size{100.0f};   // layout pixels
    TexturePtr texture{};
    Color color = colors::kWhite;
    int layer = kDecor;
};
// A flat picture facing the camera; its mesh has the quad's size, so the object's scale stays 1 and its
// children are placed in layout pixels.
GameObject* quad(Engine& engine, GameAssets& assets, const QuadDef& def);

// A rounded panel texture, made once per look.
TexturePtr panel(GameAssets& assets, const std::string& name, Vec2 size, float radius, Color top, Color bottom);
TexturePtr icon(GameAssets& assets, art::MenuIcon icon, int size);

struct LabelDef {
    std::string name{};
    GameObject* parent = nullptr;
    Vec2 position{0.0f};
    std::string text{};
    float size = 30.0f; // line height, layout pixels
    Color color = colors::kWhite;
    TextMesh::Anchor anchor = TextMesh::Anchor::Center;
};
GameObject* label(Engine& engine, const LabelDef& def);

// A tappable panel: a quad with a BoxCollider of its size, named `def.name`.
GameObject* button(Engine& engine, GameAssets& assets, const QuadDef& def);

// The header strip with "Btn-Back" on its left, the win and coin counters (the MenuController's 3-D
// texts, named "playerWins" and "playerMoney") and `title`. Returns the "playerMoney" text.
GameObject* addHeader(Engine& engine, GameAssets& assets, GameObject* root, const std::string& title);

// A coin icon that spins (a Rotator on a pivot), `size` layout pixels.
GameObject* spinningCoin(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name, Vec2 at,
                         float size);

} // namespace kd::stage
