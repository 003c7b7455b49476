// The ads of the real program as --ads, --ads-config and --offline set them: a player's way from the loading
// screen to the 500 pack, its video watched to the end.

#include "app/Program.h"
#include "core/AdOverlay.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "platform/LocalDeviceServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kd::test {
namespace {

constexpr const char* kSettings = R"(# identifiers of the simulated networks
net-one.test-banner-id = test-banner
net-one.test-interstitial-id = test-inter
net-one.test-rewarded-id = test-reward
net-two.game-id = 1234
net-two.banner-id = banner
net-two.interstitial-id = video
net-two.rewarded-id = rewardedVideo
)";

// The video opens at 500 and its Close is pressed at 830, so the 330 counts between them have to
// outlast the video: Close is active only once it has run to the end.
constexpr const char* kScript = R"(400 click BtnAddCoins
500 click coinPack_2
830 click AdRewardedClose
900 quit
)";

struct RunCase {
    const char* what;
    std::vector<std::string> args;
    bool pays; // the 500 pack pays, and the banner shows
};

// The plain TEST_F below shares this fixture and has no parameter, so neither write() nor run()
// may call GetParam().
class ProgramAds : public ::testing::TestWithParam<RunCase> {
protected:
    // The stream is a temporary: it is flushed and closed at the end of the statement, before a
    // program run opens the file.
    void write(const std::string& name, const char* text) { std::ofstream(scratch.file(name)) << text; }

    // The -1 values stay when the arguments are refused or onFinished is not called, so such a run
    // cannot pass for one that ended with 0 coins or exit status 0.
    struct Seen {
        int exitCode = -1;
        std::int32_t money = -1;
        bool banner = false;
        std::vector<std::string> lines;
    };
    Seen run(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--data-dir", scratch.file("data"), "--input",
                                      scratch.file("in.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto parsed = Program::parse(args);
        Seen seen;
        // ADD_FAILURE records the failure and carries on, hence the explicit return. Arguments
        // that do not parse fail the test here, so an exit status of 2 in a test comes from run()
        // and not from parse().
        if (!std::holds_alternative<Options>(parsed)) {
            ADD_FAILURE() << std::get<UsageError>(parsed).message;
            return seen;
        }
        Program program(std::get<Options>(parsed));
        // Copies the results out while the engine is at hand; the log lines become strings of
        // their own, so the tests can read them after the program is gone.
        program.onFinished = [&](Engine& engine) {
            seen.money = engine.prefs().getInt(keys::kPlayerMoney);
            seen.banner = engine.find(adOverlay::kBanner) != nullptr;
            seen.lines.assign(engine.log().lines().begin(), engine.log().lines().end());
        };
        seen.exitCode = program.run().exitCode;
        return seen;
    }

    // Fresh for each test, but shared by every run() within one: a store made by one run is there
    // for the next.
    TempDir scratch;
};

TEST_P(ProgramAds, TheFivehundredPackPaysOnlyWhenAnAdNetworkServes) {
    const RunCase& c = GetParam();
    // Only the paying cases need a reachable network, so the others still run on a machine without
    // one.
    if (c.pays && !LocalDeviceServices().internetReachable()) GTEST_SKIP() << "this machine has no network";
    write("ads.conf", kSettings);
    write("in.txt", kScript);
    std::vector<std::string> args{"--ads-config", scratch.file("ads.conf")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Seen seen = run(args);
    EXPECT_EQ(seen.exitCode, 0);
    // The store starts empty, so the total is the pack alone: 0 + 500, or 0 when no video was
    // paid.
    EXPECT_EQ(seen.money, c.pays ? 500 : 0);
    EXPECT_EQ(seen.banner, c.pays);
    // With no video on the screen the script's Close finds nothing to press; nothing else goes wrong.
    for (const std::string& line : seen.lines) {
        if (line.find("warning") == std::string::npos) continue;
        EXPECT_FALSE(c.pays) << line;
        EXPECT_NE(line.find("no active object named 'AdRewardedClose'"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, ProgramAds,
                         ::testing::Values(RunCase{"NetOneByDefault", {}, true},
                                           RunCase{"NetTwo", {"--ads", "net-two"}, true},
                                           RunCase{"AdsOff", {"--ads", "off"}, false},
                                           RunCase{"Offline", {"--offline"}, false},
                                           RunCase{"OfflineNetTwo", {"--offline", "--ads", "net-two"}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A settings file the run cannot use is bad input to the program: one message naming the file and line, exit
// status 2, and no store made.
TEST_F(ProgramAds, ASettingsFileThatCannotBeUsedStopsTheRunBeforeAnythingIsMade) {
    write("in.txt", "10 quit\n");
    write("bad.conf", "net-one.banner-id = b\nsim.fill-rate = 2\nno equals here\nnet-three.id = x\n");
    write("fine.conf", "net-one.banner-id = b\n");
    const std::string bad = scratch.file("bad.conf");
    const std::string missing = scratch.file("missing.conf");
    const std::string folder = scratch.path().string();
    // The first bad line is the message; the lines after it are not read.
    const std::pair<std::string, std::string> cases[] = {
        {missing, "--ads-config '" + missing + "': cannot read (No such file or directory)"},
        {bad, bad + ":2: sim.fill-rate '2' is not a share from 0 to 1"},
        {folder, "--ads-config '" + folder + "': cannot read (it is a folder)"},
        {"/dev/zero", "--ads-config '/dev/zero': cannot read (it is not a regular file)"},
    };
    for (const auto& [file, expected] : cases) {
        ::testing::internal::CaptureStderr();
        const Seen seen = run({"--ads-config", file});
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen.exitCode, 2) << file;
        EXPECT_NE(printed.find(expected), std::string::npos) << printed;
        EXPECT_EQ(printed.find(bad + ":3"), std::string::npos) << printed;
        // One newline means one message of one line.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_FALSE(std::filesystem::exists(scratch.file("data"))) << file;
    }
    // Has to come after the loop, since a run that gets going may make the store the loop checks
    // for. Its exit status of 0 shows that the common arguments and the script were not what
    // stopped the others.
    const Seen fine = run({"--ads-config", scratch.file("fine.conf")});
    EXPECT_EQ(fine.exitCode, 0);
}

} // namespace
} // namespace kd::test
