/*
 * Sets up a small playable pitch: art first, then camera, pitch, five discs a side, the ball and a
 * hint line. makeDemoArt collects the textures, meshes and kick sound in one struct, which the
 * steps after it draw on. formation supplies mirrored start spots, and addDisc turns each into a
 * physics body with its meshes and, where asked, a flick control. Everything here runs once while
 * the screen is built; after that, physics and DemoFlick act on the objects.
 */
#include "screens/DemoScreen.h"

#include "art/GameAssets.h"
#include "art/MeshArt.h"
#include "art/PieceArt.h"
#include "art/SoundArt.h"
#include "core/SidePalette.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "screens/UiBuild.h"
#include "units/DemoFlick.h"

namespace kd {

namespace demo {

using namespace pitch;

namespace {

// Side 1 in its blue with a tricolour, side 2 in its red with a cross, on this off-white: apart at a
// glance.
const Color kWhite{0.97f, 0.97f, 0.96f, 1.0f};
const Color kRingColor{1.0f, 0.92f, 0.55f, 0.9f};
// Shadows a little larger than their disc.
constexpr float kShadowScale = 1.5f;

// A disc's object stands on the pieces' plane with the ball's centre, but the disc itself lies on the
// grass: its mesh (and the collider's ray-cast body) sit this far behind the object, towards the ground.
constexpr float kDiscLift = -pitch::kPieceZ - pitch::kDiscThickness * 0.5f;

// The child starts at the parent's origin. The object is returned so that the caller can shift it
// or fetch its renderer.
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

// Builds its own "HUD" canvas, so it needs nothing from the pitch and can be called after
// everything else.
void addHint(Engine& engine, GameAssets& assets, const std::string& text) {
    GameObject* canvas = engine.createObject("HUD");
    canvas->addComponent<Canvas>();

    GameObject* pill = engine.createObject("Hint", canvas);
    auto* box = pill->addComponent<RectTransform>();
    // Both anchors at the top centre and the pivot on the pill's upper edge: it hangs 6 px below
    // the top and ends at 40 px.
    box->anchorMin = box->anchorMax = Vec2{0.5f, 1.0f};
    box->pivot = Vec2{0.5f, 1.0f};
    box->anchoredPosition = Vec2{0.0f, -6.0f};
    box->sizeDelta = Vec2{520.0f, 34.0f};
    auto* back = pill->addComponent<Image>();
    back->sprite = ui::panel(assets, {.name = "hintPill",
                                      .size = box->sizeDelta,
                                      .radius = box->sizeDelta.y * 0.5f,
                                      .top = Color{0.0f, 0.0f, 0.0f, 0.55f},
                                      .bottom = Color{0.0f, 0.0f, 0.0f, 0.45f},
                                      .border = 1.5f,
                                      .borderColor = Color{1.0f, 1.0f, 1.0f, 0.18f}});
    back->color = colors::kWhite;
    // Keeps the pill from catching the pointer, as it is only there to be read.
    back->raycastTarget = false;

    GameObject* label = engine.createObject("HintText", pill);
    auto* labelBox = label->addComponent<RectTransform>();
    // Anchors at opposite corners with no extra size make the label exactly as large as the pill.
    labelBox->anchorMin = Vec2{0.0f};
    labelBox->anchorMax = Vec2{1.0f};
    labelBox->sizeDelta = Vec2{0.0f};
    auto* t = label->addComponent<Text>();
    t->text = text;
    t->fontSize = 20;
    t->color = Color{1.0f, 1.0f, 1.0f, 0.94f};
}

} // namespace

// makePitchArt has to come first: its frames go into the keys and sizes of the two grass textures,
// which then take their places in the same struct.
DemoArt makeDemoArt(GameAssets& assets) {
    DemoArt a;
    a.pitch = pitch::makePitchArt(assets);
    // A reference, so setting p.grass and p.surround changes the art that is returned. The [=]
    // lambdas below still take their own copy of it.
    pitch::PitchArt& p = a.pitch;
    p.grass = assets.texture(artKey("demoGrass", p.frame), [=] {
        art::PitchTextureDef grass;
        grass.frame = p.frame;
        return art::makePitchTexture(grass);
    });
    // The same grass round the pitch, darker and unmarked.
    p.surround = assets.texture(artKey("demoSurround", p.surroundFrame), [=] {
        art::PitchTextureDef surround;
        surround.name = "surround";
        surround.frame = p.surroundFrame;
        surround.colors.base = Color{0.07f, 0.21f, 0.11f, 1.0f};
        surround.colors.stripe = Color{0.08f, 0.23f, 0.12f, 1.0f};
        surround.pixelsPerUnit = 8.0f;
        surround.stripes = 30;
        surround.markings = false;
        return art::makePitchTexture(surround);
    });
    a.arrow = assets.texture(artKey("demoAimArrow"), [] { return art::makeAimArrowTexture(); });
    // Index 0 is side 1 although its key says 1; addDisc finds the entry through sideIndex.
    a.discTops[0] = assets.texture(artKey("demoDiscTop", 1), [] {
        return art::makeDiscTopTexture({.name = "discTop1",
                                        .colors = {kSide1Palette.disc, kWhite, kSide2Palette.disc},
                                        .pattern = art::FlagPattern::VerticalBands,
                                        .rim = kSide1Palette.rim});
    });
    a.discTops[1] = assets.texture(artKey("demoDiscTop", 2), [] {
        return art::makeDiscTopTexture({.name = "discTop2",
                                        .colors = {kSide2Palette.disc, kWhite},
                                        .pattern = art::FlagPattern::Cross,
                                        .rim = kSide2Palette.rim});
    });
    a.kick = assets.clip(artKey("kick"), [] { return art::makeKickClip(); });
    // The two measures appear in the key and in the maker and must change together, or the key
    // would describe another arrow.
    a.arrowMesh = assets.mesh(artKey("arrow", 0.42f, 0.38f), [] { return Mesh::arrow(0.42f, 0.38f); });
    return a;
}

// Spots are measured from the side's own goal line and the goal's centre height. The order is
// fixed, keeper first, and buildDemoScreen numbers the discs by it.
std::array<Vec2, 5> formation(const art::PitchFrame& f, Side side) {
    const float gy = f.goalCenterY();
    // Keeper, two backs wide of the goal, two forwards just outside the centre circle.
    std::array<Vec2, 5> spots{{{2.0f, 0.0f}, {5.7f, -3.6f}, {5.7f, 3.6f}, {10.5f, -2.3f}, {10.5f, 2.3f}}};
    // Side 2 gets side 1's layout turned by half a circle, not just flipped: {5.7, -3.6} becomes
    // minX + 5.7, gy - 3.6 for side 1 and maxX - 5.7, gy + 3.6 for side 2.
    for (Vec2& s : spots) s = side == Side::One ? Vec2{f.minX + s.x, gy + s.y} : Vec2{f.maxX - s.x, gy - s.y};
    return spots;
}

// Each disc gets a body, a collider, a mesh and a shadow; sound and slingshot are added only for a
// flickable one.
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
    // Cancels the object's height: kPieceZ + kDiscLift is -kDiscThickness / 2, so the disc reaches
    // from z = 0 to -kDiscThickness. The "Body" mesh gets the same shift and has to keep it, or
    // picture and collider would part.
    circle->setCenter(Vec3{0.0f, 0.0f, kDiscLift});
    circle->setRestitution(kDiscRestitution);
    circle->setFriction(kFriction);

    const float diameter = 2.0f * kDiscRadius;
    addChildMesh(engine, disc, "Body", art.pitch.disc,
                 Material{colors::kWhite, art.discTops[sideIndex(def.side)], true}, kLayerPieces,
                 Vec3{diameter, diameter, kDiscThickness})
        ->transform()
        .setLocalPosition(Vec3{0.0f, 0.0f, kDiscLift});
    addGroundMark(engine, art.pitch, disc,
                  {.texture = art.pitch.shadow, .size = diameter * kShadowScale, .offset = kShadowOffset});
    // A disc that stops here can still be pushed by others, as its body and collider are complete.
    if (!def.flickable) return disc;

    auto* kick = disc->addComponent<AudioSource>();
    kick->clip = art.kick;
    auto* flick = disc->addComponent<DemoFlick>();
    flick->settings.impulsePerUnit = kImpulsePerUnit;
    // Ring and arrow are children of the disc, so they travel with it; DemoFlick is given their
    // renderers, not the objects.
    flick->ring =
        addGroundMark(
            engine, art.pitch, disc,
            {.name = "Ring", .texture = art.pitch.ring, .color = kRingColor, .size = diameter * 1.45f, .z = kRingZ})
            ->getComponent<MeshRenderer>();
    flick->arrow = addChildMesh(engine, disc, "Aim", art.arrowMesh, Material{colors::kWhite, art.arrow, false},
                                kLayerAim, Vec3{1.0f})
                       ->getComponent<MeshRenderer>();
    // Both start hidden, so a disc at rest shows neither.
    flick->ring->setEnabled(false);
    flick->arrow->setEnabled(false);
    return disc;
}

} // namespace demo

void buildDemoScreen(Engine& engine, GameAssets& assets) {
    const demo::DemoArt art = demo::makeDemoArt(assets);
    pitch::addCamera(engine, art.pitch);
    pitch::addPitch(engine, art.pitch);
    for (const Side side : kSides) {
        const auto spots = demo::formation(art.pitch.frame, side);
        // Names run from "Blue1" to "Blue5" and "Red1" to "Red5". `flickable` keeps its default of
        // true, so the discs of both sides can be dragged.
        for (std::size_t i = 0; i < spots.size(); ++i)
            demo::addDisc(engine, art,
                          {.name = std::string(side == Side::One ? "Blue" : "Red") + std::to_string(i + 1),
                           .tag = side == Side::One ? tags::kPlayer : tags::kOpponent,
                           .side = side,
                           .at = spots[i]});
    }
    // The ball starts at the frame's centre, clear of the forwards placed outside the centre
    // circle.
    pitch::addBall(engine, art.pitch, art.pitch.frame.center());
    demo::addHint(engine, assets, "Drag a disc back and release to flick it");
}

} // namespace kd
