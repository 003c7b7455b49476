#include "screens/DemoScreen.h"

#include "art/GameAssets.h"
#include "art/MeshArt.h"
#include "art/PieceArt.h"
#include "art/SoundArt.h"
#include "core/Sides.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "screens/BallRoll.h"
#include "screens/DemoFlick.h"
#include "screens/GroundShadow.h"
#include "screens/UiBuild.h"

namespace kd {

namespace demo {

namespace {

// Side 1 in royal blue with a tricolour, side 2 in red with a cross: apart at a glance, and both clear
// of the grass.
const Color kBlue{0.10f, 0.30f, 0.78f, 1.0f};
const Color kRed{0.82f, 0.12f, 0.14f, 1.0f};
const Color kWhite{0.97f, 0.97f, 0.96f, 1.0f};
const Color kNavyRim{0.09f, 0.20f, 0.55f, 1.0f};
const Color kRedRim{0.62f, 0.08f, 0.10f, 1.0f};
const Color kRingColor{1.0f, 0.92f, 0.55f, 0.9f};

// Shadows fall away from the scene's light (upper left, in front), a little larger than their piece.
const Vec2 kShadowOffset{0.16f, -0.22f};
constexpr float kShadowScale = 1.5f;
constexpr float kShadowZ = -0.01f;
constexpr float kRingZ = -0.02f;
// A disc's object stands on the pieces' plane with the ball's centre, but the disc itself lies on the
// grass: its mesh (and the collider's ray-cast body) sit this far behind the object, towards the ground.
constexpr float kDiscLift = -kPieceZ - kDiscThickness * 0.5f;

GameObject* addChildMesh(Engine& engine, GameObject* parent, const std::string& name, MeshPtr mesh, Material material,
                         int layer, Vec3 scale) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setLocalScale(scale);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    r->layer = layer;
    return o;
}

// A flat mark on the ground under a piece that follows it without turning.
MeshRenderer* addGroundMark(Engine& engine, GameObject* piece, const std::string& name, const DemoArt& art,
                            TexturePtr texture, Color color, float size, Vec2 offset, float z) {
    GameObject* o = addChildMesh(engine, piece, name, art.quad, Material{color, std::move(texture), false},
                                 kLayerShadow, Vec3{size, size, 1.0f});
    auto* follow = o->addComponent<GroundShadow>();
    follow->offset = offset;
    follow->height = z;
    const Vec3 at = piece->transform().position();
    o->transform().setPosition(Vec3{at.x + offset.x, at.y + offset.y, z});
    return o->getComponent<MeshRenderer>();
}

void addHint(Engine& engine, GameAssets& assets, const std::string& text) {
    GameObject* canvas = engine.createObject("HUD");
    canvas->addComponent<Canvas>();

    GameObject* pill = engine.createObject("Hint", canvas);
    auto* box = pill->addComponent<RectTransform>();
    box->anchorMin = box->anchorMax = Vec2{0.5f, 1.0f};
    box->pivot = Vec2{0.5f, 1.0f};
    box->anchoredPosition = Vec2{0.0f, -6.0f};
    box->sizeDelta = Vec2{520.0f, 34.0f};
    auto* back = pill->addComponent<Image>();
    back->sprite =
        ui::panel(assets, "hintPill", box->sizeDelta, box->sizeDelta.y * 0.5f, Color{0.0f, 0.0f, 0.0f, 0.55f},
                  Color{0.0f, 0.0f, 0.0f, 0.45f}, 1.5f, Color{1.0f, 1.0f, 1.0f, 0.18f});
    back->color = colors::kWhite;
    back->raycastTarget = false;

    GameObject* label = engine.createObject("HintText", pill);
    auto* labelBox = label->addComponent<RectTransform>();
    labelBox->anchorMin = Vec2{0.0f};
    labelBox->anchorMax = Vec2{1.0f};
    labelBox->sizeDelta = Vec2{0.0f};
    auto* t = label->addComponent<Text>();
    t->text = text;
    t->fontSize = 20;
    t->color = Color{1.0f, 1.0f, 1.0f, 0.94f};
}

} // namespace

DemoArt makePitchPieces(GameAssets& assets) {
    DemoArt a;
    const art::PitchFrame& f = a.frame;
    const Vec2 netSize{kGoalDepth, f.goalMaxY - f.goalMinY};
    a.net =
        assets.texture(artKey("net", netSize), [&] { return art::makeNetTexture({.name = "net", .size = netSize}); });
    a.shadow = assets.texture(artKey("shadow", art::ShadowTextureDef{}), [] { return art::makeShadowTexture(); });
    a.ring = assets.texture(artKey("ring", art::RingTextureDef{}), [] { return art::makeRingTexture(); });
    a.ball = assets.texture(artKey("ball"), [] { return art::makeBallTexture(); });
    a.disc = assets.mesh(artKey("disc", 48), [] { return Mesh::disc(48); });
    a.sphere = assets.mesh(artKey("sphere", 14, 24), [] { return Mesh::sphere(14, 24); });
    a.quad = assets.mesh(artKey("quad"), [] { return Mesh::quad(); });
    a.pitchMesh = assets.mesh(artKey("grid", 16, 9), [] { return art::makeGridMesh(16, 9); });
    // The surround only shows round the pitch, so the cells under it are left out.
    const Vec2 surroundSize{a.surroundFrame.width(), a.surroundFrame.height()};
    const Vec2 holeMin = (Vec2{f.minX, f.minY} - a.surroundFrame.center()) / surroundSize;
    const Vec2 holeMax = (Vec2{f.maxX, f.maxY} - a.surroundFrame.center()) / surroundSize;
    const Vec4 hole{holeMin, holeMax};
    a.surroundMesh = assets.mesh(artKey("grid", 40, 24, hole), [&] { return art::makeGridMesh(40, 24, hole); });
    a.box = assets.mesh(artKey("box"), [] { return art::makeBoxMesh(); });
    return a;
}

DemoArt makeDemoArt(GameAssets& assets) {
    DemoArt a = makePitchPieces(assets);
    a.grass = assets.texture(artKey("demoGrass", a.frame), [&] {
        art::PitchTextureDef grass;
        grass.frame = a.frame;
        return art::makePitchTexture(grass);
    });
    // The same grass round the pitch, darker and unmarked.
    a.surround = assets.texture(artKey("demoSurround", a.surroundFrame), [&] {
        art::PitchTextureDef surround;
        surround.name = "surround";
        surround.frame = a.surroundFrame;
        surround.colors.base = Color{0.07f, 0.21f, 0.11f, 1.0f};
        surround.colors.stripe = Color{0.08f, 0.23f, 0.12f, 1.0f};
        surround.pixelsPerUnit = 8.0f;
        surround.stripes = 30;
        surround.markings = false;
        return art::makePitchTexture(surround);
    });
    a.arrow = assets.texture(artKey("demoAimArrow"), [] { return art::makeAimArrowTexture(); });
    a.discTops[0] = assets.texture(artKey("demoDiscTop", 1), [] {
        return art::makeDiscTopTexture({.name = "discTop1",
                                        .colors = {kBlue, kWhite, kRed},
                                        .pattern = art::FlagPattern::VerticalBands,
                                        .rim = kNavyRim});
    });
    a.discTops[1] = assets.texture(artKey("demoDiscTop", 2), [] {
        return art::makeDiscTopTexture(
            {.name = "discTop2", .colors = {kRed, kWhite}, .pattern = art::FlagPattern::Cross, .rim = kRedRim});
    });
    a.kick = assets.clip(artKey("kick"), [] { return art::makeKickClip(); });
    a.arrowMesh = assets.mesh(artKey("arrow", 0.42f, 0.38f), [] { return Mesh::arrow(0.42f, 0.38f); });
    return a;
}

std::array<Vec2, 5> formation(const art::PitchFrame& f, int side) {
    const float gy = f.goalCenterY();
    // Keeper, two backs wide of the goal, two forwards just outside the centre circle.
    std::array<Vec2, 5> spots{{{2.0f, 0.0f}, {5.7f, -3.6f}, {5.7f, 3.6f}, {10.5f, -2.3f}, {10.5f, 2.3f}}};
    for (Vec2& s : spots) s = side == 0 ? Vec2{f.minX + s.x, gy + s.y} : Vec2{f.maxX - s.x, gy - s.y};
    return spots;
}

GameObject* addDisc(Engine& engine, const DemoArt& art, const DiscDef& def) {
    GameObject* disc = engine.createObject(def.name);
    disc->setTag(def.tag);
    disc->transform().setPosition(Vec3{def.at, kPieceZ});

    auto* body = disc->addComponent<Rigidbody>();
    body->setMass(kDiscMass);
    body->setDrag(kDiscDrag);
    body->setAngularDrag(kDiscAngularDrag);
    auto* circle = disc->addComponent<CircleCollider>();
    circle->setRadius(kDiscRadius);
    circle->setDepth(kDiscThickness);
    circle->setCenter(Vec3{0.0f, 0.0f, kDiscLift});
    circle->setRestitution(kDiscRestitution);
    circle->setFriction(kFriction);

    const float diameter = 2.0f * kDiscRadius;
    addChildMesh(engine, disc, "Body", art.disc, Material{colors::kWhite, art.discTops[def.side & 1], true},
                 kLayerPieces, Vec3{diameter, diameter, kDiscThickness})
        ->transform()
        .setLocalPosition(Vec3{0.0f, 0.0f, kDiscLift});
    addGroundMark(engine, disc, "Shadow", art, art.shadow, colors::kWhite, diameter * kShadowScale, kShadowOffset,
                  kShadowZ);
    if (!def.flickable) return disc;

    auto* kick = disc->addComponent<AudioSource>();
    kick->clip = art.kick;
    auto* flick = disc->addComponent<DemoFlick>();
    flick->settings.impulsePerUnit = kImpulsePerUnit;
    flick->ring = addGroundMark(engine, disc, "Ring", art, art.ring, kRingColor, diameter * 1.45f, Vec2{0.0f}, kRingZ);
    flick->arrow = addChildMesh(engine, disc, "Aim", art.arrowMesh, Material{colors::kWhite, art.arrow, false},
                                kLayerAim, Vec3{1.0f})
                       ->getComponent<MeshRenderer>();
    flick->ring->setEnabled(false);
    flick->arrow->setEnabled(false);
    return disc;
}

GameObject* addBall(Engine& engine, const DemoArt& art, const Vec2& at, bool rolls) {
    GameObject* ball = engine.createObject("Ball");
    ball->setTag(tags::kBall);
    ball->transform().setPosition(Vec3{at, kPieceZ});

    auto* body = ball->addComponent<Rigidbody>();
    body->setMass(kBallMass);
    body->setDrag(kBallDrag);
    body->setAngularDrag(kBallAngularDrag);
    body->setBullet(true);
    auto* circle = ball->addComponent<CircleCollider>();
    circle->setRadius(kBallRadius);
    circle->setDepth(2.0f * kBallRadius);
    circle->setRestitution(kBallRestitution);
    circle->setFriction(kFriction);

    auto* trail = ball->addComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->startWidth = 1.5f * kBallRadius;
    trail->endWidth = 0.1f;
    trail->startColor = Color{1.0f, 1.0f, 1.0f, 0.35f};
    trail->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    trail->layer = kLayerShadow;

    const float diameter = 2.0f * kBallRadius;
    GameObject* look = addChildMesh(engine, ball, "Body", art.sphere, Material{colors::kWhite, art.ball, true},
                                    kLayerPieces, Vec3{diameter});
    if (rolls) look->addComponent<BallRoll>()->radius = kBallRadius;
    addGroundMark(engine, ball, "Shadow", art, art.shadow, colors::kWhite, diameter * 1.6f, kShadowOffset * 0.8f,
                  kShadowZ);
    return ball;
}

} // namespace demo

void buildDemoScreen(Engine& engine, GameAssets& assets) {
    const demo::DemoArt art = demo::makeDemoArt(assets);
    demo::addCamera(engine, art);
    demo::addPitch(engine, art);
    const char* sideTags[2] = {tags::kPlayer, tags::kOpponent};
    for (int side = 0; side < 2; ++side) {
        const auto spots = demo::formation(art.frame, side);
        for (std::size_t i = 0; i < spots.size(); ++i)
            demo::addDisc(engine, art,
                          {.name = std::string(side == 0 ? "Blue" : "Red") + std::to_string(i + 1),
                           .tag = sideTags[side],
                           .side = side,
                           .at = spots[i]});
    }
    demo::addBall(engine, art, art.frame.center());
    demo::addHint(engine, assets, "Drag a disc back and release to flick it");
}

} // namespace kd
