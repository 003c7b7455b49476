/*
 * Builds the scenery and widgets of screens made of world-space objects rather than canvas
 * elements. One unit is one layout pixel, with the origin at the screen's centre, so each helper
 * takes plain pixel positions and sizes. Nearly all visible pieces pass through the quad builder,
 * which buttons, the header and the coin extend, while texts have their own builder. Depth and
 * draw layer are set together: children step towards the camera, and the layer gives the draw
 * order. Meshes and pictures are requested from the asset library by key, so equal requests share
 * one object.
 */
#include "screens/Stage3D.h"

#include "art/UiArt.h"
#include "frontend/MenuController.h"
#include "presentation/Rotator.h"
#include "screens/MenuWidgets.h"

#include <memory>

namespace kd::stage {

namespace {

constexpr float kCameraZ = -100.0f;
constexpr float kHeaderHeight = 92.0f;
// Half the 720-unit screen height: the upper edge of the view, and also the camera's orthographic
// size.
constexpr float kTop = 360.0f;

// The size is part of the key, so all quads of one size share a mesh and none may alter it for
// itself. The unit quad is copied before scaling, since it too is shared.
MeshPtr sizedQuad(GameAssets& assets, Vec2 size) {
    return assets.mesh(artKey("stageQuad", size), [size] {
        auto mesh = std::make_shared<Mesh>(*Mesh::quad());
        for (MeshVertex& v : mesh->vertices) v.position *= Vec3{size, 1.0f};
        return MeshPtr(mesh);
    });
}

} // namespace

void addStage(Engine& engine, GameAssets& assets) {
    GameObject* cam = engine.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(Vec3{0.0f, 0.0f, kCameraZ});
    auto* camera = cam->addComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kTop;
    camera->backgroundColor = Color{0.03f, 0.08f, 0.07f, 1.0f};

    const TexturePtr backdrop =
        ui::cachedSprite(assets, artKey("menuBackdrop"), [] { return art::makeBackdropTexture(); })->texture;
    quad(engine, assets, {.name = "Backdrop", .size = {1280, 720}, .texture = backdrop, .layer = kBackdrop});
    // The same definition feeds both the key and the drawing, so a changed value cannot fetch the
    // old picture.
    const art::RingTextureDef ring{
        .name = "menuCentreCircle", .size = 512, .radius = 0.9f, .width = 0.012f, .glow = 0.02f};
    const TexturePtr circle =
        ui::cachedSprite(assets, artKey("ring", ring), [=] { return art::makeRingTexture(ring); })->texture;
    quad(engine, assets,
         {.name = "CentreCircle",
          .position = {0, 20},
          .size = {560, 560},
          .texture = circle,
          .color = {1, 1, 1, 0.07f},
          .layer = kBackdrop});
    quad(engine, assets, {.name = "HalfwayLine", .size = {3, 720}, .color = {1, 1, 1, 0.05f}, .layer = kBackdrop});
}

GameObject* quad(Engine& engine, GameAssets& assets, const QuadDef& def) {
    GameObject* o = engine.createObject(def.name, def.parent);
    // Nearer the camera than the parent, so a piece stays in front of what it sits on.
    o->transform().setLocalPosition(Vec3{def.position, def.parent ? -0.1f : 0.0f});
    auto* renderer = o->addComponent<MeshRenderer>();
    // The size goes into the vertices, not the transform. Scaling the object instead would also
    // scale its children's offsets and texts.
    renderer->mesh = sizedQuad(assets, def.size);
    renderer->material = Material{.color = def.color, .mainTexture = def.texture, .lit = false};
    renderer->layer = def.layer;
    return o;
}

TexturePtr panel(GameAssets& assets, const std::string& name, Vec2 size, float radius, Color top, Color bottom) {
    return ui::panel(assets, {.name = name, .size = size, .radius = radius, .top = top, .bottom = bottom})->texture;
}

// `size` is in texture pixels, not layout pixels. Callers here ask for twice the shown size, such
// as 80 for a 40-unit icon.
TexturePtr icon(GameAssets& assets, art::MenuIcon icon, int size) {
    return ui::iconSprite(assets, icon, size)->texture;
}

GameObject* label(Engine& engine, const LabelDef& def) {
    GameObject* o = engine.createObject(def.name, def.parent);
    // Twice the step of a child quad, so a label also stands in front of a picture on the same
    // parent.
    o->transform().setLocalPosition(Vec3{def.position, -0.2f});
    auto* text = o->addComponent<TextMesh>();
    text->text = def.text;
    text->characterSize = def.size;
    text->color = def.color;
    text->anchor = def.anchor;
    text->layer = kLabel;
    return o;
}

GameObject* button(Engine& engine, GameAssets& assets, const QuadDef& def) {
    GameObject* o = quad(engine, assets, def);
    // The collider matches the picture without any scaling, and its depth gives a ray a volume to
    // hit where the quad is flat.
    o->addComponent<BoxCollider>()->setSize(Vec3{def.size, 10.0f});
    return o;
}

GameObject* addHeader(Engine& engine, GameAssets& assets, GameObject* root, const std::string& title) {
    // The strip's centre: 360 - 46 = 314, so it covers 268 to 360.
    const float y = kTop - kHeaderHeight * 0.5f;
    quad(engine, assets,
         {.name = "Header",
          .position = {0, y},
          .size = {1280, kHeaderHeight},
          .texture = panel(assets, "header", {1280, kHeaderHeight}, 0, Color{0.02f, 0.05f, 0.07f, 0.88f},
                           Color{0.04f, 0.08f, 0.11f, 0.72f}),
          .layer = kPanel});
    GameObject* back = button(engine, assets,
                              {.name = "Btn-Back",
                               .position = {-586, y + 3},
                               .size = {68, 68},
                               .texture = panel(assets, "stageBack", {68, 68}, 34, Color{0.34f, 0.40f, 0.52f, 1},
                                                Color{0.22f, 0.27f, 0.36f, 1}),
                               .layer = kPanel});
    quad(engine, assets,
         {.name = "BackIcon", .parent = back, .size = {40, 40}, .texture = icon(assets, art::MenuIcon::Back, 80)});

    // Only this component goes on `root`; the header's pieces have no parent and are placed in
    // world coordinates. Both counters start empty.
    auto* header = root->addComponent<MenuController>();
    quad(engine, assets,
         {.name = "WinsIcon",
          .position = {-500, y},
          .size = {48, 48},
          .texture = icon(assets, art::MenuIcon::Trophy, 96)});
    // Left anchoring lets the number grow away from its icon. The icon ends at -500 + 24 = -476,
    // and the text begins 10 units later.
    header->playerWins = label(engine, {.name = "playerWins",
                                        .position = {-466, y},
                                        .size = 34,
                                        .color = ui::palette::kInk,
                                        .anchor = TextMesh::Anchor::Left});
    spinningCoin(engine, assets, nullptr, "MoneyIcon", {-310, y}, 48);
    header->playerMoney = label(engine, {.name = "playerMoney",
                                         .position = {-276, y},
                                         .size = 34,
                                         .color = ui::palette::kGold,
                                         .anchor = TextMesh::Anchor::Left});
    label(engine, {.name = "Title", .position = {420, y}, .text = title, .size = 44, .color = ui::palette::kInk});
    return header->playerMoney;
}

GameObject* spinningCoin(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name, Vec2 at,
                         float size) {
    // The pivot carries the position and the spin, while the coin keeps the plain name. To move
    // the whole piece, move the pivot, which is the returned coin's parent.
    GameObject* pivot = engine.createObject(name + "Spin", parent);
    pivot->transform().setLocalPosition(Vec3{at, parent ? -0.1f : 0.0f});
    pivot->addComponent<Rotator>();
    GameObject* coin = quad(engine, assets,
                            {.name = name,
                             .parent = pivot,
                             .size = Vec2{size},
                             .texture = icon(assets, art::MenuIcon::Coin, static_cast<int>(size * 2))});
    // The rotator turns its pivot half round about y; the coin turns back to face the camera.
    coin->transform().setLocalEulerAngles(Vec3{0.0f, 180.0f, 0.0f});
    return coin;
}

} // namespace kd::stage
