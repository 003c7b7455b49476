// The match configuration screens "Config-vx" and "StadiumSelect" built from the game's own layouts on
// the headless engine, driven by clicks on the buttons' names as a player's taps would, and the match
// screen's ground chooser.

#include "art/GroundArt.h"
#include "art/TeamFlags.h"
#include "core/PrefKeys.h"
#include "engine/UI.h"
#include "frontend/ConfigController.h"
#include "frontend/SoccerFieldBgController.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"
#include "support/MatchFixture.h"
#include "teams/FormationManager.h"
#include "teams/TeamsManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kd::test {
namespace {

constexpr const char* kTeamScreen = "Config-vx";
constexpr const char* kGroundScreen = "StadiumSelect";

using CC = ConfigController;

// Runs the configuration screens on an engine with the whole game registered. A test sets the
// store and run.config first, then opens a screen and presses its buttons by name.
class ConfigScreens : public EngineFixture {
protected:
    // The base SetUp has to run first, because prepare() registers screens on the engine it makes.
    void SetUp() override {
        EngineFixture::SetUp();
        prepare();
    }
    // A fresh run of the application: a new engine, store and run state.
    void restart(std::uint32_t seed = 1) {
        // Whatever was set before is gone after this, so a test that restarts writes its prefs and
        // run.config afterwards, before it opens a screen.
        makeEngine(seed);
        prepare();
    }
    void prepare() {
        registerGame(*engine, assets);
        // Screens this module opens but does not build: a stand-in shows that the load was asked for.
        for (const char* name : {"Tournament-vx"}) {
            // Looked up first, so a screen that registerGame has already added keeps its own
            // builder.
            const auto& known = engine->screenNames();
            if (std::find(known.begin(), known.end(), name) == known.end())
                engine->registerScreen(name, [](Engine&) {});
        }
        // The coin screen reads the device clock, which these engines have none of.
        engine->registerScreen("BuyCoin", [](Engine&) {});
    }

    void open(const std::string& screen) { ASSERT_TRUE(engine->startOn(screen)); }
    // Builds `screen` afresh on the running engine, as leaving and coming back would.
    void reopen(const std::string& screen) {
        // startOn is for an engine without a scene. Once one is running, loadScene asks for the
        // change and a frame has to pass before the new scene's name is checked.
        if (engine->activeSceneName().empty()) return open(screen);
        engine->loadScene(screen);
        frames(1);
        ASSERT_EQ(engine->activeSceneName(), screen);
    }
    CC& controller() {
        GameObject* o = engine->find("ConfigController");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<CC>();
    }
    // Sends a key press and runs one frame, so its effect can be checked right after the call.
    void key(const std::string& name) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.name = name;
        engine->queueInput(e);
        frames(1);
    }
    // Counts by clip name over the engine's sound history, so a count begins at zero again after
    // restart().
    int played(const std::string& clip) const {
        const auto& h = engine->audio().history();
        return static_cast<int>(
            std::count_if(h.begin(), h.end(), [&](const PlayedSound& s) { return s.clip == clip; }));
    }
    std::string spriteOf(const char* object) { return engine->find(object)->getComponent<Image>()->sprite->name; }
    std::string textOf(const char* object) { return engine->find(object)->getComponent<Text>()->text; }
    float startAlpha() { return engine->find("BtnStart")->getComponent<Image>()->color.a; }
    // Tells a missing key from one stored as 0, which reading the number would not show.
    bool stored(const char* key) const { return prefs->hasKey(key); }
};

// --- the wrap rule -------------------------------------------------------------------------------------

enum class Shows { Team1, Team2, Formation1, Formation2, Ground };

// The pointer to member lets one loop set and read whichever counter the arrow works on; shows
// picks the widgets that have to follow it.
struct ArrowCase {
    const char* screen;
    const char* button;
    int ConfigChoices::*counter;
    int start;
    int expected;
    Shows shows;
};

TEST_F(ConfigScreens, ArrowsTurnEveryListIntoARing) {
    const int lastTeam = art::teamCount() - 1;
    const int lastFormation = FormationManager::formations - 1;
    const int lastGround = art::groundCount() - 1;
    // The ends of the lists matter most: left from 0 must give the last id, and right from the
    // last must give 0. Steps such as last - 1 to last catch a ring that wraps one place too
    // early.
    const ArrowCase cases[] = {
        {kTeamScreen, "P1TeamLeft", &ConfigChoices::p1TeamCounter, 0, lastTeam, Shows::Team1},
        {kTeamScreen, "P1TeamRight", &ConfigChoices::p1TeamCounter, lastTeam, 0, Shows::Team1},
        {kTeamScreen, "P1TeamRight", &ConfigChoices::p1TeamCounter, lastTeam - 1, lastTeam, Shows::Team1},
        {kTeamScreen, "P2TeamLeft", &ConfigChoices::p2TeamCounter, 0, lastTeam, Shows::Team2},
        {kTeamScreen, "P2TeamRight", &ConfigChoices::p2TeamCounter, lastTeam, 0, Shows::Team2},
        {kTeamScreen, "P1LeftFormation", &ConfigChoices::p1FormationCounter, 0, lastFormation, Shows::Formation1},
        {kTeamScreen, "P1RightFormation", &ConfigChoices::p1FormationCounter, lastFormation, 0, Shows::Formation1},
        {kTeamScreen, "P2LeftFormation", &ConfigChoices::p2FormationCounter, 0, lastFormation, Shows::Formation2},
        {kTeamScreen, "P2RightFormation", &ConfigChoices::p2FormationCounter, lastFormation, 0, Shows::Formation2},
        {kTeamScreen, "P2RightFormation", &ConfigChoices::p2FormationCounter, lastFormation - 1, lastFormation,
         Shows::Formation2},
        {kTeamScreen, "P2LeftFormation", &ConfigChoices::p2FormationCounter, 1, 0, Shows::Formation2},
        {kGroundScreen, "LeftGround", &ConfigChoices::selectedFieldIndex, 0, lastGround, Shows::Ground},
        {kGroundScreen, "RightGround", &ConfigChoices::selectedFieldIndex, lastGround, 0, Shows::Ground},
        {kGroundScreen, "RightGround", &ConfigChoices::selectedFieldIndex, lastGround - 1, lastGround, Shows::Ground},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
        // Clears what the case before left in the run state. This and the start value come before
        // reopen, since the screen shows the counters it finds when it is built.
        run.config = ConfigChoices{};
        run.config.*c.counter = c.start;
        reopen(c.screen);
        click(c.button);
        EXPECT_EQ(run.config.*c.counter, c.expected);
        switch (c.shows) {
        case Shows::Team1:
        case Shows::Team2: {
            const bool first = c.shows == Shows::Team1;
            EXPECT_EQ(spriteOf(first ? "p1Team" : "p2Team"), art::teamInfo(c.expected).name);
            const TeamRecord team = TeamsManager::getTeamSettings(c.expected);
            // The bars show a value by their scale in x, a tenth of the team's figure: a power of
            // 10 gives scale 1.
            EXPECT_FLOAT_EQ(engine->find(first ? "p1PowerBar" : "p2PowerBar")->transform().localScale().x,
                            team.power / 10);
            EXPECT_FLOAT_EQ(engine->find(first ? "p1TimeBar" : "p2TimeBar")->transform().localScale().x,
                            team.timeValue / 10);
            break;
        }
        case Shows::Formation1:
        case Shows::Formation2:
            EXPECT_EQ(textOf(c.shows == Shows::Formation1 ? "p1FormationLabel" : "p2FormationLabel"),
                      FormationManager::getFormationString(c.expected));
            break;
        case Shows::Ground:
            // The picture and the name plate both carry the ground's name, and an arrow has to
            // change the two together.
            EXPECT_EQ(spriteOf("fieldIcon"), art::groundStyle(c.expected).name);
            EXPECT_EQ(spriteOf("NameIcon"), art::groundStyle(c.expected).name);
            break;
        }
    }
}

// The match length the player sees chosen is the one the match is played with, whatever ground arrow
// was pressed after it.
TEST_F(ConfigScreens, AGroundArrowLeavesTheChosenMatchLengthAsItIs) {
    // The button's number, which is also what gets stored, and the seconds the match clock then
    // starts with.
    const std::pair<int, float> lengths[] = {{1, 180.0f}, {2, 300.0f}, {3, 480.0f}};
    for (const char* arrow : {"LeftGround", "RightGround"})
        for (const auto& [choice, seconds] : lengths) {
            SCOPED_TRACE(std::string(arrow) + " after SelectTime" + std::to_string(choice));
            // No restart here: from the second pass on, this leaves the match that the pass before
            // started and builds the ground screen again, with its length back at the default.
            reopen(kGroundScreen);
            click("SelectTime" + std::to_string(choice));
            click(arrow);
            const auto& buttons = engine->find("TimeChooseObj")->children();
            // A button's first child is its highlight. Index 0 belongs to choice 1, so with choice
            // 3 just the highlight at index 2 may be active.
            for (std::size_t i = 0; i < buttons.size(); ++i)
                EXPECT_EQ(buttons[i]->children().front()->activeSelf(), static_cast<int>(i) + 1 == choice) << i;

            click("BtnStart");
            EXPECT_EQ(prefs->getInt(keys::kGameTime), choice);
            ASSERT_EQ(engine->activeSceneName(), "Game-vx");
            // Lets the match screen run once before its state is read; the clock must still show
            // the full length.
            frames(1);
            EXPECT_EQ(run.match.gameTimer, seconds);
            EXPECT_FALSE(run.match.gameIsFinished);
        }
}

// --- Start -----------------------------------------------------------------------------------------------

TEST_F(ConfigScreens, StartRefusesTheSameTeamOnBothSidesAndStoresNothing) {
    // Sound is on, so the count of 0 for the tick below means that the clip was not asked for.
    prefs->setInt(keys::kSoundPref, 1);
    run.config.p1TeamCounter = run.config.p2TeamCounter = 2;
    open(kTeamScreen);
    // The fade is read after a frame has run. Half alpha marks a Start that would be refused, yet
    // the button still takes the click and answers with the buzz and the alert.
    frames(1);
    EXPECT_EQ(startAlpha(), 0.5f);

    click("BtnStart");
    EXPECT_EQ(played("errorBuzz"), 1);
    EXPECT_EQ(played("tick"), 0);
    GameObject* alert = engine->find("Alert");
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->parent(), nullptr);
    EXPECT_EQ(alert->parent()->name(), "Canvas");
    // The alert goes away by itself, with no press, and 2.05 seconds have to be enough for that.
    runFor(2.05);
    EXPECT_EQ(engine->find("Alert"), nullptr);

    EXPECT_EQ(engine->activeSceneName(), kTeamScreen);
    // Nothing may be written on a refusal, or the next fresh run would open on a set-up that was
    // never accepted.
    for (const char* key : {keys::kPlayerFlag, keys::kPlayerFormation, keys::kPlayer2Flag, keys::kPlayer2Formation,
                            keys::kOpponentFlag, keys::kOpponentFormation, keys::kGameTime, keys::kGameField})
        EXPECT_FALSE(stored(key)) << key;
}

TEST_F(ConfigScreens, StartOnTheTeamScreenMovesOnToTheGroundsWithoutStoring) {
    prefs->setInt(keys::kSoundPref, 1);
    open(kTeamScreen);
    // A fresh store puts the sides on teams 0 and 1, so this takes side 2 to team 2 and the sides
    // still differ.
    click("P2TeamRight");
    frames(1);
    EXPECT_EQ(startAlpha(), 1.0f);
    click("BtnStart");
    EXPECT_EQ(played("errorBuzz"), 0);
    EXPECT_EQ(engine->activeSceneName(), kGroundScreen);
    // The team screen just hands over: the choices stay in the run state until Start on the ground
    // screen writes them.
    EXPECT_FALSE(stored(keys::kPlayerFlag));
    EXPECT_FALSE(stored(keys::kGameTime));
}

TEST_F(ConfigScreens, StartOnTheGroundScreenStoresTheChoicesAndOpensTheMatch) {
    struct Case {
        const char* timeButton; // null: none pressed
        int tournament;
        int gameTime;
        const char* next;
    };
    // With no time button pressed the length is choice 1. A tournament stores the same keys and
    // differs in where Start leads.
    const Case cases[] = {
        {nullptr, 0, 1, "Game-vx"},
        {"SelectTime3", 0, 3, "Game-vx"},
        {"SelectTime2", 1, 2, "Tournament-vx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("time button ") + (c.timeButton ? c.timeButton : "none"));
        restart();
        prefs->setInt(keys::kIsTournament, c.tournament);
        // The five values all differ, so a mix-up of sides, or of team and formation, would show.
        // Teams 6 and 9 and formation 2 are not for sale. Formation 4 is, but side 2 is not a
        // second human here, so it passes unbought.
        run.config.p1TeamCounter = 6;
        run.config.p1FormationCounter = 2;
        run.config.p2TeamCounter = 9;
        run.config.p2FormationCounter = 4;
        run.config.selectedFieldIndex = 3;
        open(kGroundScreen);
        if (c.timeButton) click(c.timeButton);
        click("BtnStart");

        // Side 2 is written twice, under the player 2 keys and under the opponent keys, so 9 and 4
        // are expected in both.
        const std::map<std::string, int> expected = {
            {keys::kPlayerFormation, 2},   {keys::kPlayerFlag, 6},        {keys::kPlayer2Formation, 4},
            {keys::kPlayer2Flag, 9},       {keys::kOpponentFormation, 4}, {keys::kOpponentFlag, 9},
            {keys::kGameTime, c.gameTime}, {keys::kGameField, 3},
        };
        for (const auto& [key, value] : expected) {
            EXPECT_TRUE(stored(key.c_str())) << key;
            EXPECT_EQ(prefs->getInt(key), value) << key;
        }
        EXPECT_EQ(engine->activeSceneName(), c.next);
    }
}

// --- what the shop sells is played only once bought -------------------------------------------------------

struct LockCase {
    const char* what;
    // 1 puts a human on side 2, whose choices are then checked as well; 0 leaves that side to the
    // CPU.
    int gameMode;
    int tournament;
    int team1, formation1, team2, formation2;
    const char* bought;  // a shop key stored as 1, or null
    const char* refusal; // what the alert says; null: Start goes on
};

// Teams 4, 5 and 8 (Italy, Spain, Portugal) and formations 3 and 4 (1-4-0, 1-1-1-1-1) are sold in the shop.
const LockCase kLockCases[] = {
    {"side 1 on an unbought team", 0, 0, 4, 0, 1, 0, nullptr, "Italy is locked: buy it in the shop"},
    {"side 1 on a bought team", 0, 0, 4, 0, 1, 0, "shopTeam-4", nullptr},
    {"side 1 in an unbought formation", 0, 0, 0, 3, 1, 0, nullptr, "1-4-0 is locked: buy it in the shop"},
    {"the CPU on an unbought team and formation", 0, 0, 0, 0, 8, 4, nullptr, nullptr},
    {"the second human on an unbought team", 1, 0, 0, 0, 5, 0, nullptr, "Spain is locked: buy it in the shop"},
    {"the second human in an unbought formation", 1, 0, 0, 0, 1, 4, nullptr, "1-1-1-1-1 is locked: buy it in the shop"},
    {"the second human in a bought formation", 1, 0, 0, 0, 1, 4, "shopFormation-4", nullptr},
    {"a tournament, whose side 2 is drawn", 0, 1, 0, 0, 8, 4, nullptr, nullptr},
};

// Both screens apply the same locks. The two sides' teams differ in each case, so a refusal here
// comes from a lock and not from the rule against equal teams.
TEST_F(ConfigScreens, NextAndStartRefuseAHumanSidesTeamOrFormationUntilItIsBought) {
    for (const char* screen : {kTeamScreen, kGroundScreen})
        for (const LockCase& c : kLockCases) {
            SCOPED_TRACE(std::string(screen) + ": " + c.what);
            // A new store for each case, or a purchase made in one would unlock the next.
            restart();
            prefs->setInt(keys::kSoundPref, 1);
            prefs->setInt(keys::kGameMode, c.gameMode);
            prefs->setInt(keys::kIsTournament, c.tournament);
            if (c.bought) prefs->setInt(c.bought, 1);
            run.config.p1TeamCounter = c.team1;
            run.config.p1FormationCounter = c.formation1;
            run.config.p2TeamCounter = c.team2;
            run.config.p2FormationCounter = c.formation2;
            open(screen);
            frames(1);
            click("BtnStart");

            const bool refused = c.refusal != nullptr;
            EXPECT_EQ(played("errorBuzz"), refused ? 1 : 0);
            const GameObject* alert = engine->find("Alert");
            // Has to stop the test on a mismatch, because the lines below read the alert's parent.
            ASSERT_EQ(alert != nullptr, refused);
            if (refused) {
                EXPECT_EQ(alert->parent()->name(), "Canvas");
                EXPECT_EQ(textOf("AlertText"), c.refusal);
                EXPECT_EQ(engine->activeSceneName(), screen);
                EXPECT_FALSE(stored(keys::kPlayerFlag));
            } else {
                // screen is a plain character pointer, so one side is made a std::string to
                // compare the text and not the addresses. From the ground screen the tournament
                // flag picks the bracket over the match.
                const char* next = screen == std::string(kTeamScreen) ? kGroundScreen
                                   : c.tournament                     ? "Tournament-vx"
                                                                      : "Game-vx";
                EXPECT_EQ(engine->activeSceneName(), next);
            }
        }
}

// --- what the team screen opens on -----------------------------------------------------------------------

TEST_F(ConfigScreens, TheTeamScreenOpensOnEachSidesStoredTeamAndFormation) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        int team1, formation1, team2, formation2;
    };
    // Formation ids run from 0 to 4, so 5 is the first one outside. Bad ids give way to the values
    // of a fresh store: 0 throughout, except 1 for side 2's team, which keeps the sides apart.
    const Case cases[] = {
        {"a fresh store puts side 2 on the second team", {}, 0, 0, 1, 0},
        {"the last set-up",
         {{keys::kPlayerFlag, 3}, {keys::kPlayerFormation, 2}, {keys::kPlayer2Flag, 7}, {keys::kPlayer2Formation, 1}},
         3,
         2,
         7,
         1},
        {"ids outside the lists",
         {{keys::kPlayerFlag, 99},
          {keys::kPlayerFormation, -1},
          {keys::kPlayer2Flag, -5},
          {keys::kPlayer2Formation, 5}},
         0,
         0,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Has to come before open, since the screen picks up the stored ids when it opens.
        for (const auto& [key, value] : c.stored) prefs->setInt(key, value);
        open(kTeamScreen);
        frames(1);
        EXPECT_EQ(spriteOf("p1Team"), art::teamInfo(c.team1).name);
        EXPECT_EQ(spriteOf("p2Team"), art::teamInfo(c.team2).name);
        EXPECT_EQ(textOf("p1FormationLabel"), FormationManager::getFormationString(c.formation1));
        EXPECT_EQ(textOf("p2FormationLabel"), FormationManager::getFormationString(c.formation2));
        // Equal teams would show at half alpha, so full alpha means the sides were set apart
        // without a press.
        EXPECT_EQ(startAlpha(), 1.0f) << "the first NEXT is refused";
        click("BtnStart");
        EXPECT_EQ(engine->activeSceneName(), kGroundScreen);
    }
}

// A formation picked in a paused match is what the team screen shows next and what its Start stores.
TEST_F(ConfigScreens, AFormationPickedInAPausedMatchIsTheTeamScreensNextChoice) {
    open(kTeamScreen);
    click("P2TeamRight");
    // This press leads to the grounds; the next one stores the choices and opens the match.
    click("BtnStart");
    click("BtnStart");
    ASSERT_EQ(engine->activeSceneName(), "Game-vx");
    runFor(1.2);
    key("p");
    click("P1-newFormationButton");
    // The buttons count from 01 and the ids from 0, so button 03 stores formation 2.
    click("BtnFormation-03");
    ASSERT_EQ(prefs->getInt(keys::kPlayerFormation), 2);
    click("BtnDone");
    click("MenuBtn");
    ASSERT_EQ(engine->activeSceneName(), "_Menu");

    // The first visit left side 1 on formation 0 and the same run goes on here, so the formation
    // picked in the match has to win over the remembered one.
    engine->loadScene(kTeamScreen);
    frames(1);
    EXPECT_EQ(textOf("p1FormationLabel"), FormationManager::getFormationString(2));
    // Goes through both screens again, since it is the second Start that writes the store and
    // could put the old formation back.
    click("BtnStart");
    click("BtnStart");
    EXPECT_EQ(prefs->getInt(keys::kPlayerFormation), 2);
}

// --- tournament --------------------------------------------------------------------------------------------

TEST_F(ConfigScreens, ATournamentUnderWayGoesStraightBackToItsBracket) {
    prefs->setInt(keys::kIsTournament, 1);
    // With a level of 2 stored the team screen leaves by itself: no button is pressed before the
    // bracket is expected.
    prefs->setInt(keys::kTorunamentLevel, 2);
    open(kTeamScreen);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), "Tournament-vx");
}

TEST_F(ConfigScreens, ANewTournamentChoosesSideOneOnlyAndAllowsTheSameTeam) {
    // No level is stored, which makes this a new tournament, so the team screen stays open.
    prefs->setInt(keys::kIsTournament, 1);
    run.config.p1TeamCounter = run.config.p2TeamCounter = 3;
    open(kTeamScreen);
    frames(1);
    // findAny is used because the panel is expected to be inactive. With side 2 gone, side 1's
    // panel stands in the middle, at x = 0.
    EXPECT_FALSE(engine->findAny("p2TeamSel")->activeSelf());
    EXPECT_EQ(engine->find("p1TeamSel")->getComponent<RectTransform>()->anchoredPosition, (Vec2{0.0f, 200.0f}));
    // The screen must not move side 2 off the shared team here, and Start keeps full alpha where a
    // plain match would fade it to a half.
    EXPECT_EQ(run.config.p1TeamCounter, run.config.p2TeamCounter);
    EXPECT_EQ(startAlpha(), 1.0f);
    click("BtnStart");
    EXPECT_EQ(engine->activeSceneName(), kGroundScreen);
}

// --- what the screens show --------------------------------------------------------------------------------

TEST_F(ConfigScreens, ATimeButtonLightsOnlyItsOwnHighlight) {
    // Begins with 3, so the pressed button differs from the one lit by default; the pass with 1
    // presses the button that is already lit.
    for (const int chosen : {3, 1, 2}) {
        SCOPED_TRACE(chosen);
        reopen(kGroundScreen);
        // Building the screen puts the length back to 1, whatever the pass before had chosen.
        EXPECT_EQ(controller().timeCounter, 1);
        click("SelectTime" + std::to_string(chosen));
        EXPECT_EQ(controller().timeCounter, chosen);
        const auto& buttons = engine->find("TimeChooseObj")->children();
        ASSERT_EQ(buttons.size(), 3u);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->children().front()->activeSelf(), static_cast<int>(i) + 1 == chosen) << i;
    }
}

TEST_F(ConfigScreens, LockBadgesShowOnlyForTeamsAndFormationsForSaleUntilBought) {
    // A value other than 1 is no purchase.
    prefs->setInt(keys::shopTeam(4), 2);
    // With team 8 and formation 4 bought, teams 4 and 5 and formation 3 are left locked.
    prefs->setInt(keys::shopTeam(8), 1);
    prefs->setInt(keys::shopFormation(4), 1);
    open(kTeamScreen);
    // A hidden badge is an inactive object, so it is looked up with findAny.
    const auto shown = [this](const char* lock) { return engine->findAny(lock)->activeSelf(); };
    for (int i = 1; i <= art::teamCount(); ++i) {
        click("P1TeamRight");
        // The list starts on team 0 and moves on by one per press; the remainder brings the last
        // press back to 0, so every team is seen once.
        const int team = i % art::teamCount();
        ASSERT_EQ(shown("p1TeamLock"), team == 4 || team == 5) << "team " << team;
    }
    for (int i = 1; i <= FormationManager::formations; ++i) {
        click("P1RightFormation");
        const int formation = i % FormationManager::formations;
        ASSERT_EQ(shown("p1FormationLock"), formation == 3) << "formation " << formation;
    }
}

TEST_F(ConfigScreens, ChoicesOutliveTheScreensButTheMatchLengthStartsAgain) {
    prefs->setInt(keys::kPlayerWins, 7);
    prefs->setInt(keys::kPlayerMoney, 1234);
    open(kTeamScreen);
    EXPECT_EQ(textOf("playerWins"), "7");
    EXPECT_EQ(textOf("playerMoney"), "1234");
    click("P1TeamRight");
    click("P1TeamRight");
    click("P2RightFormation");
    // Leaves without Start, so team 2 and formation 1 are not stored and have to come back from
    // the run state.
    click("BtnBack");
    EXPECT_EQ(engine->activeSceneName(), "_Menu");

    engine->loadScene(kGroundScreen);
    frames(1);
    click("RightGround");
    click("SelectTime3");
    // Escape leads to the menu just as the back button does.
    key("escape");
    EXPECT_EQ(engine->activeSceneName(), "_Menu");

    engine->loadScene(kTeamScreen);
    frames(1);
    EXPECT_EQ(spriteOf("p1Team"), art::teamInfo(2).name);
    EXPECT_EQ(textOf("p2FormationLabel"), FormationManager::getFormationString(1));
    // 3 was chosen on the ground screen, yet the length is back at 1, while the ground, moved from
    // 0 to 1, is kept.
    EXPECT_EQ(controller().timeCounter, 1);
    EXPECT_EQ(run.config.selectedFieldIndex, 1);
}

TEST_F(ConfigScreens, TheCoinButtonOpensTheCoinPacks) {
    open(kGroundScreen);
    click("OnShopBtn");
    EXPECT_EQ(engine->activeSceneName(), "BuyCoin");
}

// --- the match screen's ground ---------------------------------------------------------------------------------

TEST_F(ConfigScreens, TheMatchIsPlayedOnTheStoredGroundExceptInATournament) {
    for (const int tournament : {0, 1}) {
        SCOPED_TRACE(tournament);
        // A set seed makes the random ground the same each time the test runs.
        restart(7);
        prefs->setInt(keys::kIsTournament, tournament);
        prefs->setInt(keys::kGameField, 2);
        prefs->setInt(keys::kGameTime, 1);
        open("Game-vx");
        frames(1);
        GameObject* pitch = engine->find("Pitch");
        const auto* ground = pitch->getComponent<SoccerFieldBgController>();
        ASSERT_NE(ground, nullptr);
        // Stops here if the list has another length, because both ids serve as indexes into it
        // below.
        ASSERT_EQ(static_cast<int>(ground->availableFields.size()), art::groundCount());
        EXPECT_EQ(ground->selectedFieldId, 2);
        ASSERT_GE(ground->randomFieldId, 0);
        ASSERT_LT(ground->randomFieldId, art::groundCount());
        // A tournament is played on the random ground. selectedFieldId holds the stored 2 there as
        // well, but does not decide the picture.
        const int shown = tournament ? ground->randomFieldId : 2;
        EXPECT_EQ(pitch->getComponent<MeshRenderer>()->material.mainTexture,
                  ground->availableFields[static_cast<std::size_t>(shown)].mainTexture);
        // Playing on a random ground must leave the player's stored choice alone for later
        // matches.
        EXPECT_EQ(prefs->getInt(keys::kGameField), 2);
    }
}

} // namespace
} // namespace kd::test
