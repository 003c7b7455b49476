/*
 * Chooses which disc to flick and in which direction, by geometry alone and without simulating any
 * motion. readTable() turns the scene into a TableView, and the other functions work on that view
 * without changing it. cleanestStrike() rates every pairing of an own disc and a goal-mouth point
 * with lineQuality(), and hands over to forwardStrike() when no line is good enough. Both rest on
 * strikeThrough(), which finds where the disc must meet the ball, and on lineBlocked(), which
 * tests whether a path is free.
 */
#include "teams/StrikePlanner.h"

#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kd {

namespace {

// A line worse than this is no shot at goal; the planner then plays the ball forward instead.
constexpr float kWorthShooting = 0.06f;
// How far inside the posts to aim, in world units.
constexpr float kPostMargin = 0.9f;
// Must stay above 1, since the aim points are spaced by dividing by kMouthPoints - 1.
constexpr int kMouthPoints = 9;

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // t is the place of the nearest point along the segment, clamped to its ends. For p (3,4), a
    // (0,0) and b (10,0) it is 0.3, and the distance is 4. A segment of almost no length counts as
    // the point a, which avoids a division by zero.
    const float t = length2 < 1e-9f ? 0.0f : std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float attackSign(const TableView& view) { return view.attackX >= 0.0f ? 1.0f : -1.0f; }

// Needs at least one own disc, as the result is used as an index; on a tie the lower index wins.
int nearestToBall(const TableView& view) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(view.own.size()); ++i)
        if (glm::distance(view.own[i].at, view.ball.at) < glm::distance(view.own[best].at, view.ball.at)) best = i;
    return best;
}

TablePiece pieceOf(const GameObject& object) {
    TablePiece piece;
    const Vec3 at = object.transform().position();
    piece.at = Vec2{at.x, at.y};
    if (const auto* circle = object.getComponent<CircleCollider>()) {
        const Vec3 scale = object.transform().localScale();
        // An unevenly scaled circle counts with its larger axis. A piece without a CircleCollider
        // keeps the default radius of TablePiece.
        piece.radius = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    }
    return piece;
}

} // namespace

TableView readTable(Engine& engine, const char* ownTag, float attackX, std::vector<GameObject*>* discs) {
    TableView view;
    for (GameObject* disc : engine.findGameObjectsWithTag(ownTag)) {
        // Both lists grow in step, so a plan's disc index also finds its object. The list is
        // appended to and not cleared, so the caller must pass it empty for the indices to match.
        if (discs) discs->push_back(disc);
        view.own.push_back(pieceOf(*disc));
    }
    for (const char* tag : {tags::kPlayer, tags::kPlayer2, tags::kOpponent})
        if (std::string_view(tag) != ownTag)
            for (GameObject* disc : engine.findGameObjectsWithTag(tag)) view.others.push_back(pieceOf(*disc));
    if (GameObject* ball = engine.findWithTag(tags::kBall)) view.ball = pieceOf(*ball);
    view.attackX = attackX;
    return view;
}

Vec2 turned(Vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Callers pass the radius of the moving piece as clearance, so a piece blocks once the two would
// overlap; just touching does not block. The ball is not tested.
bool lineBlocked(const TableView& view, int skip, Vec2 a, Vec2 b, float clearance) {
    for (int i = 0; i < static_cast<int>(view.own.size()); ++i)
        if (i != skip && distanceToSegment(view.own[i].at, a, b) < view.own[i].radius + clearance) return true;
    for (const TablePiece& p : view.others)
        if (distanceToSegment(p.at, a, b) < p.radius + clearance) return true;
    return false;
}

StrikeLine strikeThrough(const TableView& view, int disc, Vec2 n) {
    const TablePiece& d = view.own[static_cast<std::size_t>(disc)];
    StrikeLine s;
    // The centre of the disc at the moment of touch. With the ball at (0,0), radii 0.5 and 0.8 and
    // n = (1,0), that is (-1.3,0).
    s.contact = view.ball.at - n * (view.ball.radius + d.radius);
    const Vec2 toContact = s.contact - d.at;
    const float length = glm::length(toContact);
    // A disc already at the contact point has no way to go, so it takes n instead of dividing by
    // zero.
    s.direction = length < 1e-3f ? n : toContact / length;
    s.cosine = glm::dot(s.direction, n);
    return s;
}

ShotPlan forwardStrike(const TableView& view) {
    if (view.own.empty()) return ShotPlan{};
    const float sign = attackSign(view);
    ShotPlan best{nearestToBall(view), {sign, 0.0f}, kFullPull};
    // Scores lie between -1 and 1, so -2 still standing after the loops means that no strike
    // passed the tests.
    float bestScore = -2.0f;
    for (int disc = 0; disc < static_cast<int>(view.own.size()); ++disc) {
        for (float y = -9.0f; y <= 7.0f; y += 2.0f) {
            const Vec2 n = glm::normalize(Vec2{view.attackX, y} - view.ball.at);
            const StrikeLine s = strikeThrough(view, disc, n);
            if (s.cosine < 0.35f || lineBlocked(view, disc, view.own[disc].at, s.contact, view.own[disc].radius))
                continue;
            // Rewards sending the ball straight at the goal line and hitting it fully: n.x 0.8
            // towards the goal with cosine 0.9 scores 0.72.
            const float score = n.x * sign * s.cosine;
            if (score > bestScore) {
                bestScore = score;
                best = ShotPlan{disc, s.direction, kFullPull};
            }
        }
    }
    if (bestScore > -2.0f) return best;
    // Here best still holds the nearest disc. If it sits right on the ball, the direction stays
    // straight ahead.
    const Vec2 toBall = view.ball.at - view.own[static_cast<std::size_t>(best.disc)].at;
    if (glm::length(toBall) > 1e-3f) best.direction = glm::normalize(toBall);
    return best;
}

ShotPlan cleanestStrike(const TableView& view, float* quality) {
    // Set first, so that the early return and the forward strike both report 0.
    if (quality) *quality = 0.0f;
    if (view.own.empty()) return ShotPlan{};
    const float sign = attackSign(view);
    ShotPlan best;
    float bestQuality = 0.0f;
    for (int disc = 0; disc < static_cast<int>(view.own.size()); ++disc) {
        for (int k = 0; k < kMouthPoints; ++k) {
            // With the default mouth of -4.7 to 2.7 the aim points run from -3.8 to 1.8 in steps
            // of 0.7.
            const float y = glm::mix(view.mouthLow + kPostMargin, view.mouthHigh - kPostMargin,
                                     static_cast<float>(k) / (kMouthPoints - 1));
            // Aims half a unit behind the goal line, at x 15.8 when attacking 15.3.
            const Vec2 goal{view.attackX + sign * 0.5f, y};
            const float q = lineQuality(view, disc, goal);
            if (q > bestQuality) {
                bestQuality = q;
                best =
                    ShotPlan{disc, strikeThrough(view, disc, glm::normalize(goal - view.ball.at)).direction, kFullPull};
            }
        }
    }
    if (bestQuality < kWorthShooting) return forwardStrike(view);
    if (quality) *quality = bestQuality;
    return best;
}

float lineQuality(const TableView& view, int disc, Vec2 goal) {
    const TablePiece& d = view.own[static_cast<std::size_t>(disc)];
    const Vec2 ballToGoal = goal - view.ball.at;
    const float ballRun = glm::length(ballToGoal);
    if (ballRun < 1e-3f) return 1.0f;
    const StrikeLine s = strikeThrough(view, disc, ballToGoal / ballRun);
    // A thin cut loses most of the disc's speed and most of its accuracy.
    if (s.cosine < 0.3f) return 0.0f;
    if (lineBlocked(view, disc, d.at, s.contact, d.radius)) return 0.0f;
    // A disc on the ball's way to goal may stop it; a little room for the ball's curve past it.
    const float ballWay = lineBlocked(view, disc, view.ball.at, goal, view.ball.radius + 0.15f) ? 0.2f : 1.0f;
    const float run = glm::distance(d.at, s.contact) + ballRun;
    // A full hit and a short way rate best. Cosine 0.9 over a total run of 15 gives 0.81 / 1.5 =
    // 0.54, or 0.108 with a piece in the ball's way.
    return s.cosine * s.cosine * ballWay / (1.0f + run / 30.0f);
}

} // namespace kd
