// The ground screen's CPU level: it opens on the stored level (Classic for none or one it does not know),
// a tap marks the level pressed alone, Start stores it, and with two players there is no level to choose.

#include "support/FrontendFixture.h"

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "frontend/ConfigController.h"

#include <optional>
#include <string>

namespace kd::test {
namespace {

class CpuLevelChoice : public FrontendFixture {
protected:
    void openGround(std::map<std::string, int> values) {
        // Two different teams, so Start is allowed.
        run.config.p2TeamCounter = 1;
        store(values);
        open(screens::kStadium);
        frames(1);
    }
    // Which level's highlight shows; −1 for none or more than one.
    int marked() const {
        const auto& buttons = engine->find(ConfigController::kCpuLevelGroup)->children();
        int found = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->children().front()->activeSelf()) found = found < 0 ? static_cast<int>(i) : -2;
        return found < -1 ? -1 : found;
    }
};

TEST_F(CpuLevelChoice, OpensOnTheStoredLevelAndStartStoresThePressedOne) {
    struct Case {
        std::optional<int> stored;
        int shown;         // the level marked as the screen opens
        const char* press; // null: none
        int kept;          // stored by Start
    };
    const Case cases[] = {{std::nullopt, 0, "CpuLevelLegend", 2},
                          {1, 1, nullptr, 1},
                          {2, 2, "CpuLevelPro", 1},
                          {7, 0, nullptr, 0},
                          {-3, 0, "CpuLevelClassic", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        std::map<std::string, int> values;
        if (c.stored) values[keys::kCpuLevel] = *c.stored;
        openGround(values);
        ASSERT_EQ(engine->find(ConfigController::kCpuLevelGroup)->children().size(), 3u);
        EXPECT_EQ(marked(), c.shown);
        if (c.press) click(c.press);
        EXPECT_EQ(marked(), c.kept);
        click("BtnStart");
        EXPECT_EQ(engine->activeSceneName(), screens::kGame);
        EXPECT_EQ(prefs->getInt(keys::kCpuLevel), c.kept);
        TearDown();
        SetUp();
    }
}

TEST_F(CpuLevelChoice, TwoPlayersMeetNoCpuAndSeeNoLevel) {
    for (const int mode : {0, 1}) {
        openGround({{keys::kGameMode, mode}});
        GameObject* card = engine->findAny("CpuLevelCard");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->activeSelf(), mode == 0) << "mode " << mode;
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace kd::test
