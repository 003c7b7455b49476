#include "screens/AimLayout.h"

#include "art/AimArt.h"
#include "art/PieceArt.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "screens/GameScreen.h"
#include "units/mouseFollow.h"

#include <algorithm>
#include <string>

namespace kd {

namespace {

using namespace demo;

// The aiming code scales the arrow and the ring by s, from about 4.03 at the shortest drag that shows
// them to about 9.72 at the cap; the pieces below are drawn in those scaled units (one unit = s world
// units), so at the shortest drag the ring sits just outside a disc's rim (radius 0.8) and at the cap
// the fan's rim lies about where the finger is, three units out.
constexpr float kMinScale = 4.03f;
constexpr float kMaxScale = 9.72f;
constexpr float kRingRadius = 0.23f;
constexpr float kRingTextureRadius = 0.78f; // the ring's centre line, fraction of its texture's half size
// The aim arrow starts on the ring, on the side the unit will go (the arrow plane's −x).
const Vec3 kPivotOffset{-kRingRadius, 0.0f, 0.0f};
// The aim arrow's length is its parent's scale, 1.5 … 4.3 from the team's aim; this keeps its width
// about a third of that.
constexpr float kAimArrowAspect = 0.32f;
constexpr float kDotSize = 0.6f;

// Pale gold for a soft touch, hot orange-red at full strength.
const Color kWeak{1.0f, 0.95f, 0.55f, 0.9f};
const Color kStrong{1.0f, 0.32f, 0.12f, 0.95f};

// The look of the aim while it is shown: the fan, the ring and the aim point take the colour of the
// drag's strength (read from the scale the aiming code gave the arrow plane), the aim arrow a lighter
// shade of it, and the aim point is shown only while the arrow is.
class AimLook : public Component {
public:
    GameObject* arrowPlane = nullptr;
    MeshRenderer* fan = nullptr;
    MeshRenderer* ring = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* dot = nullptr;

    void lateUpdate() override {
        const bool shown = fan->enabled();
        dot->setEnabled(shown);
        if (!shown) return;
        const float s = arrowPlane->transform().localScale().x;
        const float t = std::clamp((s - kMinScale) / (kMaxScale - kMinScale), 0.0f, 1.0f);
        const Color strength = glm::mix(kWeak, kStrong, t);
        fan->material.color = strength;
        ring->material.color = strength;
        dot->material.color = strength;
        body->material.color = glm::mix(colors::kWhite, strength, 0.35f);
    }
};

MeshRenderer* addLook(GameObject* o, MeshPtr mesh, TexturePtr texture, int layer) {
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Material{colors::kWhite, std::move(texture), false};
    r->layer = layer;
    r->setEnabled(false);
    return r;
}

GameObject* addTagged(Engine& engine, const char* tag, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(tag, parent);
    o->setTag(tag);
    return o;
}

} // namespace

void addAimingObjects(Engine& engine, const GameArt& art) {
    // Nothing here has a collider: a press must reach the unit under the pointer, never its aim.
    GameObject* begin = addTagged(engine, "mouseHelperBegin");
    begin->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ});
    begin->addComponent<mouseFollow>();

    GameObject* end = addTagged(engine, "mouseHelperEnd");
    end->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ});
    end->transform().setLocalScale(Vec3{kDotSize, kDotSize, 1.0f});
    MeshRenderer* dot = addLook(end, art.pitch.quad, art::makeGlowDotTexture(), kLayerAim);

    Vec2 fanMin, fanMax;
    TexturePtr fanTexture =
        art::makeDragFanTexture(art::DragFanDef{.innerRadius = 0.2f, .outerRadius = 0.31f}, fanMin, fanMax);
    GameObject* arrow = addTagged(engine, "helperArrow");
    arrow->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.03f});
    MeshRenderer* fan = addLook(arrow, art::makeFlatRect(fanMin, fanMax, "DragFan"), fanTexture, kLayerAim);

    GameObject* pivot = addTagged(engine, "aimPivot", arrow);
    pivot->transform().setLocalPosition(kPivotOffset);

    const float ringHalf = kRingRadius / kRingTextureRadius;
    GameObject* circle = addTagged(engine, "shootCircle");
    circle->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.05f});
    MeshRenderer* ring = addLook(
        circle, art::makeFlatRect(Vec2{-ringHalf}, Vec2{ringHalf}, "ShootRing"),
        art::makeRingTexture(
            art::RingTextureDef{.name = "shootRing", .size = 192, .radius = kRingTextureRadius, .width = 0.07f, .glow = 0.16f}),
        kLayerAim);

    GameObject* aim = addTagged(engine, "aimArrow");
    aim->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.03f});
    GameObject* aimBody = addTagged(engine, "aimArrowBody", aim);
    aimBody->transform().setLocalScale(Vec3{1.0f, kAimArrowAspect, 1.0f});
    // Drawn over the ring and the fan, so the way the unit will go is never hidden.
    MeshRenderer* body = addLook(aimBody, art::makeFlatRect(Vec2{0.0f, -0.5f}, Vec2{1.0f, 0.5f}, "AimArrow"),
                                 art::makeAimArrowBodyTexture(art::AimArrowBodyDef{.aspect = kAimArrowAspect}),
                                 kLayerAim + 1);

    auto* look = end->addComponent<AimLook>();
    look->arrowPlane = arrow;
    look->fan = fan;
    look->ring = ring;
    look->body = body;
    look->dot = dot;
}

} // namespace kd
