// The autoplay bot: its shot planning on small tables, and whole runs of the real program in which it plays
// through the pointer and the screens' buttons.

#include "app/Autoplay.h"
#include "app/FlickBot.h"
#include "app/Program.h"
#include "engine/Engine.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kd {
namespace {

using test::TempDir;

float degreesBetween(Vec2 a, Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Where the ball goes when the planned disc meets it: along the line of centres at the first touch.
Vec2 ballWay(const TableView& view, const ShotPlan& plan) {
    const Vec2 d = view.own[static_cast<std::size_t>(plan.disc)].at;
    const float reach = view.ball.radius + 0.8f;
    const Vec2 f = d - view.ball.at;
    const float b = glm::dot(f, plan.direction);
    const float t = -b - std::sqrt(std::max(b * b - (glm::dot(f, f) - reach * reach), 0.0f));
    return glm::normalize(view.ball.at - (d + plan.direction * t));
}

// The y at which the ball, struck by `plan`, crosses x.
float ballYAt(const TableView& view, const ShotPlan& plan, float x) {
    const Vec2 way = ballWay(view, plan);
    return view.ball.at.y + way.y / way.x * (x - view.ball.at.x);
}

TableView table(std::vector<Vec2> own, std::vector<Vec2> others, Vec2 ball) {
    TableView view;
    for (Vec2 at : own) view.own.push_back({at, 0.8f});
    for (Vec2 at : others) view.others.push_back({at, 0.8f});
    view.ball = {ball, 0.45f};
    return view;
}

TEST(FlickBotTest, StrongTakesTheDiscBehindTheBallAtFullPull) {
    // Disc 1 stands behind the ball on the line to the middle of the goal; disc 0 is nearer but beside it.
    std::mt19937 rng(1);
    const TableView view = table({{4.0f, 3.0f}, {-2.0f, -1.0f}}, {}, {5.0f, -1.0f});
    const ShotPlan plan = planShot(view, BotStrength::Strong, rng);
    EXPECT_EQ(plan.disc, 1);
    EXPECT_GE(plan.pull, 3.0f);
    EXPECT_LT(degreesBetween(plan.direction, {1.0f, 0.0f}), 12.0f);
    // The line it takes sends the ball inside the posts.
    const float yAtGoal = ballYAt(view, plan, 15.3f);
    EXPECT_GT(yAtGoal, -4.7f);
    EXPECT_LT(yAtGoal, 2.7f);
}

TEST(FlickBotTest, StrongGoesRoundADiscInTheWay) {
    // A keeper in the middle of the goal: the line is aimed at the open part of the mouth, and a disc whose way
    // to the ball is blocked is not taken.
    std::mt19937 rng(1);
    const TableView open = table({{-2.0f, -1.0f}}, {{13.0f, -1.0f}}, {5.0f, -1.0f});
    const ShotPlan plan = planShot(open, BotStrength::Strong, rng);
    EXPECT_GT(std::abs(ballYAt(open, plan, 13.0f) - (-1.0f)), 0.8f + 0.45f) << "through the keeper";
    EXPECT_LT(std::abs(ballYAt(open, plan, 15.3f) - (-1.0f)), 3.7f) << "past the post";

    const TableView blocked = table({{-2.0f, -1.0f}, {0.0f, 6.0f}}, {{1.5f, -1.0f}}, {5.0f, -1.0f});
    EXPECT_EQ(planShot(blocked, BotStrength::Strong, rng).disc, 1);
    EXPECT_GT(lineQuality(blocked, 1, {15.8f, -1.0f}), 0.0f);
    EXPECT_EQ(lineQuality(blocked, 0, {15.8f, -1.0f}), 0.0f);
}

TEST(FlickBotTest, SideTwoAttacksTheOtherGoal) {
    std::mt19937 rng(1);
    TableView view = table({{10.0f, -1.0f}}, {}, {5.0f, -1.0f});
    view.attackX = -15.3f;
    const ShotPlan plan = planShot(view, BotStrength::Strong, rng);
    EXPECT_LT(degreesBetween(plan.direction, {-1.0f, 0.0f}), 12.0f);
}

TEST(FlickBotTest, CasualAimsRoughlyAtTheBallFromADiscNearIt) {
    std::mt19937 rng(7);
    const TableView view = table({{-12.0f, 0.0f}, {2.0f, 2.0f}, {3.0f, -3.0f}}, {}, {5.0f, 0.0f});
    int nearest = 0, exact = 0;
    for (int i = 0; i < 200; ++i) {
        const ShotPlan plan = planShot(view, BotStrength::Casual, rng);
        ASSERT_TRUE(plan.disc == 1 || plan.disc == 2) << "a disc near the ball";
        nearest += plan.disc == 1;
        const float error = degreesBetween(plan.direction, view.ball.at - view.own[plan.disc].at);
        EXPECT_LE(error, 22.5f);
        exact += error < 0.5f;
        EXPECT_GE(plan.pull, 1.2f);
        EXPECT_LE(plan.pull, 3.2f);
    }
    EXPECT_GT(nearest, 100);
    EXPECT_LT(exact, 20) << "a casual player is seldom dead on";
}

// A run of the real program, its log kept.
struct BotRun {
    int exitCode = -1;
    std::vector<std::string> log;
    int storedTeam1 = -1, storedTeam2 = -1;
    int storedLevel = -1;
};

BotRun runBot(const TempDir& scratch, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--step", "0.05", "--data-dir", scratch.file("data")});
    auto parsed = Program::parse(args);
    EXPECT_TRUE(std::holds_alternative<Options>(parsed));
    Program program(std::get<Options>(parsed));
    BotRun run;
    program.onFinished = [&](Engine& engine) {
        run.log.assign(engine.log().lines().begin(), engine.log().lines().end());
        run.storedTeam1 = engine.prefs().getInt("PlayerFlag", -1);
        run.storedTeam2 = engine.prefs().getInt("OpponentFlag", -1);
        run.storedLevel = engine.prefs().getInt("CpuLevel", -1);
    };
    run.exitCode = program.run().exitCode;
    return run;
}

std::vector<std::string> linesStarting(const std::vector<std::string>& log, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

// The bot picks the CPU level asked for on the ground screen, and the CPU at Legend shoots: its strikes count
// as shots, not passes.
TEST(AutoplayTest, PicksTheCpuLevelAskedForOnTheGroundScreen) {
    TempDir scratch;
    const BotRun run = runBot(scratch, {"--autoplay", "strong", "--matches", "1", "--cpu-level", "2"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.storedLevel, 2);
    ASSERT_GE(run.log.size(), 2u);
    const std::string& l = run.log[run.log.size() - 2];
    int shots1 = 0, shots2 = 0, passes1 = 0, passes2 = 0;
    ASSERT_EQ(
        std::sscanf(l.c_str() + l.find("shots "), "shots %d-%d, passes %d-%d", &shots1, &shots2, &passes1, &passes2), 4)
        << l;
    EXPECT_GT(shots2, 0) << l;
    EXPECT_EQ(passes2, 0) << l;
}

TEST(AutoplayTest, PlaysMatchesBackToBackThroughThePointerAndEndsTheLogWithTheirSummary) {
    TempDir scratch;
    const BotRun run = runBot(scratch, {"--autoplay", "strong", "--matches", "2", "--teams", "14:9"});
    ASSERT_EQ(run.exitCode, 0);
    // The team screen's arrows were pressed until the teams asked for showed; Start stored them.
    EXPECT_EQ(run.storedTeam1, 14);
    EXPECT_EQ(run.storedTeam2, 9);

    ASSERT_GE(run.log.size(), 3u);
    const std::vector<std::string> tail(run.log.end() - 3, run.log.end());
    int shots = 0;
    for (int i = 0; i < 2; ++i) {
        const std::string& l = tail[i];
        const std::string start = "autoplay: match " + std::to_string(i + 1) + " (single, strong): ";
        EXPECT_EQ(l.rfind(start, 0), 0u) << l;
        const std::size_t teams = l.find(", teams 14-9, power 9-5, time 3-6, shots ");
        ASSERT_NE(teams, std::string::npos) << l;
        int shots1 = 0, shots2 = 0, passes1 = 0, passes2 = 0;
        ASSERT_EQ(std::sscanf(l.c_str() + l.find("shots ", teams), "shots %d-%d, passes %d-%d", &shots1, &shots2,
                              &passes1, &passes2),
                  4)
            << l;
        EXPECT_NE(l.find(" MB", teams), std::string::npos) << l;
        shots += shots1 + passes1;
    }
    EXPECT_EQ(tail[2].rfind("autoplay: 2 matches (single, strong): side 1 won ", 0), 0u) << tail[2];
    // Every one of side 1's shots came from a release of the pointer on one of its discs.
    EXPECT_GT(shots, 20);
    EXPECT_GE(static_cast<int>(linesStarting(run.log, "currentDistance: ").size()), shots);
    // The second match came from Play again, not from the menu.
    EXPECT_EQ(linesStarting(run.log, "autoplay: match ").size(), 2u);
}

TEST(AutoplayTest, TakesEveryModeInTurnWithoutAWarning) {
    TempDir scratch;
    const BotRun run = runBot(scratch, {"--autoplay", "casual", "--autoplay-mode", "all", "--matches", "7"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> matches = linesStarting(run.log, "autoplay: match ");
    ASSERT_EQ(matches.size(), 7u);
    for (const char* mode : {"(single, casual)", "(two, casual)", "(tournament, casual)", "(penalty, casual)"})
        EXPECT_TRUE(std::any_of(matches.begin(), matches.end(), [&](const std::string& l) {
            return l.find(mode) != std::string::npos;
        })) << mode;
    // In the shoot-out the bot took side 1's kicks.
    for (const std::string& l : matches)
        if (l.find("(penalty") != std::string::npos) {
            EXPECT_EQ(l.find("shots 0-0, passes 0-"), std::string::npos) << l;
        }
    for (const std::string& l : run.log) {
        EXPECT_EQ(l.find("warning"), std::string::npos) << l;
        EXPECT_EQ(l.find("no active object"), std::string::npos) << l;
    }
}

} // namespace
} // namespace kd
