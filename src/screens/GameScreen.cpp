#include "screens/GameScreen.h"

#include "art/GameAssets.h"
#include "core/Check.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/SidePalette.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "frontend/SoccerFieldBgController.h"
#include "match/GlobalGameManager.h"
#include "match/PauseManager.h"
#include "screens/AdsResource.h"
#include "screens/AimLayout.h"
#include "screens/PauseLayout.h"
#include "screens/SoundManagerResource.h"
#include "teams/FormationManager.h"
#include "teams/MatchState.h"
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

using namespace pitch;

// A unit's object stands on the pieces' plane turned so that its forward axis is world −y and its right
// axis world +x: the aiming code reads drag angles against those two axes. Its disc lies on the grass
// behind the object, facing the camera.
const Quat kUnitTurn = eulerDegrees({90.0f, 0.0f, 0.0f});
constexpr float kUnitLift = -kPieceZ - kDiscThickness * 0.5f;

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
    body->setDrag(kDiscDrag);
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
    addGroundMark(engine, art.pitch, unit,
                  {.texture = art.pitch.shadow, .size = diameter * 1.5f, .offset = kShadowOffset});
    GameObject* ring = addGroundMark(engine, art.pitch, unit,
                                     {.name = "SelectionCircle",
                                      .texture = art.pitch.ring,
                                      .color = def.ring,
                                      .size = diameter * 1.5f,
                                      .z = kRingZ});
    ring->getComponent<MeshRenderer>()->setEnabled(false);

    if (def.human) {
        unit->addComponent<playerController>()->selectionCircle = ring;
        unit->addComponent<playerColliderManager>();
    } else {
        unit->addComponent<OpponentUnitController>()->selectionCircle = ring;
    }
    return unit;
}

// One side's units, named `prefix` followed by the slot (1 … 5), at `spots` in slot order.
struct TeamDef {
    const char* tag = tags::kPlayer;
    std::string prefix;
    std::vector<Vec2> spots;
    TexturePtr texture;
    Color ring = kSide1Palette.ring;
    bool human = true;
};

void addTeam(Engine& engine, const GameArt& art, const TeamDef& def) {
    for (std::size_t slot = 0; slot < def.spots.size(); ++slot)
        addUnit(
            engine, art,
            UnitDef{def.prefix + std::to_string(slot + 1), def.tag, def.spots[slot], def.texture, def.ring, def.human});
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
LazyList<Material> groundPitches(GameAssets& assets) { return assets.groundPitches(PitchArt{}.frame); }
LazyList<Material> groundSurrounds(GameAssets& assets) {
    const PitchArt frames;
    return assets.groundSurrounds(frames.surroundFrame, frames.frame);
}

} // namespace

GameArt makeGameArt(GameAssets& assets) {
    GameArt art;
    art.pitch = makePitchArt(assets);
    art.flags = assets.flagSprites();
    art.side1Units = assets.unitTextures(kSide1Palette.disc);
    art.side2Units = assets.unitTextures(kSide2Palette.disc);
    art.unitMesh = assets.mesh(artKey("unitDisc"), makeUnitMesh);
    art.groundPitches = groundPitches(assets);
    art.groundSurrounds = groundSurrounds(assets);
    art.chooseGround = [&assets](int ground) { assets.chooseGround(ground); };
    return art;
}

void prepareGameArt(GameAssets& assets, int groundId) {
    assets.chooseGround(groundId);
    assets.prepare([groundId](GameAssets& a) {
        entryOrFirst(groundPitches(a), groundId);
        entryOrFirst(groundSurrounds(a), groundId);
    });
}

GameObject* addMatchStage(Engine& engine, const GameArt& art) {
    engine.time().timeScale = 1.0f;
    engine.time().fixedDeltaTime = 0.02f;
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);

    GameObject* camera = addCamera(engine, art.pitch);
    addPitch(engine, art.pitch);
    // The stored ground dresses the pitch, and the grass round it, once the match starts.
    GameObject* pitch = engine.find("Pitch");
    require(pitch != nullptr, "match screen has no 'Pitch' for its ground");
    auto* ground = pitch->addComponent<SoccerFieldBgController>();
    ground->availableFields = art.groundPitches;
    ground->surroundFields = art.groundSurrounds;
    ground->groundDrawn = art.chooseGround;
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
    addTeam(engine, art, {.prefix = "PlayerUnit-", .spots = side1, .texture = entryOrFirst(art.side1Units, p1)});
    addTeam(engine, art,
            {.tag = tags::kPlayer2,
             .prefix = "Player2Unit-",
             .spots = side2,
             .texture = entryOrFirst(art.side2Units, p2),
             .ring = kSide2Palette.ring});
    addTeam(engine, art,
            {.tag = tags::kOpponent,
             .prefix = "OpponentUnit-",
             .spots = side2,
             .texture = entryOrFirst(art.side2Units, cpu),
             .ring = kSide2Palette.ring,
             .human = false});
}

GlobalGameManager& addMatchControllers(Engine& engine, GameAssets& assets, const GameArt& art) {
    GameObject* playerAI = engine.createObject("PlayerAI");
    playerAI->setTag(tags::kPlayerAI);
    auto* players = playerAI->addComponent<PlayerAI>();
    players->availableFlags = art.side1Units;
    players->player2Flags = art.side2Units;
    // Made before the controller, so the CPU's set-up names side 2 even in a two-player match, where
    // the controller then switches it off.
    GameObject* opponentAI = engine.createObject("OpponentAI");
    opponentAI->setTag(tags::kOpponentAI);
    opponentAI->addComponent<OpponentAI>()->availableFlags = art.side2Units;

    GameObject* controllerObject = engine.createObject("GameController");
    controllerObject->setTag(tags::kGameController);
    auto* controller = controllerObject->addComponent<GlobalGameManager>();
    controller->AllFlags = art.flags;
    auto* pause = engine.createObject("PauseManager")->addComponent<PauseManager>();
    buildGameHud(engine, assets, art, *controller, *pause);

    // Formations are for the match, not the shoot-out; the second human's only in a two-player match.
    Preferences& prefs = engine.prefs();
    const PauseLayoutDef panels{.formations = engine.activeSceneName() == screens::kGame,
                                .secondHuman =
                                    gameModeFromStored(prefs.getInt(keys::kGameMode)) == GameMode::TwoPlayers,
                                .tournament = prefs.getInt(keys::kIsTournament) == 1};
    pause->buildPanels = [&engine, &assets, pause, panels] { addPausePanels(engine, assets, *pause, panels); };
    // The screens after the match are painted ahead while it is paused, when a player may leave, and once
    // it is over.
    pause->pauseChanged = [&engine, &assets](bool paused) {
        assets.lookAhead(paused || engine.runState<MatchState>().gameIsFinished);
    };
    controller->finishing = [&assets] { assets.lookAhead(true); };
    preparePausePanels(assets, panels);
    return *controller;
}

void buildGameScreen(Engine& engine, GameAssets& assets) {
    // The stored ground's surfaces are the screen's slowest art: unless the ground screen had them made
    // already, the worker makes them while the rest is built, before the ground controller needs them.
    prepareGameArt(assets, engine.prefs().getInt(keys::kGameField));
    const GameArt art = makeGameArt(assets);
    const art::PitchFrame& f = art.pitch.frame;
    makeRoomForHud(addMatchStage(engine, art));
    addGoalTrigger(engine, f, tags::kPlayerGoalTrigger, -1.0f);
    addGoalTrigger(engine, f, tags::kOpponentGoalTrigger, 1.0f);
    GameObject* basket = engine.createObject("PlayerBasketCenter");
    basket->setTag(tags::kPlayerBasketCenter);
    basket->transform().setPosition(Vec3{f.minX - kGoalDepth * 0.5f, f.goalCenterY(), kPieceZ});

    // The match spins the ball itself after a hit, so it has no rolling look of its own.
    GameObject* ball = addBall(engine, art.pitch, Vec2{0.0f, -0.914f}, false);
    ball->addComponent<BallManager>();

    addTeams(engine, art, formationSpots(1.0f), formationSpots(-1.0f));
    addAimingObjects(engine, assets, art);
    addMatchControllers(engine, assets, art);
}

} // namespace kd
