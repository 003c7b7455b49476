/*
 * Plays side 2 by computer. Set-up gathers the team into run-wide state and sends it to its
 * places; after that, a per-frame check starts one shot routine when the turn comes. The routine
 * waits, confirms the turn is still open, gets a shooter and a force from either the Classic
 * geometry or the level planners, applies the impulse, and hands over to the match controller. The
 * flag that permits a shot is shared through the run's state: it is armed at set-up and must be
 * set again from outside this class for later turns.
 */
#include "teams/OpponentAI.h"

#include "core/Check.h"
#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "teams/CpuStrike.h"
#include "teams/LineUpSlot.h"
#include "teams/MatchHost.h"
#include "teams/MatchState.h"
#include "teams/ShotStrength.h"
#include "teams/StrikeTrials.h"
#include "teams/TeamLists.h"
#include "teams/TeamMoves.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"

#include <fmt/format.h>

#include <glm/gtx/vector_angle.hpp>

namespace kd {

namespace {

// Legend's trials at a time: with the match's own physics, a few of them fit in a frame.
constexpr int kTrialsPerFrame = 4;
// How far from the goal's middle the shoot-out's kicks above Classic aim: just inside a post.
constexpr float kPenaltyCorner = 2.8f;
// From the spot a degree off the line moves the ball's contact by a sixth of a unit: the level's
// ordinary error would throw the corner away.
constexpr float kPenaltyAimError = 0.5f;

} // namespace

// Defined here, where StrikeTrials is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to destroy it.
OpponentAI::OpponentAI() = default;
OpponentAI::~OpponentAI() = default;

// Must run before start and update, which use the run-state pointers fetched here without checking
// them.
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
    level = cpuLevelFromStored(prefs.getInt(keys::kCpuLevel));
    teams_->myTeam = engine().findGameObjectsWithTag(tags::kOpponent);

    const int flag = prefs.getInt(keys::kOpponentFlag);
    auto* host = gameController->getComponent<MatchHost>();
    // The order in which the tag search returns the units fixes their numbers: the first becomes
    // "Opponent-Player-1" with unitIndex 1.
    for (std::size_t i = 0; i < teams_->myTeam.size(); ++i) {
        GameObject* unit = teams_->myTeam[i];
        unit->setName("Opponent-Player-" + std::to_string(i + 1));
        if (auto* slot = unit->getComponent<LineUpSlot>()) slot->unitIndex = static_cast<int>(i) + 1;
        if (auto* look = unit->getComponent<MeshRenderer>(); look && !availableFlags.empty())
            look->material.mainTexture = entryOrFirst(availableFlags, flag);
        // The emptiness check comes first because the lookup falls back to the first entry for an
        // unknown flag id, which needs at least one entry.
        if (host && !host->teamFlags().empty()) {
            const SpritePtr& sprite = entryOrFirst(host->teamFlags(), flag);
            if (Image* hud = host->hudFlag(Side::Two)) hud->sprite = sprite;
            match_->player2Name = sprite->name;
        }
    }
}

void OpponentAI::start() {
    // In a shoot-out only one unit moves, to side 2's spot for the round: the goalkeeper's place
    // when side 1 kicks, the kicking spot otherwise.
    if (!match_->isPenaltyKick)
        startRoutine(changeFormation(opponentFormation, 1.0f));
    else
        startRoutine(goToPosition(teams_->myTeam, match_->AIDestination, 1.0f));
}

void OpponentAI::update() {
    if (match_->opponentsTurn && turn_->opponentCanShoot) {
        // Lowered before the routine starts, because the turn stays open during the wait and the
        // next frame would otherwise start a second shot.
        turn_->opponentCanShoot = false;
        startRoutine(shoot());
    }
}

void OpponentAI::onDestroy() {
    // The list belongs to the run and outlives this component, so it must not keep pointers to the
    // units. The pointer is still null if awake never ran.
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
        // With the ball at y 0, a unit at y 1.5 is passed over and one at 1.6 qualifies.
        if (!(at.y > ball.y + 1.5f)) continue;
        const float d = glm::distance(at, ball);
        // "Less or equal": among equal distances the later unit wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    // No unit stands far enough beyond the ball, so any of them may be drawn, the goalkeeper's
    // slot included. An empty team leaves null, which the callers check.
    if (!best && !teams_->myTeam.empty())
        best =
            teams_
                ->myTeam[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(teams_->myTeam.size())))];
    return best;
}

// Grows in steps with the distance off the line, each upper bound belonging to the smaller step.
// For scaleZ 2, a difference of 0.5 gives 0, 0.8 gives 0.8, 1.5 gives 1, 2.5 gives 1.25 and
// anything above 3 gives 1.6.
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
    // When goal and ball lie nearly in one direction, or the shooter is almost level with the
    // ball, a straight hit will do. Otherwise the aim moves to the far side of the ball in y: a
    // shooter 2 above it with scaleZ 2 aims 1 below its centre.
    if (angle <= 10.0f || std::abs(yd) <= 0.5f) return ball;
    const float d = aimOffset(yd, scaleZ);
    return yd > 0.0f ? ball - Vec3{0.0f, d, 0.0f} : ball + Vec3{0.0f, d, 0.0f};
}

// Dividing by a zero length would put NaN into the aim and then into the physics force.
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
    const float wait = random.range(1.75f, 2.9f);
    if (level == CpuLevel::Legend && !match_->isPenaltyKick)
        co_await thinkAhead(wait);
    else
        co_await waitSeconds(wait);
    // Added to the first wait, so a shoot-out kick comes 4.75 to 8.4 seconds after the turn opens.
    if (match_->isPenaltyKick) co_await waitSeconds(random.range(3.0f, 5.5f));
    // Checked after the last wait, since the match runs on while this routine is suspended.
    // Nothing below waits again before the strike.
    if (!turnStillOpen(*match_)) co_return;

    Vec3 force{0.0f};
    if (level != CpuLevel::Classic) {
        force = match_->isPenaltyKick ? levelPenaltyKick() : levelStrike();
    } else {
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
        force = safeNormalize(directionToTarget) * shootPower * (power / 35.0f + 1.0f);
        // With shootPower 40 and a team power of 7, the force is 48, is cut to 39.36 here, and is
        // halved to 19.68 below.
        if (glm::length(force) >= 40.0f) force *= 0.82f;
        // A shoot-out kick replaces both aim and force, so team power plays no part: 40 becomes
        // 32.8, then 16.4 after halving. The aim passes the ball on a random side, by 0.42 to 1.29
        // for scaleZ 2.
        if (match_->isPenaltyKick) {
            const float sign = random.value() > 0.5f ? 1.0f : -1.0f;
            const float d = scaleZ / random.range(1.55f, 4.75f);
            directionToTarget = ball - sign * Vec3{0.0f, d, 0.0f} - shooter;
            force = safeNormalize(directionToTarget) * shootPower * 0.82f;
        }
        // Halves Classic forces only; the level planners return their impulse at its final size.
        force /= 2.0f;
    }
    // The level planners report "no strike" through a null shooter, so this must precede the first
    // use of it.
    if (!bestShooter) co_return;
    if (auto* body = bestShooter->getComponent<Rigidbody>()) body->addForce(force, ForceMode::Impulse);
    const float strength = glm::length(force);
    engine().log(fmt::format("{} shot the ball with a power of {}", bestShooter->name(), strength));

    // A strike exactly at the limit still counts as a pass.
    if (strength <= shot::kPassLimit)
        ++match_->opponentPasses;
    else
        ++match_->opponentShoots;
    // Started as a routine of its own rather than awaited, so this one ends while the shot
    // sequence carries on.
    if (auto* host = gameController->getComponent<MatchHost>()) startRoutine(host->managePostShoot(tags::kOpponent));
}

// The power of the team stored under "Player2Flag", by which side 2's shot clock is also set.
float OpponentAI::teamPower() const {
    return TeamsManager::getTeamSettings(engine().prefs().getInt(keys::kPlayer2Flag)).power;
}

Routine OpponentAI::thinkAhead(float seconds) {
    GameObject* ownGoal = engine().findWithTag(tags::kOpponentGoalTrigger);
    // The table is read once, before the wait, and the trials use the same impulse that
    // levelStrike later applies, so the strike played matches the one tried.
    trials_ = std::make_unique<StrikeTrials>(
        engine().physics(), StrikeTrials::Def{.table = readCpuTable(engine()),
                                              .ball = target,
                                              .goalToScore = engine().findWithTag(tags::kPlayerGoalTrigger),
                                              .ownGoal = ownGoal,
                                              .impulse = shot::fullPullImpulse(teamPower())});
    const double until = engine().time().time + seconds;
    // At 60 frames a second, a 2-second wait spans about 120 frames, enough for up to 480 trials.
    while (engine().time().time < until) {
        // Paused (or under a full-screen ad) the wait stands still, and so does the thinking.
        if (engine().time().deltaTime > 0.0f) trials_->advance(kTrialsPerFrame);
        // Gives the frame back to the engine; without it game time could not advance and the loop
        // would not end.
        co_await nextFrame();
    }
}

Vec3 OpponentAI::levelStrike() {
    const float impulse = shot::fullPullImpulse(teamPower());
    CpuTable table;
    ShotPlan plan;
    // Trials exist only when thinkAhead ran this turn, that is for Legend in open play; Pro plans
    // on the spot from a fresh table.
    if (trials_) {
        table = trials_->table();
        plan = trials_->best();
        engine().log(fmt::format("cpu: tried {} of {} strikes, best scores {:.2f}", trials_->tried(),
                                 trials_->candidates(), trials_->bestScore()));
        // Dropped only after the table and plan have been taken out, so the next turn cannot pick
        // up an old result.
        trials_.reset();
    } else {
        table = readCpuTable(engine());
        plan = proStrike(table);
    }
    // The plan names its disc by index, so it must be looked up in the very table it was made
    // from. An index outside it means no strike, and shoot stops on the null shooter.
    if (plan.disc < 0 || plan.disc >= static_cast<int>(table.discs.size())) {
        bestShooter = nullptr;
        return Vec3{0.0f};
    }
    bestShooter = table.discs[static_cast<std::size_t>(plan.disc)];
    // The error turns the direction by up to 4 degrees for Pro and 1.5 for Legend, and leaves the
    // strength alone.
    const Vec2 way = withAimError(plan.direction, aimErrorDegrees(level), engine().random());
    directionToTarget = Vec3{way, 0.0f};
    return directionToTarget * impulse;
}

// The shoot-out above Classic: a kick through the ball at one of the goal's corners, chosen at random.
Vec3 OpponentAI::levelPenaltyKick() {
    bestShooter = chooseShooter();
    if (!bestShooter) return Vec3{0.0f};
    Random& random = engine().random();
    const TableView view = readTable(engine(), tags::kOpponent, 0.0f);
    TableView kicker;
    kicker.ball = view.ball;
    const Vec3 at = bestShooter->transform().position();
    // The kicker is the only piece in this table, so index 0 below means the kicker and no
    // teammate enters the calculation. The radius comes from the team's first disc, or is 0.8 if
    // none was read.
    kicker.own.push_back(TablePiece{Vec2{at.x, at.y}, view.own.empty() ? 0.8f : view.own.front().radius});
    const Vec3 basket = PlayerBasketCenter->transform().position();
    const float side = random.value() > 0.5f ? 1.0f : -1.0f;
    // With the goal's middle at y -1, the two corners would be 1.8 and -3.8.
    const Vec2 corner{basket.x, basket.y + side * kPenaltyCorner};
    const StrikeLine line = strikeThrough(kicker, 0, Vec2(safeNormalize(Vec3{corner - kicker.ball.at, 0.0f})));
    // From the spot a degree off the line moves the ball's contact by a sixth of a unit: the level's
    // ordinary error would throw the corner away.
    const Vec2 way = withAimError(line.direction, kPenaltyAimError, random);
    directionToTarget = Vec3{way, 0.0f};
    return directionToTarget * shot::fullPullImpulse(teamPower());
}

} // namespace kd
