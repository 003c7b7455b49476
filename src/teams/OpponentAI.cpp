#include "teams/OpponentAI.h"

#include "core/Check.h"
#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "teams/LineUpSlot.h"
#include "teams/MatchHost.h"
#include "teams/MatchState.h"
#include "teams/TeamLists.h"
#include "teams/TeamMoves.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"

#include <fmt/format.h>

#include <glm/gtx/vector_angle.hpp>

namespace kd {

void OpponentAI::awake() {
    gameController = engine().requireWithTag(tags::kGameController);
    target = engine().requireWithTag(tags::kBall);
    PlayerBasketCenter = engine().requireWithTag(tags::kPlayerBasketCenter);
    turn_ = &engine().runState<TurnFlags>();
    teams_ = &engine().runState<TeamLists>();
    match_ = &engine().runState<MatchState>();
    turn_->opponentCanShoot = true;
    Preferences& prefs = engine().prefs();
    opponentFormation = prefs.hasKey(keys::kOpponentFormation) ? prefs.getInt(keys::kOpponentFormation) : 0;
    teams_->myTeam = engine().findGameObjectsWithTag(tags::kOpponent);

    const int flag = prefs.getInt(keys::kOpponentFlag);
    auto* host = gameController->getComponent<MatchHost>();
    for (std::size_t i = 0; i < teams_->myTeam.size(); ++i) {
        GameObject* unit = teams_->myTeam[i];
        unit->setName("Opponent-Player-" + std::to_string(i + 1));
        if (auto* slot = unit->getComponent<LineUpSlot>()) slot->unitIndex = static_cast<int>(i) + 1;
        if (auto* look = unit->getComponent<MeshRenderer>(); look && !availableFlags.empty())
            look->material.mainTexture = entryOrFirst(availableFlags, flag);
        if (host && !host->teamFlags().empty()) {
            const SpritePtr& sprite = entryOrFirst(host->teamFlags(), flag);
            if (Image* hud = host->hudFlag(Side::Two)) hud->sprite = sprite;
            match_->player2Name = sprite->name;
        }
    }
}

void OpponentAI::start() {
    if (!match_->isPenaltyKick)
        startRoutine(changeFormation(opponentFormation, 1.0f));
    else
        startRoutine(goToPosition(teams_->myTeam, match_->AIDestination, 1.0f));
}

void OpponentAI::update() {
    if (match_->opponentsTurn && turn_->opponentCanShoot) {
        turn_->opponentCanShoot = false;
        startRoutine(shoot());
    }
}

void OpponentAI::onDestroy() {
    if (teams_) teams_->myTeam.clear();
}

Routine OpponentAI::changeFormation(int _formationIndex, float _speed) {
    return moves::formation(engine(), teams_->myTeam, _formationIndex, _speed, -1.0f, moves::Start::Local);
}

Routine OpponentAI::goToPosition(std::vector<GameObject*> unit, Vec3 pos, float _speed) {
    return moves::toPoint(engine(), std::move(unit), pos, _speed, false);
}

GameObject* OpponentAI::chooseShooter() {
    const Vec3 ball = target->transform().localPosition();
    GameObject* best = nullptr;
    float bestDistance = 1000.0f;
    for (GameObject* unit : teams_->myTeam) {
        const Vec3 at = unit->transform().localPosition();
        if (!(at.y > ball.y + 1.5f)) continue;
        const float d = glm::distance(at, ball);
        // "Less or equal": among equal distances the later unit wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    if (!best && !teams_->myTeam.empty())
        best =
            teams_
                ->myTeam[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(teams_->myTeam.size())))];
    return best;
}

float OpponentAI::aimOffset(float yDifference, float scaleZ) {
    const float a = std::abs(yDifference);
    if (a <= 0.5f) return 0.0f;
    if (a <= 1.0f) return scaleZ / 2.5f;
    if (a <= 2.0f) return scaleZ * 0.5f;
    if (a <= 3.0f) return scaleZ / 1.6f;
    return scaleZ / 1.25f;
}

Vec3 OpponentAI::targetPoint(const Vec3& shooter, const Vec3& ball, const Vec3& basket, float scaleZ, float& angle,
                             float& yd) {
    angle = glm::degrees(glm::angle(safeNormalize(basket - shooter), safeNormalize(ball - shooter)));
    yd = shooter.y - ball.y;
    if (angle <= 10.0f || std::abs(yd) <= 0.5f) return ball;
    const float d = aimOffset(yd, scaleZ);
    return yd > 0.0f ? ball - Vec3{0.0f, d, 0.0f} : ball + Vec3{0.0f, d, 0.0f};
}

Vec3 OpponentAI::safeNormalize(const Vec3& v) {
    const float length = glm::length(v);
    return length < 1e-5f ? Vec3{0.0f} : v / length;
}

namespace {

// The turn a shot was waited for is still open: still the CPU's, not yet shot, no goal being
// celebrated (the kick-off starts a wait of its own) and the match not over.
bool turnStillOpen(const MatchState& match) {
    return match.opponentsTurn && !match.shootHappened && !match.goalHappened && !match.gameIsFinished;
}

} // namespace

Routine OpponentAI::shoot() {
    Random& random = engine().random();
    co_await waitSeconds(random.range(1.75f, 2.9f));
    if (match_->isPenaltyKick) co_await waitSeconds(random.range(3.0f, 5.5f));
    if (!turnStillOpen(*match_)) co_return;

    bestShooter = chooseShooter();
    if (!bestShooter) co_return;
    const Vec3 shooter = bestShooter->transform().position();
    const Vec3 ball = target->transform().position();
    const float scaleZ = bestShooter->transform().localScale().z;
    float angle = 0.0f, yd = 0.0f;
    const Vec3 aim = targetPoint(shooter, ball, PlayerBasketCenter->transform().position(), scaleZ, angle, yd);
    engine().log(fmt::format("straightAngleDifferential: {}", angle));
    engine().log(fmt::format("Y differential for shooter is: {}", yd));
    directionToTarget = aim - shooter;

    const float power = TeamsManager::getTeamSettings(engine().prefs().getInt(keys::kPlayer2Flag)).power;
    Vec3 force = safeNormalize(directionToTarget) * shootPower * (power / 35.0f + 1.0f);
    if (glm::length(force) >= 40.0f) force *= 0.82f;
    if (match_->isPenaltyKick) {
        const float sign = random.value() > 0.5f ? 1.0f : -1.0f;
        const float d = scaleZ / random.range(1.55f, 4.75f);
        directionToTarget = ball - sign * Vec3{0.0f, d, 0.0f} - shooter;
        force = safeNormalize(directionToTarget) * shootPower * 0.82f;
    }
    force /= 2.0f;
    if (auto* body = bestShooter->getComponent<Rigidbody>()) body->addForce(force, ForceMode::Impulse);
    const float strength = glm::length(force);
    engine().log(fmt::format("{} shot the ball with a power of {}", bestShooter->name(), strength));

    if (strength <= 24.0f)
        ++match_->opponentPasses;
    else
        ++match_->opponentShoots;
    if (auto* host = gameController->getComponent<MatchHost>()) startRoutine(host->managePostShoot(tags::kOpponent));
}

} // namespace kd
