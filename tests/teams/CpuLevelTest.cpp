// The CPU's levels above Classic: which level a store plays, Pro's and Legend's strikes through the ball at
// a human's full pull, their clearance when the human threatens, and their corner kicks in the shoot-out.

#include "teams/CpuFixture.h"
#include "teams/ShotStrength.h"
#include "teams/TeamsManager.h"

#include <optional>
#include <string>

namespace kd::test {
namespace {

class CpuLevels : public CpuFixture {
protected:
    // The given spots for the first units of a side, the rest along a far border out of the way.
    void line(const std::vector<GameObject*>& team, std::vector<Vec2> spots, float borderY) {
        for (std::size_t i = 0; i < team.size(); ++i)
            place(team[i], i < spots.size() ? spots[i] : Vec2{3.0f * static_cast<float>(i) - 8.0f, borderY});
    }
    void cpuTurn() {
        run.match.round = 2;
        controller().roundTurnManager();
        const double turnAt = engine->time().time;
        while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().time < turnAt + 4.0)
            frames(1);
    }
    // The strength of the CPU's last strike, from its log line.
    std::optional<float> lastStrike() const {
        std::optional<float> found;
        for (const auto& line : engine->log().lines())
            if (line.find(" shot the ball with a power of ") != std::string::npos)
                found = std::stof(line.substr(line.rfind(' ') + 1));
        return found;
    }
    static float fullPull(int team) { return shot::fullPullImpulse(TeamsManager::getTeamSettings(team).power); }
};

TEST_F(CpuLevels, AStoreWithoutTheKeyOrWithAnUnknownLevelPlaysClassic) {
    const std::pair<std::optional<int>, CpuLevel> cases[] = {{std::nullopt, CpuLevel::Classic},
                                                             {0, CpuLevel::Classic},
                                                             {1, CpuLevel::Pro},
                                                             {2, CpuLevel::Legend},
                                                             {3, CpuLevel::Classic},
                                                             {-1, CpuLevel::Classic}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        std::map<std::string, int> values;
        if (stored) values[keys::kCpuLevel] = *stored;
        begin(values);
        EXPECT_EQ(cpu->level, expected);
        TearDown();
        SetUp();
    }
}

// The ball between a CPU disc and side 1's goal, nothing in the way: the disc strikes it into the goal at
// a human's full pull for the CPU's team, and the strike counts as a shot.
TEST_F(CpuLevels, ProAndLegendStrikeThroughTheBallIntoTheGoalAtAFullPull) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        const int team = 4;
        begin({{keys::kCpuLevel, level}, {keys::kPlayer2Flag, team}});
        place(ball, {-7.0f, -1.0f});
        line(run.teams.myTeam, {{-3.5f, -1.0f}}, -9.0f);
        line(run.teams.playerTeam, {}, 7.0f);
        cpuTurn();
        ASSERT_TRUE(lastStrike());
        EXPECT_NEAR(*lastStrike(), fullPull(team), 0.01f);
        EXPECT_EQ(run.match.opponentShoots, 1);
        EXPECT_EQ(run.match.opponentPasses, 0);
        EXPECT_TRUE(engine->log().contains("Opponent-Player-1 shot the ball"));
        EXPECT_EQ(engine->log().contains("cpu: tried"), level == 2) << "Legend tries its strikes out first";
        runFor(3.0);
        EXPECT_EQ(run.match.opponentGoals, 1);
        TearDown();
        SetUp();
    }
}

// The ball near the CPU's goal, side 1's discs lined up before it and in the way of any shot: the CPU
// sends the ball away from its own goal. (Classic's shooter here would be the disc above the ball, which
// knocks it towards its own goal.)
TEST_F(CpuLevels, ProAndLegendClearTheBallWhenTheHumanThreatens) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        begin({{keys::kCpuLevel, level}});
        const Vec2 from{11.0f, 2.0f};
        place(ball, from);
        line(run.teams.myTeam, {{13.0f, 0.5f}, {9.0f, 4.5f}}, -9.0f);
        line(run.teams.playerTeam, {{4.0f, -2.0f}, {4.0f, 1.0f}, {4.0f, 4.0f}}, 7.5f);
        cpuTurn();
        ASSERT_TRUE(lastStrike());
        // Legend may strike with a disc further off, which takes a moment to reach the ball.
        runFor(3.0);
        EXPECT_LT(ball->transform().position().x, from.x - 3.0f);
        EXPECT_EQ(run.match.opponentGoals + run.match.playerGoals, 0);
        TearDown();
        SetUp();
    }
}

// In the shoot-out Pro kicks at a human's full pull for its team, not at the Classic kick's fixed 16.4.
TEST_F(CpuLevels, ProKicksAtAFullPullInTheShootOut) {
    const int team = 4;
    store({{keys::kIsPenalty, 1}, {keys::kCpuLevel, 1}, {keys::kPlayer2Flag, team}, {keys::kGameTime, 3}});
    startMatch(screens::kPenalty);
    runFor(1.2);
    run.match.round = 2;
    controller().roundTurnManager();
    const double turnAt = engine->time().time;
    while (run.match.opponentShoots + run.match.opponentPasses == 0 && engine->time().time < turnAt + 10.0) frames(1);
    ASSERT_TRUE(lastStrike());
    EXPECT_NEAR(*lastStrike(), fullPull(team), 0.01f);
    EXPECT_EQ(run.match.opponentShoots, 1);
}

} // namespace
} // namespace kd::test
