// The penalty shoot-out's layout: the match's stage and controllers, re-framed and re-dressed for ten
// kicks at one goal.

#include "screens/PenaltyScreen.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "match/GlobalGameManager.h"
#include "modes/GoalKeeperController.h"
#include "modes/PenaltyBoard.h"
#include "modes/PenaltyController.h"
#include "screens/AimLayout.h"
#include "screens/GameScreen.h"
#include "screens/UiBuild.h"
#include "teams/MatchState.h"
#include "units/BallManager.h"

#include <cmath>
#include <string>

namespace kd {

namespace {

using namespace pitch;
using ui::at;
using ui::element;

// What the shoot-out shows besides the match's art, made with it on the first visit.
struct PenaltyArt {
    GameArt match;
    SpritePtr socket, lit, miss, ring, caption, hint;
};

constexpr float kLampSize = 32.0f;
constexpr float kLampGap = 8.0f;
constexpr Vec2 kCaptionSize{640, 96};
constexpr Vec2 kHintSize{520, 70};
const Color kInk{1.0f, 1.0f, 1.0f, 0.96f};
const Color kDim{1.0f, 1.0f, 1.0f, 0.75f};

PenaltyArt makePenaltyArt(GameAssets& assets) {
    PenaltyArt a;
    a.match = makeGameArt(assets);
    const Vec2 lamp{kLampSize};
    a.socket = ui::panel(assets, {.name = "lampSocket",
                                  .size = lamp,
                                  .radius = kLampSize * 0.5f,
                                  .top = Color{0, 0, 0, 0.55f},
                                  .bottom = Color{0, 0, 0, 0.45f},
                                  .border = 2.0f,
                                  .borderColor = Color{1, 1, 1, 0.3f}});
    a.lit = ui::panel(assets, {.name = "lampLit",
                               .size = lamp,
                               .radius = kLampSize * 0.5f,
                               .top = Color{0.55f, 1.0f, 0.45f, 1},
                               .bottom = Color{0.12f, 0.72f, 0.22f, 1},
                               .border = 2.0f,
                               .borderColor = Color{1, 1, 1, 0.7f}});
    a.miss = ui::panel(assets, {.name = "lampMiss",
                                .size = lamp * 0.5f,
                                .radius = kLampSize * 0.25f,
                                .top = Color{0.95f, 0.25f, 0.22f, 1},
                                .bottom = Color{0.7f, 0.1f, 0.1f, 1}});
    a.ring = ui::panel(assets, {.name = "lampRing",
                                .size = lamp + 12.0f,
                                .radius = (kLampSize + 12.0f) * 0.5f,
                                .top = colors::kClear,
                                .bottom = colors::kClear,
                                .border = 3.0f,
                                .borderColor = Color{1.0f, 0.9f, 0.35f, 1}});
    a.caption = ui::panel(assets, {.name = "kickCaption",
                                   .size = kCaptionSize,
                                   .radius = 20,
                                   .top = Color{0.03f, 0.06f, 0.09f, 0.88f},
                                   .bottom = Color{0.05f, 0.09f, 0.13f, 0.80f},
                                   .border = 2.0f,
                                   .borderColor = Color{1, 1, 1, 0.2f}});
    a.hint = ui::panel(assets, {.name = "keeperHint",
                                .size = kHintSize,
                                .radius = 35,
                                .top = Color{1.0f, 0.86f, 0.25f, 0.95f},
                                .bottom = Color{0.95f, 0.62f, 0.10f, 0.95f},
                                .border = 2.0f,
                                .borderColor = Color{1, 1, 1, 0.6f}});
    return a;
}

// The view the shoot-out needs: from behind the kicker's spot to the back of the net it shoots at, and
// across from below the keepers' reach (5 units and a radius from y 0) to just above it, where the HUD's
// top bar begins. The camera keeps the match's height, so a drag lands on the pieces as in the match.
constexpr float kViewLeft = -9.2f;  // room for a full pull back from the kick spot (−5)
constexpr float kViewRight = 17.6f; // the net's back and roof at 15.3 … 16.9, seen in perspective
constexpr float kViewBottom = -7.4f;

void frameShootOut(GameObject* camera) {
    auto* cam = camera->getComponent<Camera>();
    const float distance = -kCameraZ + kPieceZ;
    const float unitsPerPixel = (kViewRight - kViewLeft) / 1280.0f;
    const float halfHeight = 360.0f * unitsPerPixel;
    cam->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / distance));
    const Vec3 at = camera->transform().position();
    camera->transform().setPosition(Vec3{(kViewLeft + kViewRight) * 0.5f, kViewBottom + halfHeight, at.z});
}

// Side 1's goal is the one every kick aims at, so the CPU's aim reads it there. Presses anywhere on
// the pitch reach the keeper through a ground that only rays meet: a trigger behind the pitch's
// surface, which no goal rule reads.
void addShootOutMarks(Engine& engine, const art::PitchFrame& f) {
    GameObject* basket = engine.createObject("PlayerBasketCenter");
    basket->setTag(tags::kPlayerBasketCenter);
    basket->transform().setPosition(Vec3{f.maxX + kGoalDepth * 0.5f, f.goalCenterY(), kPieceZ});

    GameObject* ground = engine.createObject("TouchGround");
    ground->setTag(tags::kTouchGround);
    ground->transform().setPosition(Vec3{f.center(), 0.5f});
    auto* box = ground->addComponent<BoxCollider>();
    box->setSize(Vec3{f.width() + 4.0f * kGoalDepth, f.height() + 4.0f, 1.0f});
    box->setTrigger(true);
}

// A unit's drag as the match's, but a kick of the CPU's fixed strength must still reach the ball
// from the kick spot and carry it to the goal.
constexpr float kKickerDrag = 0.5f;

void makeKeepers(Engine& engine) {
    for (const char* tag : {tags::kPlayer, tags::kPlayer2, tags::kOpponent})
        for (GameObject* unit : engine.findGameObjectsWithTag(tag)) {
            unit->getComponent<Rigidbody>()->setDrag(kKickerDrag);
            unit->addComponent<GoalKeeperController>();
        }
}

struct LampRow {
    std::vector<GameObject*> lamps, misses, rings;
};

// One side's five lamps in the top bar, under its name where a match has the shot clock, first kick
// on the left; `right` for side 2's corner.
LampRow addLampRow(Engine& engine, GameObject* strip, bool right, const PenaltyArt& art) {
    const std::string who = right ? "Player2" : "Player1";
    const float count = static_cast<float>(PenaltyController::kKicks / 2);
    const float width = count * kLampSize + (count - 1.0f) * kLampGap;
    const float rowLeft = right ? -100.0f - width : 100.0f;
    LampRow row;
    for (int i = 0; i < PenaltyController::kKicks / 2; ++i) {
        const std::string n = who + "Lamp" + std::to_string(i + 1);
        const float x = rowLeft + kLampSize * 0.5f + static_cast<float>(i) * (kLampSize + kLampGap);
        GameObject* socket =
            element(engine, n + "Socket", strip, at({right ? 1.0f : 0.0f, 0.5f}, {x, -18}, Vec2{kLampSize}));
        ui::image(socket, art.socket);
        GameObject* ring = element(engine, n + "Ring", socket, at({0.5f, 0.5f}, {0, 0}, Vec2{kLampSize + 12.0f}));
        ui::image(ring, art.ring);
        GameObject* miss = element(engine, n + "Miss", socket, at({0.5f, 0.5f}, {0, 0}, Vec2{kLampSize * 0.5f}));
        ui::image(miss, art.miss);
        GameObject* lamp = element(engine, n, socket, ui::fill());
        ui::image(lamp, art.lit);
        row.lamps.push_back(lamp);
        row.misses.push_back(miss);
        row.rings.push_back(ring);
    }
    return row;
}

// The lamps take the shot clocks' place; the kick and who takes it sit in a caption at the foot of
// the screen, clear of the kick's line; the keeper's hint beside the goal.
void addShootOutHud(Engine& engine, const PenaltyArt& art, PenaltyController& penalty) {
    GameObject* strip = engine.find("TopBar");
    require(strip != nullptr, "the penalty screen's HUD has no 'TopBar'");
    for (const char* track : {"Player1TimeTrack", "Player2TimeTrack"}) {
        GameObject* o = engine.find(track);
        require(o != nullptr, std::string("the penalty screen's HUD has no '") + track + "'");
        o->setActive(false);
    }
    auto* board = strip->addComponent<PenaltyBoard>();
    const LampRow side1 = addLampRow(engine, strip, false, art);
    const LampRow side2 = addLampRow(engine, strip, true, art);
    penalty.player1Lights = side1.lamps;
    penalty.player2Lights = side2.lamps;
    board->player1Misses = side1.misses;
    board->player2Misses = side2.misses;
    board->player1Rings = side1.rings;
    board->player2Rings = side2.rings;

    // Beneath the match's HUD, so the result panel and its dimming cover them.
    GameObject* canvas = engine.createObject("ShootOutHud");
    canvas->addComponent<Canvas>()->sortOrder = -1;
    GameObject* caption = element(engine, "KickCaption", canvas, at({0.5f, 0.0f}, {0, 58}, kCaptionSize));
    ui::image(caption, art.caption);
    caption->getComponent<RectTransform>()->inset = RectTransform::Inset::Raise;
    board->kickText = element(engine, "KickNumber", caption, at({0.5f, 1.0f}, {0, -28}, {620, 42}));
    ui::text(board->kickText, "KICK 1 / 10", 38, kInk);
    board->whoText = element(engine, "KickTaker", caption, at({0.5f, 0.0f}, {0, 24}, {620, 32}));
    ui::text(board->whoText, "", 26, kDim);

    // Built shown so the keepers find it; they hide it until side 1 first keeps goal.
    GameObject* hint = element(engine, "KeeperHint", canvas, at({1.0f, 0.5f}, {-280, 190}, kHintSize));
    hint->setTag(tags::kPenaltyHelperArrow);
    ui::image(hint, art.hint);
    ui::text(element(engine, "KeeperHintText", hint, ui::fill(8)), "\u2195 DRAG TO MOVE YOUR KEEPER", 27,
             Color{0.15f, 0.08f, 0.02f, 1.0f});
}

} // namespace

void buildPenaltyScreen(Engine& engine, GameAssets& assets) {
    prepareGameArt(assets, engine.prefs().getInt(keys::kGameField));
    const PenaltyArt art = makePenaltyArt(assets);
    const GameArt& match = art.match;
    const art::PitchFrame& f = match.pitch.frame;
    frameShootOut(addMatchStage(engine, match));

    // Both goal triggers fill the net that every kick aims at; the penalty controller keeps only the
    // kicking side's live.
    GameObject* forSide2 = addGoalTrigger(engine, f, tags::kPlayerGoalTrigger, 1.0f);
    forSide2->setName("ShootOutGoalForSide2");
    GameObject* forSide1 = addGoalTrigger(engine, f, tags::kOpponentGoalTrigger, 1.0f);
    forSide1->setName("ShootOutGoalForSide1");
    addShootOutMarks(engine, f);

    // The match spins the ball itself after a hit, so it has no rolling look of its own.
    const MatchState& spots = engine.runState<MatchState>();
    GameObject* ball = addBall(engine, match.pitch, Vec2{spots.penaltyKickBallPosition}, false);
    ball->addComponent<BallManager>();

    // Side 1 kicks first, so it starts on the kick spot and side 2 in goal.
    addTeams(engine, match, {Vec2{spots.penaltyKickStartPosition}}, {Vec2{spots.penaltyKickGKPosition}});
    makeKeepers(engine);
    addAimingObjects(engine, assets, match);

    GlobalGameManager& gm = addMatchControllers(engine, assets, match);
    auto* penalty = gm.gameObject().addComponent<PenaltyController>();
    penalty->playerGoalTrigger = forSide2;
    penalty->opponentGoalTrigger = forSide1;
    addShootOutHud(engine, art, *penalty);
}

} // namespace kd
