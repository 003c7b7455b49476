// The formation panel of a paused match, tapped as a player would: which side it edits, what it stores
// and logs, where the tick stands, and when the team takes the new formation.

#include "core/Tags.h"
#include "engine/Physics.h"
#include "presentation/SightLineMark.h"
#include "support/PauseFixture.h"
#include "teams/FormationManager.h"
#include "teams/PlayerAI.h"

#include <algorithm>

namespace kd::test {
namespace {

using PM = PauseManager;

class Formations : public PauseFixture {
protected:
    GameObject* button(int id) {
        GameObject* o = engine->findAny(IngameFormation::buttonName(id));
        EXPECT_NE(o, nullptr) << IngameFormation::buttonName(id);
        return o;
    }
    // The tick stands one unit in front of the button, towards the camera, and shows.
    void expectTickOn(int id) {
        IngameFormation& panel = formations();
        EXPECT_LT(
            glm::distance(panel.tickGo->transform().position(), button(id)->transform().position() + Vec3{0, 0, -1}),
            1e-5f);
        EXPECT_TRUE(panel.tickGo->getComponentInChildren<MeshRenderer>()->enabled());
    }
    std::string caption() { return formations().requestByLabel->getComponent<TextMesh>()->text; }
    int saves() const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("New formation setting has been saved", 0) == 0;
        }));
    }
    bool saidSaved() const { return saves() > 0; }

    // The ball rolls into the net behind `trigger`; returns once the goal is counted.
    void score(const char* trigger) {
        GameObject* ball = engine->findWithTag(tags::kBall);
        ball->transform().setPosition(engine->findWithTag(trigger)->transform().position());
        ball->getComponent<Rigidbody>()->setVelocity(Vec3{0.0f});
        for (int i = 0; i < 30 && !run.match.goalHappened; ++i) frames(1);
        ASSERT_TRUE(run.match.goalHappened);
    }
    static bool linedUp(const std::vector<GameObject*>& team, int formation, float mirror) {
        for (std::size_t slot = 0; slot < team.size(); ++slot) {
            const Vec3 spot = FormationManager::getPositionInFormation(formation, static_cast<int>(slot));
            const Vec3 at = team[slot]->transform().position();
            if (glm::distance(Vec2(at), Vec2{spot.x * mirror, spot.y}) > 1e-3f) return false;
        }
        return !team.empty();
    }
};

struct Side {
    const char* who;
    int gameMode;
    int tournament; // the pause panel's longest layout: its formation button lies over the formation panel's
    const char* opener;
    int request;
    const char* key;   // stored for the side asking
    const char* other; // the other human's, left alone
    int storedBefore;
    int tapped;
};

const Side kSides[] = {
    {"side 1 in a tournament match", 0, 1, PM::kP1FormationBtn, 1, keys::kPlayerFormation, keys::kPlayer2Formation, 3,
     1},
    {"the second human", 1, 0, PM::kP2FormationBtn, 2, keys::kPlayer2Formation, keys::kPlayerFormation, 2, 4},
};

TEST_F(Formations, EachSidesPanelStoresThatSidesFormationAtOnce) {
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.who);
        makeEngine();
        registerGame(*engine, assets);
        open(screens::kGame, {{keys::kGameMode, side.gameMode},
                              {keys::kIsTournament, side.tournament},
                              {side.key, side.storedBefore},
                              {side.other, 4},
                              {keys::shopFormation(3), 1},
                              {keys::shopFormation(4), 1}});
        press("p");
        click(side.opener);

        EXPECT_TRUE(engine->log().contains("formationChangeRequestID: " + std::to_string(side.request)));
        const int p1 = side.request == 1 ? side.storedBefore : 4;
        const int p2 = side.request == 2 ? side.storedBefore : 4;
        EXPECT_TRUE(engine->log().contains("player1FormationID: " + std::to_string(p1) +
                                           " | player2FormationID: " + std::to_string(p2)));
        EXPECT_EQ(caption(), "(Player " + std::to_string(side.request) + ")");
        expectTickOn(side.storedBefore);
        EXPECT_FALSE(saidSaved()) << "the tap that opened the panel picks nothing";
        EXPECT_EQ(prefs->getInt(side.key), side.storedBefore);

        click(IngameFormation::buttonName(side.tapped));
        EXPECT_EQ(prefs->getInt(side.key), side.tapped);
        EXPECT_EQ(prefs->getInt(side.other), 4);
        const std::string saved = "New formation setting has been saved for Player " + std::to_string(side.request) +
                                  " | Formation ID: " + std::to_string(side.tapped);
        EXPECT_EQ(linesWith(saved), 1);
        expectTickOn(side.tapped);
        // Seen through the camera, the tick's mark sits on the button's top-right corner, near as it is.
        const Camera& camera = *engine->mainCamera();
        GameObject* mark = formations().tickGo->children().front();
        const Vec3 corner =
            button(side.tapped)->transform().position() + mark->getComponent<SightLineMark>()->target - Vec3{0, 0, 1};
        EXPECT_LT(glm::distance(Vec2(camera.worldToScreenPoint(mark->transform().position())),
                                Vec2(camera.worldToScreenPoint(corner))),
                  0.5f);

        // Every tap writes, the same formation again included.
        click(IngameFormation::buttonName(side.tapped));
        EXPECT_EQ(linesWith(saved), 2);
        // Nothing is undone on closing.
        click(PM::kDoneBtn);
        EXPECT_FALSE(pause().formationPlane->activeSelf());
        EXPECT_EQ(prefs->getInt(side.key), side.tapped);

        // Reopened, the panel takes the tap that reopened it for no choice, whichever button lies under it.
        const int savesBefore = saves();
        click(side.opener);
        EXPECT_TRUE(pause().formationPlane->activeSelf());
        EXPECT_EQ(saves(), savesBefore) << "the press that reopened the panel picked a formation";
        EXPECT_EQ(prefs->getInt(side.key), side.tapped);
        expectTickOn(side.tapped);
    }
}

// Before any side was asked for (or with a value that names none) a tap moves the tick and stores nothing.
TEST_F(Formations, ATapWhileNoSideIsNamedStoresNothing) {
    for (const int request : {0, 7}) {
        SCOPED_TRACE(request);
        makeEngine();
        registerGame(*engine, assets);
        open(screens::kGame, {{keys::kGameMode, 1}});
        press("p");
        run.formationRequest.formationChangeRequestID = request;
        pause().formationPlane->setActive(true);
        frames(1);
        EXPECT_EQ(caption(), "(Player " + std::to_string(request) + ")");
        EXPECT_FALSE(formations().tickGo->getComponentInChildren<MeshRenderer>()->enabled()) << "the tick stays put";

        click(IngameFormation::buttonName(1));
        expectTickOn(1);
        EXPECT_FALSE(prefs->hasKey(keys::kPlayerFormation));
        EXPECT_FALSE(prefs->hasKey(keys::kPlayer2Formation));
        EXPECT_FALSE(saidSaved());
    }
}

// A stored id outside the table (a damaged store) puts the tick on the first button; a tap still stores.
TEST_F(Formations, AStoredFormationOutsideTheTableShowsTheTickOnTheFirstButton) {
    for (const int stored : {5, -1, 1000}) {
        SCOPED_TRACE(stored);
        makeEngine();
        registerGame(*engine, assets);
        open(screens::kGame, {{keys::kPlayerFormation, stored}});
        press("p");
        click(PM::kP1FormationBtn);
        expectTickOn(0);
        click(IngameFormation::buttonName(2));
        EXPECT_EQ(prefs->getInt(keys::kPlayerFormation), 2);
    }
}

// The team keeps its places until the next goal (scored or conceded), then lines up in the new
// formation, and starts the next match in it; the CPU's formation is no one's to choose here.
TEST_F(Formations, TheNewFormationTakesEffectAfterTheNextGoalAndAtTheNextMatch) {
    struct Case {
        const char* who;
        int gameMode;
        const char* opener;
        const char* trigger; // the goal that follows
        bool secondHuman;
    };
    for (const Case c : {Case{"side 1 concedes", 0, PM::kP1FormationBtn, "playerGoalTrigger", false},
                         Case{"the second human scores", 1, PM::kP2FormationBtn, "playerGoalTrigger", true},
                         Case{"side 1 scores", 1, PM::kP1FormationBtn, "opponentGoalTrigger", false}}) {
        SCOPED_TRACE(c.who);
        makeEngine();
        registerGame(*engine, assets);
        open(screens::kGame,
             {{keys::kGameMode, c.gameMode}, {keys::kOpponentFormation, 2}, {keys::shopFormation(3), 1}});
        const auto team = [this, &c] { return c.secondHuman ? run.teams.player2Team : run.teams.playerTeam; };
        const float mirror = c.secondHuman ? -1.0f : 1.0f;
        press("p");
        EXPECT_EQ(shown(PM::kP2FormationBtn), c.gameMode == 1) << "a way in for the second human only";
        click(c.opener);
        click(IngameFormation::buttonName(3));
        click(PM::kDoneBtn);
        press("p");

        runFor(2.0);
        EXPECT_TRUE(linedUp(team(), 0, mirror)) << "the old places hold until a goal";
        score(c.trigger);
        runFor(2.0);
        EXPECT_TRUE(linedUp(team(), 3, mirror));
        EXPECT_EQ(prefs->getInt(keys::kOpponentFormation), 2);

        press("p");
        click(PM::kRestartBtn);
        runFor(1.1);
        EXPECT_TRUE(linedUp(team(), 3, mirror)) << "the next match starts in it";
    }
}

// Every formation of the table is free, so none shows a lock, whatever the shop keys say; one the panel
// holds locked cannot be chosen.
TEST_F(Formations, ALockedFormationCannotBeChosen) {
    // Formations 3 and 4 are sold in the shop; 4 is bought, 3 is not.
    open(screens::kGame, {{keys::kSoundPref, 1}, {keys::kPlayerFormation, 1}, {keys::shopFormation(4), 1}});
    press("p");
    click(PM::kP1FormationBtn);
    IngameFormation& panel = formations();
    ASSERT_EQ(panel.lockedFormations.size(), 5u);
    for (int id = 0; id < 5; ++id) {
        const bool locked = id == 3;
        EXPECT_EQ(panel.lockedFormations[static_cast<std::size_t>(id)], locked) << id;
        EXPECT_EQ(panel.lockBadges[static_cast<std::size_t>(id)]->activeSelf(), locked) << id;
    }

    engine->audio().clearHistory();
    click(IngameFormation::buttonName(3));
    EXPECT_EQ(prefs->getInt(keys::kPlayerFormation), 1);
    expectTickOn(1);
    EXPECT_FALSE(saidSaved());
    ASSERT_FALSE(engine->audio().history().empty());
    EXPECT_EQ(engine->audio().history().back().clip, "errorBuzz");

    // The refusal is said on screen too, for two seconds of frames although the match stands still.
    const auto alertText = [this]() -> std::string {
        GameObject* text = engine->find("AlertText");
        return text ? text->getComponent<Text>()->text : "<no alert>";
    };
    ASSERT_NE(engine->find("Alert"), nullptr);
    EXPECT_EQ(engine->find("Alert")->parent(), engine->find("HUD"));
    EXPECT_EQ(alertText(), "1-4-0 is locked: buy it in the shop");
    frames(100);
    EXPECT_NE(engine->find("Alert"), nullptr);
    frames(25);
    EXPECT_EQ(engine->find("Alert"), nullptr);

    // Nor does it outlive the panel.
    click(IngameFormation::buttonName(3));
    EXPECT_NE(engine->find("Alert"), nullptr);
    click(PM::kDoneBtn);
    frames(1);
    EXPECT_EQ(engine->find("Alert"), nullptr);
}

} // namespace
} // namespace kd::test
