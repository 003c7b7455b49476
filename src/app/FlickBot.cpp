#include "app/FlickBot.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kd {

namespace {

// A pull of this length or more gives a full-strength shot; a little more makes up for rounding.
constexpr float kFullPull = 3.2f;
// A line worse than this is no shot at goal; the strong bot then plays the ball forward instead.
constexpr float kWorthShooting = 0.06f;
// How far inside the posts the strong bot aims, in world units.
constexpr float kPostMargin = 0.9f;
constexpr int kMouthPoints = 9;
// The casual bot's aim error, in degrees (normal spread, cut off).
constexpr float kCasualSpread = 9.0f;
constexpr float kCasualMaxError = 22.0f;

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 < 1e-9f ? 0.0f : std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

Vec2 rotate(Vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Whether a piece other than `skip` (of view.own) comes within `clearance` of the segment a–b.
bool blocked(const TableView& view, int skip, Vec2 a, Vec2 b, float clearance) {
    for (int i = 0; i < static_cast<int>(view.own.size()); ++i)
        if (i != skip && distanceToSegment(view.own[i].at, a, b) < view.own[i].radius + clearance) return true;
    for (const TablePiece& p : view.others)
        if (distanceToSegment(p.at, a, b) < p.radius + clearance) return true;
    return false;
}

// The way disc `disc` must go to meet the ball so that it leaves along `n` (unit), and the cosine between
// the two: the part of the disc's speed the ball takes.
struct Strike {
    Vec2 direction{0.0f};
    Vec2 contact{0.0f};
    float cosine = 0.0f;
};

Strike strikeFor(const TableView& view, int disc, Vec2 n) {
    const TablePiece& d = view.own[static_cast<std::size_t>(disc)];
    Strike s;
    s.contact = view.ball.at - n * (view.ball.radius + d.radius);
    const Vec2 toContact = s.contact - d.at;
    const float length = glm::length(toContact);
    s.direction = length < 1e-3f ? n : toContact / length;
    s.cosine = glm::dot(s.direction, n);
    return s;
}

float attackSign(const TableView& view) { return view.attackX >= 0.0f ? 1.0f : -1.0f; }

int nearestToBall(const TableView& view) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(view.own.size()); ++i)
        if (glm::distance(view.own[i].at, view.ball.at) < glm::distance(view.own[best].at, view.ball.at)) best = i;
    return best;
}

ShotPlan casualShot(const TableView& view, std::mt19937& rng) {
    std::vector<int> order(view.own.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return glm::distance(view.own[a].at, view.ball.at) < glm::distance(view.own[b].at, view.ball.at);
    });
    // Mostly the nearest disc, now and then the next one.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int disc = order.size() > 1 && unit(rng) > 0.7f ? order[1] : order[0];
    std::normal_distribution<float> error(0.0f, kCasualSpread);
    const float degrees = std::clamp(error(rng), -kCasualMaxError, kCasualMaxError);
    const Vec2 toBall = view.ball.at - view.own[static_cast<std::size_t>(disc)].at;
    const float length = glm::length(toBall);
    const Vec2 aim = length < 1e-3f ? Vec2{attackSign(view), 0.0f} : toBall / length;
    std::uniform_real_distribution<float> pull(1.2f, kFullPull);
    return ShotPlan{disc, rotate(aim, degrees), pull(rng)};
}

// No line at goal: the strike that sends the ball furthest towards the goal it attacks, over the whole
// width of the pitch, wherever the ball then goes.
ShotPlan forwardShot(const TableView& view) {
    const float sign = attackSign(view);
    ShotPlan best{nearestToBall(view), {sign, 0.0f}, kFullPull};
    float bestScore = -2.0f;
    for (int disc = 0; disc < static_cast<int>(view.own.size()); ++disc) {
        for (float y = -9.0f; y <= 7.0f; y += 2.0f) {
            const Vec2 n = glm::normalize(Vec2{view.attackX, y} - view.ball.at);
            const Strike s = strikeFor(view, disc, n);
            if (s.cosine < 0.35f || blocked(view, disc, view.own[disc].at, s.contact, view.own[disc].radius)) continue;
            const float score = n.x * sign * s.cosine;
            if (score > bestScore) {
                bestScore = score;
                best = ShotPlan{disc, s.direction, kFullPull};
            }
        }
    }
    if (bestScore > -2.0f) return best;
    // Every way is blocked or runs past the ball: the nearest disc strikes it dead centre.
    const Vec2 toBall = view.ball.at - view.own[static_cast<std::size_t>(best.disc)].at;
    if (glm::length(toBall) > 1e-3f) best.direction = glm::normalize(toBall);
    return best;
}

ShotPlan strongShot(const TableView& view) {
    const float sign = attackSign(view);
    ShotPlan best;
    float bestQuality = 0.0f;
    for (int disc = 0; disc < static_cast<int>(view.own.size()); ++disc) {
        for (int k = 0; k < kMouthPoints; ++k) {
            const float y = glm::mix(view.mouthLow + kPostMargin, view.mouthHigh - kPostMargin,
                                     static_cast<float>(k) / (kMouthPoints - 1));
            const Vec2 goal{view.attackX + sign * 0.5f, y};
            const float q = lineQuality(view, disc, goal);
            if (q > bestQuality) {
                bestQuality = q;
                best = ShotPlan{disc, strikeFor(view, disc, glm::normalize(goal - view.ball.at)).direction, kFullPull};
            }
        }
    }
    return bestQuality >= kWorthShooting ? best : forwardShot(view);
}

} // namespace

float lineQuality(const TableView& view, int disc, Vec2 goal) {
    const TablePiece& d = view.own[static_cast<std::size_t>(disc)];
    const Vec2 ballToGoal = goal - view.ball.at;
    const float ballRun = glm::length(ballToGoal);
    if (ballRun < 1e-3f) return 1.0f;
    const Strike s = strikeFor(view, disc, ballToGoal / ballRun);
    // A thin cut loses most of the disc's speed and most of its accuracy.
    if (s.cosine < 0.3f) return 0.0f;
    if (blocked(view, disc, d.at, s.contact, d.radius)) return 0.0f;
    // A disc on the ball's way to goal may stop it; a little room for the ball's curve past it.
    const float ballWay = blocked(view, disc, view.ball.at, goal, view.ball.radius + 0.15f) ? 0.2f : 1.0f;
    const float run = glm::distance(d.at, s.contact) + ballRun;
    return s.cosine * s.cosine * ballWay / (1.0f + run / 30.0f);
}

ShotPlan planShot(const TableView& view, BotStrength strength, std::mt19937& rng) {
    if (view.own.empty()) return ShotPlan{};
    return strength == BotStrength::Casual ? casualShot(view, rng) : strongShot(view);
}

} // namespace kd
