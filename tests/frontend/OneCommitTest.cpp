// Events that change several keys commit them together: the menu's first-run defaults, a mode button and
// the ground screen's Start.

#include "support/FrontendFixture.h"

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "frontend/ConfigController.h"

namespace kd::test {
namespace {

using Keys = std::vector<std::string>;

struct EventCase {
    const char* name;
    const char* screen;
    const char* button; // null: opening the screen is the event
    Keys keys;          // written in one commit, in this order
};

class OneCommit : public FrontendFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(OneCommit, EveryKeyOfTheEventGoesInOneCommit) {
    const EventCase& c = GetParam();
    // Two different teams, so the ground screen's Start is allowed.
    run.config.p2TeamCounter = 1;
    if (c.button) store({{keys::kDefaultPref, 1}});
    open(c.screen);
    frames(1);
    if (c.button) click(c.button);
    ASSERT_EQ(recorder->batches.size(), 1u);
    EXPECT_EQ(recorder->batches[0], c.keys);
    EXPECT_EQ(recorder->writes.size(), c.keys.size()) << "a write outside the commit";
}

INSTANTIATE_TEST_SUITE_P(
    Events, OneCommit,
    ::testing::Values(
        EventCase{"FirstRunDefaults",
                  screens::kMenu,
                  nullptr,
                  {keys::kSoundPref, keys::kMusicPref, keys::kVibroPref, keys::kDefaultPref}},
        EventCase{
            "ModeButton", screens::kMenu, "BtnTurnament", {keys::kGameMode, keys::kIsTournament, keys::kIsPenalty}},
        EventCase{"GroundStart",
                  "StadiumSelect",
                  "BtnStart",
                  {keys::kPlayerFormation, keys::kPlayerFlag, keys::kPlayer2Formation, keys::kPlayer2Flag,
                   keys::kOpponentFormation, keys::kOpponentFlag, keys::kGameTime, keys::kGameField, keys::kCpuLevel}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kd::test
