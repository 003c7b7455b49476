#include "screens/PitchLayout.h"

#include "art/GameAssets.h"
#include "art/MeshArt.h"
#include "art/PieceArt.h"
#include "core/Tags.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "presentation/BallRoll.h"
#include "presentation/GroundShadow.h"

#include <cmath>

namespace kd::pitch {

namespace {

const Color kBoardColor{0.93f, 0.94f, 0.96f, 1.0f};
const Color kFrameColor{0.98f, 0.98f, 0.98f, 1.0f};
const Color kNetBarColor{0.80f, 0.82f, 0.85f, 1.0f};
// A shade over whatever ground lies under the net, so the goals suit every pitch.
const Color kGoalFloorColor{0.0f, 0.0f, 0.0f, 0.38f};
const Color kNetShadowColor{0.0f, 0.0f, 0.0f, 0.35f};
// The net's shadow falls as the pieces' do, further for its height.
const Vec2 kNetShadowOffset{0.15f, -0.3f};
const Color kBackground{0.04f, 0.10f, 0.07f, 1.0f};

// Boards as drawn: low and narrow, their inner faces on the lines.
constexpr float kBoardWidth = 0.45f;
constexpr float kBoardHeight = 0.3f;
// Goal frame: crossbar and net bars at the height of the net's roof. Lower than a real goal would be
// beside a ball this size: seen from the camera's height a tall goal leans far out of the picture.
constexpr float kGoalHeight = 0.75f;
constexpr float kBarThickness = 0.16f;
constexpr float kNetBarThickness = 0.09f;
constexpr float kNetWallThickness = 0.3f;
// Space kept round the pitch and goals when framing the view, world units.
constexpr float kViewBorderX = 0.4f;
constexpr float kViewBorderY = 1.2f;

struct Piece {
    MeshPtr mesh;
    Material material;
    int layer = kLayerGround;
    Vec3 at{0.0f};
    Vec3 size{1.0f};
};

GameObject* addMesh(Engine& engine, const std::string& name, const Piece& p, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    if (parent)
        o->transform().setLocalPosition(p.at);
    else
        o->transform().setPosition(p.at);
    o->transform().setLocalScale(p.size);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = p.mesh;
    r->material = p.material;
    r->layer = p.layer;
    return o;
}

Material lit(const Color& c) { return Material{c, nullptr, true}; }
Material flat(const Color& c, TexturePtr texture = nullptr) { return Material{c, std::move(texture), false}; }

// A static collider of `size` centred at `centre` (x–y), with no picture of its own.
GameObject* addWall(Engine& engine, const std::string& name, const std::string& tag, Vec2 centre, Vec2 size,
                    float restitution) {
    GameObject* o = engine.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(Vec3{centre, kPieceZ});
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(Vec3{size, 1.0f});
    box->setRestitution(restitution);
    box->setFriction(kFriction);
    return o;
}

// A board drawn from x0 … x1, y0 … y1 (any order), standing on the ground.
void addBoard(Engine& engine, const PitchArt& art, const std::string& name, Vec2 a, Vec2 b) {
    const Vec2 centre = (a + b) * 0.5f;
    const Vec2 size = glm::abs(b - a);
    addMesh(
        engine, name,
        Piece{art.box, lit(kBoardColor), kLayerPieces, Vec3{centre, -kBoardHeight * 0.5f}, Vec3{size, kBoardHeight}});
}

void addBoards(Engine& engine, const PitchArt& art) {
    const art::PitchFrame& f = art.frame;
    const float t = kWallThickness, w = kBoardWidth;
    // Touch lines: long enough to close the corners behind the goal lines.
    const float span = f.width() + 2.0f * (kGoalDepth + t);
    addWall(engine, "WallTop", tags::kWall, {f.center().x, f.maxY + t * 0.5f}, {span, t}, kBoardRestitution);
    addWall(engine, "WallBottom", tags::kWall, {f.center().x, f.minY - t * 0.5f}, {span, t}, kBoardRestitution);
    addBoard(engine, art, "BoardTop", {f.minX - w, f.maxY}, {f.maxX + w, f.maxY + w});
    addBoard(engine, art, "BoardBottom", {f.minX - w, f.minY - w}, {f.maxX + w, f.minY});

    // Goal lines, either side of each mouth.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side < 0.0f ? f.minX : f.maxX;
        const std::string label = side < 0.0f ? "Left" : "Right";
        const float lowLength = f.goalMinY - f.minY + t;
        const float highLength = f.maxY - f.goalMaxY + t;
        addWall(engine, "Wall" + label + "Low", tags::kWall, {x + side * t * 0.5f, f.goalMinY - lowLength * 0.5f},
                {t, lowLength}, kBoardRestitution);
        addWall(engine, "Wall" + label + "High", tags::kWall, {x + side * t * 0.5f, f.goalMaxY + highLength * 0.5f},
                {t, highLength}, kBoardRestitution);
        addBoard(engine, art, "Board" + label + "Low", {x, f.minY}, {x + side * w, f.goalMinY});
        addBoard(engine, art, "Board" + label + "High", {x, f.goalMaxY}, {x + side * w, f.maxY});
    }
}

void addGoal(Engine& engine, const PitchArt& art, float side) {
    const art::PitchFrame& f = art.frame;
    const std::string label = side < 0.0f ? "Left" : "Right";
    const float x = side < 0.0f ? f.minX : f.maxX;
    const float mouth = f.goalMaxY - f.goalMinY;
    const float gy = f.goalCenterY();
    const float back = x + side * kGoalDepth;
    const float roofZ = -kGoalHeight;

    addMesh(engine, "GoalFloor" + label,
            Piece{art.quad, flat(kGoalFloorColor), kLayerGround, Vec3{(x + back) * 0.5f, gy, -0.001f},
                  Vec3{kGoalDepth, mouth, 1.0f}});
    addMesh(engine, "NetShadow" + label,
            Piece{art.quad, flat(kNetShadowColor, art.net), kLayerShadow,
                  Vec3{Vec2{(x + back) * 0.5f, gy} + kNetShadowOffset, -0.002f}, Vec3{kGoalDepth, mouth, 1.0f}});
    // The net's roof and the bars round it stand above everything that can enter the goal.
    addMesh(engine, "Net" + label,
            Piece{art.quad, flat(colors::kWhite, art.net), kLayerGoals, Vec3{(x + back) * 0.5f, gy, roofZ},
                  Vec3{kGoalDepth, mouth, 1.0f}});
    addMesh(engine, "Crossbar" + label,
            Piece{art.box, lit(kFrameColor), kLayerGoals, Vec3{x, gy, roofZ},
                  Vec3{kBarThickness, mouth + 2.0f * kPostRadius, kBarThickness}});
    addMesh(engine, "NetBack" + label,
            Piece{art.box, lit(kNetBarColor), kLayerGoals, Vec3{back, gy, roofZ},
                  Vec3{kNetBarThickness, mouth, kNetBarThickness}});
    for (const float y : {f.goalMinY, f.goalMaxY}) {
        addMesh(engine, "NetSide" + label,
                Piece{art.box, lit(kNetBarColor), kLayerGoals, Vec3{(x + back) * 0.5f, y, roofZ},
                      Vec3{kGoalDepth, kNetBarThickness, kNetBarThickness}});

        GameObject* post = engine.createObject("GatePost" + label);
        post->setTag(tags::kGatePost);
        post->transform().setPosition(Vec3{x, y, -kGoalHeight * 0.5f});
        auto* circle = post->addComponent<CircleCollider>();
        circle->setRadius(kPostRadius);
        circle->setDepth(kGoalHeight);
        circle->setRestitution(kBoardRestitution);
        addMesh(engine, "Post",
                Piece{art.disc, lit(kFrameColor), kLayerGoals, Vec3{0.0f},
                      Vec3{2.0f * kPostRadius, 2.0f * kPostRadius, kGoalHeight}},
                post);
    }

    // Nets catch the ball: sides and back, soft.
    const float netLength = kGoalDepth + kNetWallThickness;
    const float midX = x + side * netLength * 0.5f;
    addWall(engine, "NetWallLow" + label, tags::kGoalNet, {midX, f.goalMinY - kNetWallThickness * 0.5f},
            {netLength, kNetWallThickness}, kNetRestitution);
    addWall(engine, "NetWallHigh" + label, tags::kGoalNet, {midX, f.goalMaxY + kNetWallThickness * 0.5f},
            {netLength, kNetWallThickness}, kNetRestitution);
    addWall(engine, "NetWallBack" + label, tags::kGoalNet, {back + side * kNetWallThickness * 0.5f, gy},
            {kNetWallThickness, mouth + 2.0f * kNetWallThickness}, kNetRestitution);
}

} // namespace

void addPitch(Engine& engine, const PitchArt& art) {
    const art::PitchFrame& f = art.frame;
    addMesh(engine, "Surround",
            Piece{art.surroundMesh, flat(colors::kWhite, art.surround), kLayerGround,
                  Vec3{art.surroundFrame.center(), 0.05f},
                  Vec3{art.surroundFrame.width(), art.surroundFrame.height(), 1.0f}});
    addMesh(engine, "Pitch",
            Piece{art.quad, flat(colors::kWhite, art.grass), kLayerGround, Vec3{f.center(), 0.0f},
                  Vec3{f.width(), f.height(), 1.0f}});
    addBoards(engine, art);
    addGoal(engine, art, -1.0f);
    addGoal(engine, art, 1.0f);
}

GameObject* addCamera(Engine& engine, const PitchArt& art) {
    const art::PitchFrame& f = art.frame;
    GameObject* o = engine.createObject("Main Camera");
    o->setTag(tags::kMainCamera);
    o->transform().setPosition(Vec3{f.center(), kCameraZ});
    auto* camera = o->addComponent<Camera>();
    camera->backgroundColor = kBackground;
    // The pitch and the pieces along its bottom board stay in view above an ad banner.
    camera->shrinkForInset = true;
    // A perspective view: the discs' sides and the boards' inner faces show towards the edges, which
    // is what makes a top-down table read as solid pieces rather than flat counters.
    // Wide enough for the back of each net's roof, which perspective pushes outwards.
    const float distance = -kCameraZ;
    const float roofBack = (f.width() * 0.5f + kGoalDepth) * distance / (distance - kGoalHeight);
    const float halfWidth = roofBack + kViewBorderX;
    const float halfHeight = std::max(halfWidth / camera->aspect(), f.height() * 0.5f + kViewBorderY);
    camera->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / distance));
    return o;
}

PitchArt makePitchArt(GameAssets& assets) {
    PitchArt a;
    const art::PitchFrame& f = a.frame;
    const Vec2 netSize{kGoalDepth, f.goalMaxY - f.goalMinY};
    a.net =
        assets.texture(artKey("net", netSize), [=] { return art::makeNetTexture({.name = "net", .size = netSize}); });
    a.shadow = assets.texture(artKey("shadow", art::ShadowTextureDef{}), [] { return art::makeShadowTexture(); });
    a.ring = assets.texture(artKey("ring", art::RingTextureDef{}), [] { return art::makeRingTexture(); });
    a.ball = assets.texture(artKey("ball"), [] { return art::makeBallTexture(); });
    a.disc = assets.mesh(artKey("disc", 48), [] { return Mesh::disc(48); });
    a.sphere = assets.mesh(artKey("sphere", 14, 24), [] { return Mesh::sphere(14, 24); });
    a.quad = assets.mesh(artKey("quad"), [] { return Mesh::quad(); });
    // The surround only shows round the pitch, so the cells under it are left out.
    const Vec2 surroundSize{a.surroundFrame.width(), a.surroundFrame.height()};
    const Vec2 holeMin = (Vec2{f.minX, f.minY} - a.surroundFrame.center()) / surroundSize;
    const Vec2 holeMax = (Vec2{f.maxX, f.maxY} - a.surroundFrame.center()) / surroundSize;
    const art::Box hole{holeMin.x, holeMin.y, holeMax.x, holeMax.y};
    a.surroundMesh = assets.mesh(artKey("grid", 40, 24, hole), [&] { return art::makeGridMesh(40, 24, hole); });
    a.box = assets.mesh(artKey("box"), [] { return art::makeBoxMesh(); });
    return a;
}

GameObject* addGroundMark(Engine& engine, const PitchArt& art, GameObject* piece, const GroundMarkDef& def) {
    GameObject* o = engine.createObject(def.name, piece);
    o->transform().setLocalScale(Vec3{def.size, def.size, 1.0f});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = art.quad;
    r->material = Material{def.color, def.texture, false};
    r->layer = kLayerShadow;
    auto* follow = o->addComponent<GroundShadow>();
    follow->offset = def.offset;
    follow->height = def.z;
    const Vec3 at = piece->transform().position();
    o->transform().setPosition(Vec3{at.x + def.offset.x, at.y + def.offset.y, def.z});
    o->transform().setRotation(Quat{1, 0, 0, 0});
    return o;
}

GameObject* addBall(Engine& engine, const PitchArt& art, const Vec2& at, bool rolls) {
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
    GameObject* look = addMesh(
        engine, "Body",
        Piece{art.sphere, Material{colors::kWhite, art.ball, true}, kLayerPieces, Vec3{0.0f}, Vec3{diameter}}, ball);
    // The view is wide: drawn in true perspective, a ball near the boards would look like an egg.
    look->getComponent<MeshRenderer>()->keepsShape = true;
    if (rolls) look->addComponent<BallRoll>()->radius = kBallRadius;
    addGroundMark(engine, art, ball,
                  {.texture = art.shadow, .size = diameter * 1.6f, .offset = kShadowOffset * 0.8f, .z = kShadowZ});
    return ball;
}

} // namespace kd::pitch
