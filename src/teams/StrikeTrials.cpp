#include "teams/StrikeTrials.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

constexpr float kGoalLineX = 15.3f;
// At most this many strikes are tried a turn.
constexpr std::size_t kMaxCandidates = 64;
// A strike must take at least this share of the disc's speed into the ball to be worth trying.
constexpr float kMinCosine = 0.3f;
// The ball's own friction below its fast speed: a fixed loss a frame of 1/60 s (BallManager), here per
// trial step.
constexpr float kBallSlowSpeed = 3.0f;
constexpr float kBallSlowLossPerSecond = 0.1f * 60.0f;
// What a trial's end is worth.
constexpr float kGoalScore = 10.0f;
constexpr float kOwnGoalScore = -20.0f;
constexpr float kProgressWeight = 2.0f;
constexpr float kOpenLineWeight = 3.0f;

Vec2 towardZero(Vec2 v, float loss) {
    const float speed = glm::length(v);
    return speed <= loss ? Vec2{0.0f} : v * ((speed - loss) / speed);
}

} // namespace

StrikeTrials::StrikeTrials(const PhysicsWorld& live, Def def) : def_(std::move(def)), trial_(live) {
    best_ = proStrike(def_.table);
    candidates_.push_back(best_);
    addCandidates();
}

// Through the ball at points of the goal mouth, and at points of the far goal line over the whole width
// of the pitch, from every disc with a free way to the ball.
void StrikeTrials::addCandidates() {
    const TableView& view = def_.table.cpu;
    std::vector<Vec2> targets;
    for (int k = 0; k < 7; ++k)
        targets.push_back({-kGoalLineX - 0.5f, glm::mix(view.mouthLow + 0.9f, view.mouthHigh - 0.9f, k / 6.0f)});
    for (float y = -8.5f; y <= 7.0f; y += 3.1f) targets.push_back({-kGoalLineX, y});
    for (float y : {-9.0f, 7.0f}) targets.push_back({view.ball.at.x, y});
    for (int disc = 0; disc < static_cast<int>(view.own.size()); ++disc) {
        const TablePiece& d = view.own[static_cast<std::size_t>(disc)];
        for (const Vec2 target : targets) {
            if (candidates_.size() >= kMaxCandidates) return;
            const Vec2 way = target - view.ball.at;
            if (glm::length(way) < 1e-3f) continue;
            const StrikeLine s = strikeThrough(view, disc, glm::normalize(way));
            if (s.cosine < kMinCosine || lineBlocked(view, disc, d.at, s.contact, d.radius)) continue;
            candidates_.push_back(ShotPlan{disc, s.direction, kFullPull});
        }
    }
}

void StrikeTrials::advance(int count) {
    for (; count > 0 && !finished(); --count) {
        const ShotPlan& plan = candidates_[next_++];
        const float score = tryOut(plan);
        if (score > bestScore_) {
            bestScore_ = score;
            best_ = plan;
        }
    }
}

float StrikeTrials::tryOut(const ShotPlan& plan) {
    const CpuTable& table = def_.table;
    if (plan.disc < 0 || !def_.ball) return -1e9f;
    trial_.reset();
    trial_.applyImpulse(*table.discs[static_cast<std::size_t>(plan.disc)], plan.direction * def_.impulse);
    const GameObject& ball = *def_.ball;
    const int steps = static_cast<int>(kLookAhead / kStep);
    for (int i = 0; i < steps; ++i) {
        trial_.step(kStep);
        if (def_.goalToScore && trial_.entered(ball, *def_.goalToScore)) return kGoalScore;
        if (def_.ownGoal && trial_.entered(ball, *def_.ownGoal)) return kOwnGoalScore;
        const Vec2 v = trial_.velocity(ball);
        if (glm::length(v) < kBallSlowSpeed) trial_.setVelocity(ball, towardZero(v, kBallSlowLossPerSecond * kStep));
    }
    // Where everything stands after the look-ahead, as the human would find it.
    TableView after = table.human;
    for (std::size_t i = 0; i < after.own.size(); ++i) after.own[i].at = trial_.position(*table.humanDiscs[i]);
    after.others.clear();
    for (std::size_t i = 0; i < table.discs.size(); ++i)
        after.others.push_back(TablePiece{trial_.position(*table.discs[i]), table.cpu.own[i].radius});
    after.ball.at = trial_.position(ball);
    float open = 0.0f;
    cleanestStrike(after, &open);
    const float progress = std::clamp((kGoalLineX - after.ball.at.x) / (2.0f * kGoalLineX), 0.0f, 1.0f);
    return kProgressWeight * progress - kOpenLineWeight * open;
}

} // namespace kd
