#include "screens/GameScreen.h"

#include "art/GameAssets.h"
#include "core/Check.h"
#include "core/Sides.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "frontend/PrefKeys.h"
#include "frontend/SoccerFieldBgController.h"
#include "match/GlobalGameManager.h"
#include "match/PauseManager.h"
#include "screens/AimLayout.h"
#include "screens/GroundShadow.h"
#include "screens/PauseLayout.h"
#include "screens/SoundLayout.h"
#include "teams/FormationManager.h"
#include "teams/OpponentAI.h"
#include "teams/PlayerAI.h"
#include "units/BallManager.h"
#include "units/OpponentUnitController.h"
#include "units/playerColliderManager.h"
#include "units/playerController.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>
#include <memory>

namespace kd {

namespace {

using namespace demo;

// A unit's object stands on the pieces' plane turned so that its forward axis is world −y and its right
// axis world +x: the aiming code reads drag angles against those two axes. Its disc lies on the grass
// behind the object, facing the camera.
const Quat kUnitTurn = eulerDegrees({90.0f, 0.0f, 0.0f});
constexpr float kUnitLift = -kPieceZ - kDiscThickness * 0.5f;
const Color kRingPlayer{1.0f, 0.92f, 0.45f, 0.95f};
const Color kRingOpponent{1.0f, 0.45f, 0.40f, 0.95f};
const Vec2 kShadowOffset{0.16f, -0.22f};

// Feel of a match, chosen against the shot strengths of the aiming rules (an impulse of about 23 to 27
// for a full drag on a disc of mass 1): drag 1.5 lets a full flick from the centre circle run about
// 16 units, deep into the other half, and brings it down to a crawl (under 0.3 units/s) by the end of
// the 3 s the pieces are given to roll. Mass, restitution and size are the demo's: the ball, a third
// of a disc's weight, leaves a hit faster than the disc and is a bullet so it never slips through a
// post or a board.
constexpr float kUnitDrag = 1.5f;

// The disc mesh baked for a unit's turned object: diameter and thickness applied, lifted onto the
// grass, and turned back so it faces the camera.
MeshPtr makeUnitMesh() {
    auto mesh = std::make_shared<Mesh>(*Mesh::disc(48));
    mesh->name = "unitDisc";
    const float diameter = 2.0f * kDiscRadius;
    const glm::mat3 scale{diameter, 0, 0, 0, diameter, 0, 0, 0, kDiscThickness};
    const glm::mat3 normalScale = glm::inverseTranspose(scale);
    const Quat back = glm::inverse(kUnitTurn);
    for (MeshVertex& v : mesh->vertices) {
        v.position = back * (scale * v.position + Vec3{0.0f, 0.0f, kUnitLift});
        v.normal = glm::normalize(back * (normalScale * v.normal));
    }
    return mesh;
}

GameObject* addGroundMark(Engine& engine, GameObject* unit, const std::string& name, const GameArt& art,
                          TexturePtr texture, Color color, float size, Vec2 offset, float z) {
    GameObject* o = engine.createObject(name, unit);
    o->transform().setLocalScale(Vec3{size, size, 1.0f});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = art.pitch.quad;
    r->material = Material{color, std::move(texture), false};
    r->layer = kLayerShadow;
    auto* follow = o->addComponent<GroundShadow>();
    follow->offset = offset;
    follow->height = z;
    const Vec3 at = unit->transform().position();
    o->transform().setPosition(Vec3{at.x + offset.x, at.y + offset.y, z});
    o->transform().setRotation(Quat{1, 0, 0, 0});
    return o;
}

struct UnitDef {
    std::string name;
    const char* tag;
    Vec2 at;
    TexturePtr texture;
    Color ring;
    bool human;
};

GameObject* addUnit(Engine& engine, const GameArt& art, const UnitDef& def) {
    GameObject* unit = engine.createObject(def.name);
    unit->setTag(def.tag);
    unit->transform().setPosition(Vec3{def.at, kPieceZ});
    unit->transform().setRotation(kUnitTurn);

    auto* body = unit->addComponent<Rigidbody>();
    body->setMass(kDiscMass);
    body->setDrag(kUnitDrag);
    body->setAngularDrag(kDiscAngularDrag);
    // The flag stays upright and the aiming axes stay put: a flicked disc slides, it does not spin.
    body->setFreezeRotation(true);
    auto* circle = unit->addComponent<CircleCollider>();
    circle->setRadius(kDiscRadius);
    circle->setDepth(1.0f);
    circle->setRestitution(kDiscRestitution);
    circle->setFriction(kFriction);

    auto* look = unit->addComponent<MeshRenderer>();
    look->mesh = art.unitMesh;
    look->material = Material{colors::kWhite, def.texture, true};
    look->layer = kLayerPieces;

    const float diameter = 2.0f * kDiscRadius;
    addGroundMark(engine, unit, "Shadow", art, art.pitch.shadow, colors::kWhite, diameter * 1.5f, kShadowOffset,
                  -0.01f);
    GameObject* ring =
        addGroundMark(engine, unit, "SelectionCircle", art, art.pitch.ring, def.ring, diameter * 1.5f, Vec2{0.0f}, -0.02f);
    ring->getComponent<MeshRenderer>()->setEnabled(false);

    if (def.human) {
        unit->addComponent<playerController>()->selectionCircle = ring;
        unit->addComponent<playerColliderManager>();
    } else {
        unit->addComponent<OpponentUnitController>()->selectionCircle = ring;
    }
    return unit;
}

void addTeam(Engine& engine, const GameArt& art, const char* tag, const std::string& prefix,
             const std::vector<Vec2>& spots, const TexturePtr& texture, Color ring, bool human) {
    for (std::size_t slot = 0; slot < spots.size(); ++slot)
        addUnit(engine, art, UnitDef{prefix + std::to_string(slot + 1), tag, spots[slot], texture, ring, human});
}

// Slot by slot, formation 0 with x multiplied by `mirror`.
std::vector<Vec2> formationSpots(float mirror) {
    std::vector<Vec2> spots;
    for (int slot = 0; slot < 5; ++slot) {
        const Vec3 spot = FormationManager::getPositionInFormation(0, slot);
        spots.push_back(Vec2{spot.x * mirror, spot.y});
    }
    return spots;
}

} // namespace

// A goal's trigger fills its net; its position is also where "near the goal" is measured from.
GameObject* addGoalTrigger(Engine& engine, const art::PitchFrame& f, const char* tag, float side) {
    GameObject* o = engine.createObject(side < 0 ? "PlayerGoal" : "OpponentGoal");
    o->setTag(tag);
    const float lineX = side < 0 ? f.minX : f.maxX;
    // The ball has crossed the line once its centre is a radius behind it.
    const float depth = kGoalDepth - kBallRadius;
    o->transform().setPosition(Vec3{lineX + side * (kBallRadius + depth * 0.5f), f.goalCenterY(), kPieceZ});
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(Vec3{depth, f.goalMaxY - f.goalMinY, 1.0f});
    box->setTrigger(true);
    return o;
}

namespace {

// The camera sees the pitch below a strip at the top of the screen that the HUD covers.
void makeRoomForHud(GameObject* camera) {
    constexpr float kHudPixels = 84.0f;
    auto* cam = camera->getComponent<Camera>();
    const float distance = -kCameraZ + kPieceZ;
    const float halfHeight = distance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const float grown = halfHeight * 720.0f / (720.0f - kHudPixels);
    cam->fieldOfView = glm::degrees(2.0f * std::atan(grown / distance));
    const Vec3 at = camera->transform().position();
    camera->transform().setPosition(at + Vec3{0.0f, kHudPixels * 0.5f * (2.0f * grown / 720.0f), 0.0f});
}

// Every ground's pitch and the grass round it, over the match's frames.
LazyList<Material> groundPitches(GameAssets& assets) { return assets.groundPitches(demo::DemoArt{}.frame); }
LazyList<Material> groundSurrounds(GameAssets& assets) {
    const demo::DemoArt frames;
    return assets.groundSurrounds(frames.surroundFrame, frames.frame);
}

} // namespace

GameArt makeGameArt(GameAssets& assets) {
    GameArt art;
    art.pitch = makePitchPieces(assets);
    art.flags = assets.flagSprites();
    art.unitTextures = assets.unitTextures();
    art.unitMesh = assets.mesh(artKey("unitDisc"), makeUnitMesh);
    art.groundPitches = groundPitches(assets);
    art.groundSurrounds = groundSurrounds(assets);
    return art;
}

void prepareGameArt(GameAssets& assets, int groundId) {
    assets.prepare([groundId](GameAssets& a) {
        entryOrFirst(groundPitches(a), groundId);
        entryOrFirst(groundSurrounds(a), groundId);
    });
}

GameObject* addMatchStage(Engine& engine, const GameArt& art) {
    engine.time().timeScale = 1.0f;
    engine.time().fixedDeltaTime = 0.02f;
    engine.instantiate(resources::kSoundManager);

    GameObject* camera = addCamera(engine, art.pitch);
    addPitch(engine, art.pitch);
    // The stored ground dresses the pitch, and the grass round it, once the match starts.
    GameObject* pitch = engine.find("Pitch");
    require(pitch != nullptr, "match screen has no 'Pitch' for its ground");
    auto* ground = pitch->addComponent<SoccerFieldBgController>();
    ground->availableFields = art.groundPitches;
    ground->surroundFields = art.groundSurrounds;
    if (GameObject* surround = engine.find("Surround")) ground->surround = surround->getComponent<MeshRenderer>();
    return camera;
}

void addTeams(Engine& engine, const GameArt& art, const std::vector<Vec2>& side1, const std::vector<Vec2>& side2) {
    // Until the line-up dresses them, units wear the teams stored for this match. A second human's
    // team defaults to 1 when none was ever stored, as in the two-player line-up.
    Preferences& prefs = engine.prefs();
    const int p1 = prefs.getInt(keys::kPlayerFlag);
    const int p2 = prefs.hasKey(keys::kPlayer2Flag) ? prefs.getInt(keys::kPlayer2Flag) : 1;
    const int cpu = prefs.getInt(keys::kOpponentFlag);
    addTeam(engine, art, tags::kPlayer, "PlayerUnit-", side1, entryOrFirst(art.unitTextures, p1), kRingPlayer, true);
    addTeam(engine, art, tags::kPlayer2, "Player2Unit-", side2, entryOrFirst(art.unitTextures, p2), kRingOpponent,
            true);
    addTeam(engine, art, tags::kOpponent, "OpponentUnit-", side2, entryOrFirst(art.unitTextures, cpu), kRingOpponent,
            false);
}

GlobalGameManager& addMatchControllers(Engine& engine, GameAssets& assets, const GameArt& art) {
    GameObject* playerAI = engine.createObject("PlayerAI");
    playerAI->setTag("playerAI");
    playerAI->addComponent<PlayerAI>()->availableFlags = art.unitTextures;
    // Made before the controller, so the CPU's set-up names side 2 even in a two-player match, where
    // the controller then switches it off.
    GameObject* opponentAI = engine.createObject("OpponentAI");
    opponentAI->setTag("opponentAI");
    opponentAI->addComponent<OpponentAI>()->availableFlags = art.unitTextures;

    GameObject* controllerObject = engine.createObject("GameController");
    controllerObject->setTag("GameController");
    auto* controller = controllerObject->addComponent<GlobalGameManager>();
    controller->AllFlags = art.flags;
    auto* pause = engine.createObject("PauseManager")->addComponent<PauseManager>();
    buildGameHud(engine, assets, art, *controller, *pause);

    // Formations are for the match, not the shoot-out; the second human's only in a two-player match.
    Preferences& prefs = engine.prefs();
    addPausePanels(engine, assets, *pause,
                   {.formations = engine.activeSceneName() == screens::kGame,
                    .secondHuman = prefs.getInt(keys::kGameMode) == 1,
                    .tournament = prefs.getInt(keys::kIsTournament) == 1});
    return *controller;
}

void buildGameScreen(Engine& engine, GameAssets& assets) {
    // The stored ground's surfaces are the screen's slowest art: unless the ground screen had them made
    // already, the worker makes them while the rest is built, before the ground controller needs them.
    prepareGameArt(assets, engine.prefs().getInt(keys::kGameField));
    const GameArt art = makeGameArt(assets);
    const art::PitchFrame& f = art.pitch.frame;
    makeRoomForHud(addMatchStage(engine, art));
    addGoalTrigger(engine, f, "playerGoalTrigger", -1.0f);
    addGoalTrigger(engine, f, "opponentGoalTrigger", 1.0f);
    GameObject* basket = engine.createObject("PlayerBasketCenter");
    basket->setTag("PlayerBasketCenter");
    basket->transform().setPosition(Vec3{f.minX - kGoalDepth * 0.5f, f.goalCenterY(), kPieceZ});

    // The match spins the ball itself after a hit, so it has no rolling look of its own.
    GameObject* ball = addBall(engine, art.pitch, Vec2{0.0f, -0.914f}, false);
    ball->addComponent<BallManager>();

    addTeams(engine, art, formationSpots(1.0f), formationSpots(-1.0f));
    addAimingObjects(engine, assets, art);
    addMatchControllers(engine, assets, art);
}

} // namespace kd
