/*
 * Plans one shot from a view of the table. planShot answers a side without discs with a default
 * ShotPlan, so casualShot can take order[0] unchecked; otherwise the strength picks between
 * cleanestStrike and casualShot, which draws disc, aim error and pull from the caller's generator.
 */
#include "app/FlickBot.h"

#include <algorithm>
#include <numeric>

namespace kd {

namespace {

// The casual bot's aim error, in degrees (normal spread, cut off).
constexpr float kCasualSpread = 9.0f;
constexpr float kCasualMaxError = 22.0f;

ShotPlan casualShot(const TableView& view, std::mt19937& rng) {
    std::vector<int> order(view.own.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return glm::distance(view.own[a].at, view.ball.at) < glm::distance(view.own[b].at, view.ball.at);
    });
    // Mostly the nearest disc, now and then the next one.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // With a second disc, a draw above 0.7 (about 30% of shots) takes it; a lone disc uses no
    // draw.
    const int disc = order.size() > 1 && unit(rng) > 0.7f ? order[1] : order[0];
    std::normal_distribution<float> error(0.0f, kCasualSpread);
    const float degrees = std::clamp(error(rng), -kCasualMaxError, kCasualMaxError);
    const Vec2 toBall = view.ball.at - view.own[static_cast<std::size_t>(disc)].at;
    const float length = glm::length(toBall);
    // Under 1e-3 apart, dividing by the length would give no usable direction, so the aim is along
    // x towards the attacked side.
    const Vec2 aim = length < 1e-3f ? Vec2{view.attackX >= 0.0f ? 1.0f : -1.0f, 0.0f} : toBall / length;
    std::uniform_real_distribution<float> pull(1.2f, kFullPull);
    return ShotPlan{disc, turned(aim, degrees), pull(rng)};
}

} // namespace

ShotPlan planShot(const TableView& view, BotStrength strength, std::mt19937& rng) {
    if (view.own.empty()) return ShotPlan{};
    return strength == BotStrength::Casual ? casualShot(view, rng) : cleanestStrike(view);
}

} // namespace kd
