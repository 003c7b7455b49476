// How the screens take their art from the asset library: a second visit makes none, and a screen makes
// only what it shows of the lists indexed by team or ground id (the played ground, the playing teams, the
// flag and the ground in view).

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/UI.h"
#include "frontend/ConfigController.h"
#include "frontend/SoccerFieldBgController.h"
#include "screens/GameScreen.h"
#include "support/FrontendFixture.h"
#include "teams/PlayerAI.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace kd::test {
namespace {

using CC = ConfigController;

// The entries of `list` that have been made.
template <class T> std::set<int> madeOf(const LazyList<T>& list) {
    std::set<int> made;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.made(i)) made.insert(static_cast<int>(i));
    return made;
}

class ScreenArt : public FrontendFixture {
protected:
    // Opens `screen` as a screen change would, and runs its first frames.
    void visit(const std::string& screen) {
        if (engine->activeSceneName().empty())
            open(screen);
        else
            engine->loadScene(screen);
        frames(2);
        ASSERT_EQ(engine->activeSceneName(), screen);
    }
    CC& configController() { return *engine->findObjectOfType<CC>(); }
};

TEST_F(ScreenArt, EveryScreenOnItsSecondVisitMakesNoArt) {
    const std::vector<std::string> names = engine->screenNames();
    for (const std::string& name : names) visit(name);
    // What the screens asked the worker to make ahead is made by now, or never.
    assets.finishPreparing();
    const GameAssets::Tally before = assets.tally();
    for (const std::string& name : names) {
        visit(name);
        EXPECT_EQ(assets.tally().pieces, before.pieces) << name;
    }
    assets.finishPreparing();
    EXPECT_EQ(assets.tally().pieces, before.pieces);
    EXPECT_EQ(assets.tally().seconds, before.seconds);
}

TEST_F(ScreenArt, TheMatchMakesOnlyThePlayedGroundAndTheTeamsItDresses) {
    store({{keys::kGameTime, 1},
           {keys::kGameField, 2},
           {keys::kPlayerFlag, 3},
           {keys::kOpponentFlag, 7},
           {keys::kGameMode, 0}});
    visit(screens::kGame);
    const GlobalGameManager& gm = *engine->findObjectOfType<GlobalGameManager>();
    auto* ground = engine->findObjectOfType<SoccerFieldBgController>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(madeOf(ground->availableFields), (std::set<int>{2}));
    EXPECT_EQ(madeOf(ground->surroundFields), (std::set<int>{2}));
    // Each side's discs in its own colour. The second human's units, hidden in a match against the CPU,
    // still wear team 1 from the layout.
    EXPECT_EQ(madeOf(engine->findObjectOfType<PlayerAI>()->availableFlags), (std::set<int>{3}));
    EXPECT_EQ(madeOf(engine->findObjectOfType<OpponentAI>()->availableFlags), (std::set<int>{1, 7}));
    EXPECT_EQ(madeOf(gm.AllFlags), (std::set<int>{3, 7}));
    ASSERT_NE(run.sound.SoundInstance, nullptr);
    EXPECT_EQ(madeOf(run.sound.SoundInstance->musicClip), (std::set<int>{run.config.selectedFieldIndex}));
}

// A tournament's match is played on a ground drawn as it starts: the stored ground's pitch, made ahead as
// the match was built, lets go of its pixels then; a match on the stored ground keeps it.
TEST_F(ScreenArt, TheMatchHoldsThePitchOfTheGroundItIsPlayedOn) {
    for (const int tournament : {0, 1}) {
        store({{keys::kGameTime, 1}, {keys::kGameField, 2}, {keys::kIsTournament, tournament}, {keys::kGameMode, 0}});
        const TexturePtr stored = makeGameArt(assets).groundPitches[2].mainTexture;
        stored->paint();
        visit(screens::kGame);
        const auto* ground = engine->findObjectOfType<SoccerFieldBgController>();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(ground->randomFieldId, 2) << "the seed draws the stored ground; store another";
        EXPECT_EQ(stored->painted(), tournament == 0) << "tournament " << tournament;
        visit(screens::kMenu);
    }
}

TEST_F(ScreenArt, TheTeamScreenMakesTheFlagsInViewAndNoGroundPicture) {
    run.config.p1TeamCounter = 4;
    run.config.p2TeamCounter = 9;
    visit(screens::kConfig);
    CC& controller = configController();
    EXPECT_EQ(madeOf(controller.availableTeams), (std::set<int>{4, 9}));
    click("P1TeamRight");
    EXPECT_EQ(madeOf(controller.availableTeams), (std::set<int>{4, 5, 9}));
    EXPECT_TRUE(madeOf(controller.availableFields).empty());
    EXPECT_TRUE(madeOf(controller.fieldNames).empty());
}

TEST_F(ScreenArt, TheGroundScreenMakesTheGroundInViewAndNoFlag) {
    visit(screens::kStadium);
    CC& controller = configController();
    EXPECT_EQ(madeOf(controller.availableFields), (std::set<int>{0}));
    click("RightGround");
    EXPECT_EQ(madeOf(controller.availableFields), (std::set<int>{0, 1}));
    EXPECT_EQ(madeOf(controller.fieldNames), (std::set<int>{0, 1}));
    EXPECT_TRUE(madeOf(controller.availableTeams).empty());
    EXPECT_EQ(madeOf(run.sound.SoundInstance->musicClip), (std::set<int>{0, 1}));
}

// Every texture the objects of the screen hold, on images and renderers, kept-alive objects included.
std::vector<TexturePtr> texturesHeld(Engine& engine) {
    std::vector<TexturePtr> held;
    for (const auto& object : engine.objects()) {
        for (Image* image : object->getComponents<Image>())
            if (image->sprite && image->sprite->texture) held.push_back(image->sprite->texture);
        for (MeshRenderer* renderer : object->getComponents<MeshRenderer>())
            if (renderer->material.mainTexture) held.push_back(renderer->material.mainTexture);
    }
    return held;
}

// Every texture that `root` and the objects under it hold on their renderers.
void panelTextures(const GameObject& root, std::vector<TexturePtr>& held) {
    for (MeshRenderer* renderer : root.getComponents<MeshRenderer>())
        if (renderer->material.mainTexture) held.push_back(renderer->material.mainTexture);
    for (const GameObject* child : root.children()) panelTextures(*child, held);
}

TEST_F(ScreenArt, AMatchHasItsPausePanelsPaintedAheadSoTheFirstPauseMakesNoArt) {
    // Each way of laying the panels out: the shoot-out has no formation panel, a second human a second
    // way into it, a tournament match a button of its own.
    struct Case {
        const char* screen;
        GameMode mode;
        bool tournament;
        std::vector<const char*> panels;
    };
    const Case cases[] = {
        {screens::kGame, GameMode::AgainstCpu, false, {"PausePanel", "FormationPanel"}},
        {screens::kGame, GameMode::TwoPlayers, true, {"PausePanel", "FormationPanel"}},
        {screens::kPenalty, GameMode::AgainstCpu, false, {"PausePanel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // A library of its own, so nothing of the panels is made before the match.
        GameAssets library;
        startEngine(1, &library);
        store({{keys::kGameTime, 1},
               {keys::kGameMode, static_cast<int>(c.mode)},
               {keys::kIsTournament, c.tournament ? 1 : 0}});
        visit(c.screen);
        library.finishPreparing();
        const GameAssets::Tally before = library.tally();
        click("PauseBtn");
        frames(2);
        library.finishPreparing();
        // The panels were built from what the worker had made: not a piece more, nothing painted here or
        // on the worker.
        EXPECT_EQ(library.tally().pieces, before.pieces);
        EXPECT_EQ(library.tally().texels, before.texels);
        std::vector<TexturePtr> held;
        for (const char* name : c.panels) {
            GameObject* panel = engine->findAny(name);
            ASSERT_NE(panel, nullptr) << name;
            panelTextures(*panel, held);
        }
        EXPECT_GT(held.size(), 5u);
        for (const TexturePtr& texture : held) EXPECT_TRUE(texture->painted()) << texture->name;
        engine.reset();
    }
}

TEST_F(ScreenArt, TheScreensAfterAMatchArePaintedAheadOnlyWhileItIsPaused) {
    GameAssets library;
    startEngine(1, &library);
    store({{keys::kGameTime, 1}, {keys::kGameMode, 0}});
    visit(screens::kMenu);
    // Its pictures from the library, none painted yet: nothing is drawn here.
    std::vector<TexturePtr> menuOnly = texturesHeld(*engine);
    std::erase_if(menuOnly, [](const TexturePtr& t) { return t->painted(); });
    // The ground screen has the menu's art painted ahead; what it shows itself stays as the match opens.
    visit(screens::kStadium);
    library.finishPreparing(); // a picture being painted as the match opens is only let go later
    std::vector<TexturePtr> elsewhere = texturesHeld(*engine);
    visit(screens::kGame);
    std::ranges::copy(texturesHeld(*engine), std::back_inserter(elsewhere));
    std::erase_if(menuOnly, [&elsewhere](const TexturePtr& t) { return std::ranges::count(elsewhere, t) > 0; });
    ASSERT_GT(menuOnly.size(), 5u);
    const auto painted = [&menuOnly] {
        return std::ranges::count_if(menuOnly, [](const TexturePtr& t) { return t->painted(); });
    };
    library.finishPreparing();
    EXPECT_EQ(painted(), 0) << "not while the match is played";
    click("PauseBtn");
    library.finishPreparing();
    EXPECT_GT(painted(), 5);
    key("p", true); // plays on
    key("p", false);
    library.finishPreparing();
    EXPECT_EQ(painted(), 0);
}

TEST_F(ScreenArt, ARunThatDrawsNothingPaintsNoTextureAndAScreenshotPaintsWhatItShows) {
    // A library of its own, as a headless run without screenshots has: nothing painted before.
    GameAssets library;
    library.setDrawing(false);
    startEngine(1, &library);
    store({{keys::kGameTime, 1}, {keys::kGameMode, 0}});
    for (const std::string& name : engine->screenNames()) {
        if (name == screens::kLoading) continue;
        visit(name);
        frames(30);
        if (name == screens::kGame) click("PauseBtn");
        for (const TexturePtr& texture : texturesHeld(*engine)) EXPECT_FALSE(texture->painted()) << name;
    }
    library.finishPreparing();
    EXPECT_GT(library.tally().pieces, 0);
    EXPECT_EQ(library.tally().texels, 0);

    // A frame drawn for a screenshot waits for every piece it shows, however the worker is doing.
    makeEngine(1, true);
    library.setDrawing(true);
    startEngine(1, &library);
    open(screens::kMenu);
    frames(1, true);
    EXPECT_GT(library.tally().texels, 0);
    int shown = 0;
    for (const auto& object : engine->objects())
        for (Image* image : object->getComponents<Image>())
            if (object->activeInHierarchy() && image->enabled() && image->sprite && image->sprite->texture) {
                // Painted, or lent once drawn to the renderer's copies.
                const TexturePtr& texture = image->sprite->texture;
                EXPECT_TRUE(texture->painted() || texture->lent()) << object->name();
                ++shown;
            }
    EXPECT_GT(shown, 10);
}

} // namespace
} // namespace kd::test
