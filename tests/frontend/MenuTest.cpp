// The main menu: first-run defaults and their guard, the header counters, the clock it resets, the keys
// each mode button writes and where every button leads; the 3-D header; the "Alert" pop-up.

#include "support/FrontendFixture.h"

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "economy/ShopCatalogue.h"
#include "engine/Render.h"
#include "frontend/CounterText.h"
#include "frontend/MenuController.h"
#include "frontend/MenuManager.h"
#include "screens/AlertResource.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

#include <algorithm>
#include <climits>
#include <map>

namespace kd::test {
namespace {

using Writes = std::vector<std::pair<std::string, std::optional<int>>>;

class Menu : public FrontendFixture {
protected:
    // Tells MenuButton which outcome to expect: a listed name must open, and one that is not
    // listed must leave a log line and the menu on screen. The match is on the whole name.
    bool registered(const std::string& screen) const {
        const auto& names = engine->screenNames();
        return std::find(names.begin(), names.end(), screen) != names.end();
    }
};

TEST_F(Menu, FirstVisitWritesTheSwitchDefaultsAndLaterVisitsWriteNothing) {
    open(screens::kMenu);
    // Writes is a vector, so this pins the order and the number of writes as well as the values:
    // the three switches first, the guard key last, each written once.
    EXPECT_EQ(recorder->writes,
              (Writes{{keys::kSoundPref, 1}, {keys::kMusicPref, 1}, {keys::kVibroPref, 1}, {keys::kDefaultPref, 1}}));
    recorder->writes.clear();

    // Again in the same run, then in a new run on the same store.
    engine->loadScene(screens::kMenu);
    // loadScene only asks for the change; frames have to run before the menu is created again and
    // could write anything.
    frames(2);
    ASSERT_EQ(engine->activeSceneName(), screens::kMenu);
    startEngine();
    open(screens::kMenu);
    frames(2);
    EXPECT_TRUE(recorder->writes.empty());
}

// One stored state of the guard key: nullopt leaves the key out of the store altogether, which has
// to behave like a stored 0.
struct GuardCase {
    std::optional<int> defaultPref;
    bool writesDefaults;
};

class MenuGuard : public Menu, public ::testing::WithParamInterface<GuardCase> {};

// Switches stored as 0 by the settings screen must stay 0 once the defaults have been written.
TEST_P(MenuGuard, DefaultsOnlyWhileTheGuardReadsZero) {
    // The switches start at 0, the opposite of the default 1, so the values read back show whether
    // the defaults were written over them.
    store({{keys::kSoundPref, 0}, {keys::kMusicPref, 0}, {keys::kVibroPref, 0}});
    if (GetParam().defaultPref) store({{keys::kDefaultPref, *GetParam().defaultPref}});
    open(screens::kMenu);
    const int expected = GetParam().writesDefaults ? 1 : 0;
    for (const char* key : {keys::kSoundPref, keys::kMusicPref, keys::kVibroPref})
        EXPECT_EQ(prefs->getInt(key), expected) << key;
    // Four writes are the three switches plus the guard itself. Zero is stricter than unchanged
    // values, since it also rules out writing the same value again.
    EXPECT_EQ(recorder->writes.size(), GetParam().writesDefaults ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Guard, MenuGuard,
                         ::testing::Values(GuardCase{std::nullopt, true}, GuardCase{0, true}, GuardCase{1, false},
                                           GuardCase{2, false}, GuardCase{-1, false}),
                         [](const auto& info) {
                             // GoogleTest does not accept a minus sign in a parameterised test's
                             // name, so -1 becomes "Minus1" while 2 becomes "Stored2". An absent
                             // key has no number to print and is tested first.
                             const std::optional<int> v = info.param.defaultPref;
                             if (!v) return std::string("Absent");
                             return *v < 0 ? "Minus" + std::to_string(-*v) : "Stored" + std::to_string(*v);
                         });

TEST_F(Menu, HeaderShowsTheStoredCountersAndCreationResetsTheClock) {
    struct Case {
        std::optional<int> wins, money;
        const char* winsText;
        const char* moneyText;
    };
    // Covers absent, plain, negative and large values. Large ones are cut, not rounded: INT32_MAX
    // is 2147483647 and shows as "2.14B", where rounding would give "2.15B".
    for (const Case& c : {Case{std::nullopt, std::nullopt, "0", "0"}, Case{7, 12345, "7", "12345"},
                          Case{-3, -40, "0", "0"}, Case{1234567, INT32_MAX, "1.23M", "2.14B"}}) {
        startEngine();
        // The store outlives startEngine(), so both counters are removed first; otherwise a case
        // with an absent value would read what an earlier case left.
        prefs->deleteKey(keys::kPlayerWins);
        prefs->deleteKey(keys::kPlayerMoney);
        if (c.wins) store({{keys::kPlayerWins, *c.wins}});
        if (c.money) store({{keys::kPlayerMoney, *c.money}});
        // As a paused match would leave it.
        engine->time().timeScale = 0.0f;
        // Like the zero time scale, the step and frame rate are set to values other than the 0.02
        // and 60 expected below, so the checks pass only if creating the menu resets them.
        engine->time().fixedDeltaTime = 0.05f;
        engine->time().targetFrameRate = 30;
        open(screens::kMenu);
        EXPECT_EQ(textOf("playerWins"), c.winsText);
        EXPECT_EQ(textOf("playerMoney"), c.moneyText);
        EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime, 0.02f);
        EXPECT_EQ(engine->time().targetFrameRate, 60);
    }
}

TEST_F(Menu, ANoticeShowsOnlyWhileProgressIsNotSaved) {
    open(screens::kMenu);
    // findAny also returns an inactive object, which lets the test tell a hidden notice from a
    // missing one. The later check uses find, which has to see it active.
    GameObject* notice = engine->findAny("UnsavedNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());

    // A store with nowhere to keep its file, as when the player's folder cannot be had.
    prefs = SqlitePreferences::open({.path = "", .log = [](const std::string&) {}});
    // A new run is started after prefs is replaced, so that the menu is built on the store without
    // a file.
    startEngine();
    open(screens::kMenu);
    ASSERT_NE(engine->find("UnsavedNotice"), nullptr) << "the notice is not shown";
    EXPECT_NE(textOf("UnsavedNotice").find("not being saved"), std::string::npos);
}

// The disk fills up after the game has started: what the player gains from then on is still theirs for the
// run, and the menu says that it is not being saved.
struct GainCase {
    // Names the test case in the suite's output, so it has to be unique and made of letters and
    // digits.
    const char* what;
    // Written while the disk still works; only the gain itself meets the fault.
    std::map<std::string, int> stored;
    const char* screen;
    double waitBeforeTap; // seconds
    const char* tap;
    int money; // the balance after the gain
};

class StoreFailsMidRun : public Menu, public ::testing::WithParamInterface<GainCase> {
protected:
    // Members of this class are destroyed before those of the base fixture, so prefs would
    // otherwise outlive the folder and the faulty disk it was opened on. The base TearDown runs
    // first, while the store is still there, and then the store is let go.
    void TearDown() override {
        Menu::TearDown();
        prefs.reset();
    }
    TempDir dir;
    LaterFault disk;
};

TEST_P(StoreFailsMidRun, TheGainIsKeptForTheRunAndTheMenuSaysItIsNotSaved) {
    const GainCase& c = GetParam();
    prefs = SqlitePreferences::open(
        {.path = dir.file("prefs.sqlite3"), .log = [](const std::string&) {}, .vfs = disk.vfs()});
    startEngine();
    store(c.stored);
    open(screens::kMenu);
    // With the disk still working the notice must be hidden, so its appearance at the end can only
    // come from the fault set next.
    ASSERT_FALSE(engine->findAny("UnsavedNotice")->activeSelf());

    disk.fail(Fault::DiskFull);
    engine->loadScene(c.screen);
    frames(2);
    runFor(c.waitBeforeTap);
    click(c.tap);
    runFor(0.5);
    // Read before leaving the screen: the balance in memory must already include the gain although
    // the file can no longer take it.
    EXPECT_EQ(prefs->getInt(keys::kPlayerMoney), c.money);

    engine->loadScene(screens::kMenu);
    frames(2);
    ASSERT_EQ(engine->activeSceneName(), screens::kMenu);
    // The menu is created anew here, in the same run and on the same store, so it must learn of
    // the failed save from the store and show the balance kept in memory.
    EXPECT_NE(engine->find("UnsavedNotice"), nullptr) << "the notice is not shown";
    EXPECT_EQ(textOf("playerMoney"), std::to_string(c.money));
}

// A bracket in which the first team of each pair went through: slots hold teams 0 to 7, the A
// winners are 0, 2, 4 and 6, and the B winners are 0 and 4. No money is stored, so the 5000
// expected afterwards is the prize alone.
std::map<std::string, int> finalWon() {
    std::map<std::string, int> bracket{{keys::kTorunamentLevel, 3}, {keys::kTorunamentMatchResult, 1}};
    for (int i = 0; i < 8; ++i) bracket[keys::tournamentTeams(i)] = i;
    for (int k = 0; k < 4; ++k) bracket[keys::winnersLevelA(k)] = 2 * k;
    for (int k = 0; k < 2; ++k) bracket[keys::winnersLevelB(k)] = 4 * k;
    return bracket;
}

// The purchase takes its price from the catalogue, so a changed price does not break the case. The
// gift and the prize start from an empty store, so their figures are the whole balance.
INSTANTIATE_TEST_SUITE_P(Gains, StoreFailsMidRun,
                         ::testing::Values(GainCase{"TheGift", {}, screens::kBuyCoin, 1.1, "FreeCoinsButton", 10},
                                           GainCase{"APurchase",
                                                    {{keys::kPlayerMoney, 1000}},
                                                    screens::kShopTeam,
                                                    0.0,
                                                    "shopItem_1",
                                                    1000 - teamOffers().front().price},
                                           GainCase{"TheChampionsPrize", finalWon(), screens::kTournament, 0.0,
                                                    "BtnStartGame", 5000}),
                         [](const auto& info) { return std::string(info.param.what); });

// Every stored value fits a counter's chip: five characters at most, never more coins than stored.
TEST(CounterText, ShortensLargeNumbersAndShowsNegativesAsZero) {
    // The values sit on both sides of each change of form. 99999 is the last shown whole and
    // 100000 the first shortened; 999999 stays "999K" because digits are dropped, not rounded; at
    // most three digits are kept, so 12345678 gives "12.3M", and trailing zeros go, so 1200000
    // gives "1.2M".
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {99999, "99999"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1M"},
        {1200000, "1.2M"},
        {1234567, "1.23M"},
        {9999999, "9.99M"},
        {12345678, "12.3M"},
        {100000000, "100M"},
        {999999999, "999M"},
        {1000000000, "1B"},
        {INT32_MAX, "2.14B"},
        {-1, "0"},
        {INT32_MIN, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(counterText(value), text) << value;
}

// The three mode values are given together or not at all: the test looks only at gameMode before
// it dereferences the other two.
struct ButtonCase {
    const char* button;
    std::optional<int> gameMode, isTournament, isPenalty;
    const char* screen;
};

class MenuButton : public Menu, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButton, TapsThenWritesItsModeKeysThenOpensItsScreen) {
    const ButtonCase& c = GetParam();
    // A stale choice from an earlier visit, which the mode buttons must overwrite in full.
    // The coin screen's gift was shown a moment ago, so that screen writes nothing either.
    store({{keys::kGameMode, 7},
           {keys::kIsTournament, 7},
           {keys::kIsPenalty, 7},
           {keys::kLastPlayTime, static_cast<int>(device.utcNowSeconds() - 8 * 3600)}});
    open(screens::kMenu);
    frames(1);
    // Opening the menu on a store without the guard key writes the defaults; they are dropped here
    // so that only the writes caused by the tap are compared.
    recorder->writes.clear();
    const int tapsBefore = taps();

    click(c.button);
    EXPECT_EQ(taps(), tapsBefore + 1);
    Writes expected;
    if (c.gameMode)
        expected = {
            {keys::kGameMode, *c.gameMode}, {keys::kIsTournament, *c.isTournament}, {keys::kIsPenalty, *c.isPenalty}};
    // Compares the order too: game mode, tournament, penalty. For a button without mode values the
    // expected list is empty, so any write at all fails.
    EXPECT_EQ(recorder->writes, expected);
    if (!c.gameMode) {
        for (const char* key : {keys::kGameMode, keys::kIsTournament, keys::kIsPenalty})
            EXPECT_EQ(prefs->getInt(key), 7);
    }

    if (registered(c.screen)) {
        EXPECT_EQ(engine->activeSceneName(), c.screen);
    } else {
        // A screen name the engine does not know must leave the player on the menu with a line in
        // the log, so the button still shows where it was meant to lead.
        EXPECT_TRUE(engine->log().contains(std::string("no screen named '") + c.screen + "'")) << c.screen;
        EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
    }
}

// Two buttons lead to the coin screen, so the cases are named after the button, which is unique,
// and not after the screen.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuButton,
                         ::testing::Values(ButtonCase{"BtnSinglePlayer", 0, 0, 0, "Config-vx"},
                                           ButtonCase{"BtnTwoPlayer", 1, 0, 0, "Config-vx"},
                                           ButtonCase{"BtnTurnament", 0, 1, 0, "Config-vx"},
                                           ButtonCase{"BtnPaneltyKick", 0, 0, 1, "Penalty-vx"},
                                           ButtonCase{"BtnOnShopBtn", {}, {}, {}, "Shop-vx"},
                                           ButtonCase{"BtnAddCoins", {}, {}, {}, "BuyCoin"},
                                           // The gift lives on the coin screen.
                                           ButtonCase{"BtnOnFreeCoin", {}, {}, {}, "BuyCoin"},
                                           ButtonCase{"BtnSettingButton", {}, {}, {}, "Settings"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(Menu, ThreeDimensionalHeaderShowsCountersWithoutWritingDefaults) {
    store({{keys::kPlayerWins, 3}, {keys::kPlayerMoney, 250}});
    engine->time().timeScale = 0.0f;
    // Builds a minimal header with MenuController and two TextMesh counters. The counter fields
    // are set after addComponent, so the controller must not need them until the screen's builder
    // has returned.
    engine->registerScreen("Header3D", [](Engine& e) {
        GameObject* root = e.createObject("Header");
        auto* header = root->addComponent<MenuController>();
        header->playerWins = e.createObject("Wins", root);
        header->playerWins->addComponent<TextMesh>();
        header->playerMoney = e.createObject("Money", root);
        header->playerMoney->addComponent<TextMesh>();
    });
    open("Header3D");
    EXPECT_EQ(on<TextMesh>("Wins")->text, "3");
    EXPECT_EQ(on<TextMesh>("Money")->text, "250");
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
    // The guard key is absent here, so a header that applied the defaults would show up as writes.
    EXPECT_TRUE(recorder->writes.empty());
}

TEST_F(Menu, AlertKeepsItsPlacementUnderTheCanvas) {
    open(screens::kMenu);
    GameObject* canvas = engine->find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* alert = engine->instantiate(resources::kAlert);
    ASSERT_NE(alert, nullptr);
    auto* box = alert->getComponent<RectTransform>();
    ASSERT_NE(box, nullptr);
    const Vec2 placed = box->anchoredPosition;
    // The false asks for the local placement to be kept under the new parent; the position noted
    // before the move must come out unchanged.
    alert->setParent(canvas, false);
    EXPECT_EQ(box->anchoredPosition, placed);
    // On screen, inside the layout, and showing its message.
    const RectTransform::Rect rect = box->worldRect();
    // The whole box, not just its anchor, has to lie within the 1280 by 720 layout.
    EXPECT_GE(rect.min.x, 0.0f);
    EXPECT_LE(rect.max.x, 1280.0f);
    EXPECT_GE(rect.min.y, 0.0f);
    EXPECT_LE(rect.max.y, 720.0f);
    GameObject* message = alert->findChild(resources::kAlertText);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getComponent<Text>()->text, resources::kAlertDefaultMessage);
}

} // namespace
} // namespace kd::test
