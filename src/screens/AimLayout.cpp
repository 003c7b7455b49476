#include "screens/AimLayout.h"

#include "art/AimArt.h"
#include "art/GameAssets.h"
#include "art/PieceArt.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "screens/GameScreen.h"
#include "units/mouseFollow.h"

#include <algorithm>
#include <string>

namespace kd {

namespace {

using namespace pitch;

// The aiming code scales the arrow and the ring by s, from about 4.03 at the shortest drag that shows
// them to about 9.72 at the cap; the pieces below are drawn in those scaled units (one unit = s world
// units). The ring then runs from just outside a unit's own selection ring (radius about 0.95) at the
// shortest drag out to about where the finger is, three units, at the cap; the band's knob sits on it.
constexpr float kMinScale = 4.03f;
constexpr float kMaxScale = 9.72f;
constexpr float kRingRadius = 0.30f;
constexpr float kRingTextureRadius = 0.78f; // the ring's centre line, fraction of its texture's half size
// The aim arrow grows out of the unit's rim at the shortest drag (0.21 × 4.03 against a radius of 0.8)
// on the side the unit will go, the arrow plane's −x; a harder pull pushes it further out.
const Vec3 kPivotOffset{-0.21f, 0.0f, 0.0f};
// The aim arrow's length is its parent's scale, 1.5 … 4.3 from the team's aim; this keeps its width
// about a third of that.
constexpr float kAimArrowAspect = 0.32f;
constexpr float kDotSize = 0.6f;

// White for a soft touch, through amber, to a hot red at full strength; never the yellow of the
// selection rings, so the unit being aimed stands out from its team.
const Color kWeak{1.0f, 1.0f, 1.0f, 0.9f};
const Color kMiddle{1.0f, 0.72f, 0.18f, 0.92f};
const Color kStrong{1.0f, 0.22f, 0.10f, 0.95f};

Color strengthColor(float t) {
    return t < 0.5f ? glm::mix(kWeak, kMiddle, t * 2.0f) : glm::mix(kMiddle, kStrong, t * 2.0f - 1.0f);
}

// The look of the aim while it is shown: the band, the ring and the aim point take the colour of the
// drag's strength (read from the scale the aiming code gave the arrow plane), the aim arrow a lighter
// shade of it, and the aim point is shown only while the arrow is.
class AimLook : public Component {
public:
    GameObject* arrowPlane = nullptr;
    MeshRenderer* band = nullptr;
    MeshRenderer* ring = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* dot = nullptr;

    void lateUpdate() override {
        const bool shown = band->enabled();
        dot->setEnabled(shown);
        if (!shown) return;
        const float s = arrowPlane->transform().localScale().x;
        const float t = std::clamp((s - kMinScale) / (kMaxScale - kMinScale), 0.0f, 1.0f);
        const Color strength = strengthColor(t);
        band->material.color = strength;
        ring->material.color = strength;
        dot->material.color = strength;
        body->material.color = glm::mix(colors::kWhite, strength, 0.15f);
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

MeshPtr flatRect(GameAssets& assets, Vec2 min, Vec2 max, const std::string& name, bool doubleSided = false) {
    return assets.mesh(artKey("flatRect", min, max, name, doubleSided),
                       [&] { return art::makeFlatRect(min, max, name, doubleSided); });
}

GameObject* addTagged(Engine& engine, const char* tag, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(tag, parent);
    o->setTag(tag);
    return o;
}

} // namespace

void addAimingObjects(Engine& engine, GameAssets& assets, const GameArt& art) {
    // Nothing here has a collider: a press must reach the unit under the pointer, never its aim.
    GameObject* begin = addTagged(engine, tags::kMouseHelperBegin);
    begin->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ});
    begin->addComponent<mouseFollow>();

    GameObject* end = addTagged(engine, tags::kMouseHelperEnd);
    end->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ});
    end->transform().setLocalScale(Vec3{kDotSize, kDotSize, 1.0f});
    // On top of the aim arrow, which it rides along: it lies as far out as the finger pulls.
    MeshRenderer* dot = addLook(
        end, art.pitch.quad, assets.texture(artKey("aimDot"), [] { return art::makeGlowDotTexture(); }), kLayerAim + 2);

    const art::DragBandDef bandDef{.start = 0.11f, .end = kRingRadius};
    TexturePtr bandTexture = assets.texture(artKey("dragBand", bandDef), [=] {
        Vec2 min, max;
        return art::makeDragBandTexture(bandDef, min, max);
    });
    Vec2 bandMin, bandMax;
    art::dragBandRect(bandDef, bandMin, bandMax);
    GameObject* arrow = addTagged(engine, tags::kHelperArrow);
    arrow->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.03f});
    MeshRenderer* band = addLook(arrow, flatRect(assets, bandMin, bandMax, "DragBand"), bandTexture, kLayerAim);

    GameObject* pivot = addTagged(engine, tags::kAimPivot, arrow);
    pivot->transform().setLocalPosition(kPivotOffset);

    const float ringHalf = kRingRadius / kRingTextureRadius;
    GameObject* circle = addTagged(engine, tags::kShootCircle);
    circle->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.05f});
    const art::RingTextureDef ringDef{
        .name = "shootRing", .size = 192, .radius = kRingTextureRadius, .width = 0.07f, .glow = 0.16f};
    MeshRenderer* ring =
        addLook(circle, flatRect(assets, Vec2{-ringHalf}, Vec2{ringHalf}, "ShootRing"),
                assets.texture(artKey("ring", ringDef), [=] { return art::makeRingTexture(ringDef); }), kLayerAim);

    GameObject* aim = addTagged(engine, tags::kAimArrow);
    aim->transform().setPosition(Vec3{0.0f, 0.0f, kPieceZ + 0.03f});
    GameObject* aimBody = addTagged(engine, tags::kAimArrowBody, aim);
    aimBody->transform().setLocalScale(Vec3{1.0f, kAimArrowAspect, 1.0f});
    // Drawn over the ring and the band, so the way the unit will go is never hidden. Both faces: the aiming
    // code mirrors the arrow's parent along z as well, which turns a one-sided face away from the camera.
    const art::AimArrowBodyDef bodyDef{.aspect = kAimArrowAspect};
    MeshRenderer* body =
        addLook(aimBody, flatRect(assets, Vec2{0.0f, -0.5f}, Vec2{1.0f, 0.5f}, "AimArrow", true),
                assets.texture(artKey("aimArrowBody", bodyDef), [=] { return art::makeAimArrowBodyTexture(bodyDef); }),
                kLayerAim + 1);

    auto* look = end->addComponent<AimLook>();
    look->arrowPlane = arrow;
    look->band = band;
    look->ring = ring;
    look->body = body;
    look->dot = dot;
}

} // namespace kd
