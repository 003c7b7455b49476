// The asset library: one piece per key, made once and only when asked for; lazy lists that make only the
// entries read; and the worker that makes art ahead of the screens without ever making a piece twice.

#include "art/GameAssets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kd::test {
namespace {

TexturePtr tinyTexture(const std::string& name) { return Texture::make(name, 2, 2); }
// Sounds are made when a screen or a job asks for them, unlike pictures, which are painted when drawn.
AudioClipPtr tinyClip() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tiny";
    clip->samples = {0.0f};
    return clip;
}

TEST(ArtKey, TellsApartEveryInputThatCouldChangeAPicture) {
    const art::PitchFrame frame;
    art::PitchFrame wider = frame;
    wider.maxX = std::nextafter(frame.maxX, 100.0f);
    const std::vector<std::string> keys = {
        artKey("panel", "a", 10, 20),
        artKey("panel", "a", 10, 21),
        artKey("panel", "b", 10, 20),
        artKey("panel", "a1", 0, 20),
        artKey("panel", 1.0f),
        artKey("panel", std::nextafter(1.0f, 2.0f)),
        artKey("panel", Color{1, 1, 1, 0.3f}),
        artKey("panel", Color{1, 1, 1, 0.31f}),
        artKey("pitch", frame),
        artKey("pitch", wider),
        artKey("list", std::vector<Color>{colors::kWhite}),
        artKey("list", std::vector<Color>{colors::kWhite, colors::kWhite}),
    };
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << i << " and " << j;
    EXPECT_EQ(artKey("panel", "a", 10, 20), keys[0]);
}

TEST(GameAssets, MakesEachPieceOnceAndCountsIt) {
    GameAssets assets;
    int made = 0;
    const auto make = [&made] {
        ++made;
        return tinyTexture("t");
    };
    const TexturePtr first = assets.texture("one", make);
    EXPECT_EQ(assets.texture("one", make), first);
    EXPECT_NE(assets.texture("two", make), first);
    EXPECT_EQ(assets.tally().pieces, 2);
    // A texture stands for its maker until its pixels are needed, and is painted once.
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(first->painted());
    EXPECT_EQ(first->pixel(1, 1), colors::kClear);
    EXPECT_TRUE(first->painted());
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->name, "t") << "a texture asked for without a name takes its maker's";
    first->paint();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(assets.tally().texels, 4);
    // Each kind of piece has its own shelf: a sprite keyed like a texture is another piece.
    const SpritePtr sprite = assets.sprite("one", [&] {
        return std::make_shared<Sprite>(Sprite{"s", first, {0, 0, 1, 1}});
    });
    EXPECT_EQ(sprite->texture, first);
    EXPECT_EQ(assets.tally().pieces, 3);
}

TEST(GameAssets, AMakerThatFailsFailsEveryAskerWithoutHanging) {
    GameAssets assets;
    const auto fail = []() -> TexturePtr { throw std::runtime_error("no pixels"); };
    const TexturePtr bad = assets.texture("bad", fail);
    EXPECT_THROW(bad->paint(), std::runtime_error);
    EXPECT_THROW(bad->paint(), std::runtime_error);
    EXPECT_FALSE(bad->painted());
    const auto failSprite = []() -> SpritePtr { throw std::runtime_error("no sprite"); };
    EXPECT_THROW(assets.sprite("bad", failSprite), std::runtime_error);
    EXPECT_THROW(assets.sprite("bad", failSprite), std::runtime_error);
}

TEST(LazyList, MakesOnlyTheEntriesReadAndCopiesShareThem) {
    std::vector<int> asked;
    const LazyList<int> list(5, [&asked](int i) {
        asked.push_back(i);
        return i * 10;
    });
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(asked.empty());
    const LazyList<int> copy = list;
    EXPECT_EQ(copy[3], 30);
    EXPECT_EQ(list[3], 30);
    // A stored index outside the list falls back to the first entry, which alone is made for it.
    EXPECT_EQ(entryOrFirst(list, 9), 0);
    EXPECT_EQ(entryOrFirst(list, -1), 0);
    EXPECT_EQ(asked, (std::vector<int>{3, 0}));
    EXPECT_TRUE(list.made(3));
    EXPECT_FALSE(list.made(1));
    EXPECT_FALSE(list.made(7));

    const LazyList<int> whole(std::vector<int>{4, 5});
    EXPECT_TRUE(whole.made(0) && whole.made(1));
    EXPECT_EQ(entryOrFirst(whole, 1), 5);
    EXPECT_TRUE(LazyList<int>().empty());
}

TEST(GameAssets, TheGamesListsMakeAnEntryOnlyWhenItIsRead) {
    GameAssets assets;
    const LazyList<SpritePtr> flags = assets.flagSprites();
    const LazyList<AudioClipPtr> music = assets.groundMusic();
    EXPECT_EQ(assets.tally().pieces, 0);
    const SpritePtr& flag = flags[5];
    EXPECT_EQ(flag->name, flag->texture->name) << "a flag is named after its team";
    EXPECT_EQ(assets.tally().pieces, 1);
    // Another list of the same flags finds the one already made.
    EXPECT_EQ(assets.flagSprites()[5], flag);
    EXPECT_NE(assets.flagSprites(240, 160)[5], flag);
    EXPECT_EQ(assets.tally().pieces, 2);
    EXPECT_FALSE(music.made(0));
}

TEST(GameAssets, APreparedPieceIsTheOneTheScreensGet) {
    GameAssets assets;
    std::atomic<int> made = 0;
    assets.prepare([&made](GameAssets& a) {
        a.texture("ahead", [&made] {
            ++made;
            return tinyTexture("ahead");
        });
    });
    assets.finishPreparing();
    const TexturePtr got = assets.texture("ahead", [&made] {
        ++made;
        return tinyTexture("again");
    });
    EXPECT_EQ(got->name, "ahead");
    EXPECT_EQ(made, 1);
    const GameAssets::Tally tally = assets.tally();
    EXPECT_EQ(tally.pieces, 1);
    EXPECT_GT(tally.prepared, 0.0);
    EXPECT_EQ(tally.seconds, 0.0) << "the screens' thread made nothing and waited for nothing";
}

TEST(GameAssets, AScreenNeedingAPieceTheWorkerIsPaintingWaitsForThatPiece) {
    GameAssets assets;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> made = 0;
    assets.prepare([&](GameAssets& a) {
        a.texture("slow", [&] {
            ++made;
            started.set_value();
            released.wait();
            return tinyTexture("slow");
        });
    });
    started.get_future().wait();
    // Let go of the piece a little later, most likely while the screens' thread is waiting for it.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    const TexturePtr got = assets.texture("slow", [&] {
        ++made;
        return tinyTexture("twice");
    });
    got->paint();
    releaser.join();
    EXPECT_EQ(got->name, "slow");
    EXPECT_EQ(made, 1);
}

// Where no thread may start, the worker's share waits for the slices the program runs between frames: a
// texture a frame left out first, then the jobs in order, each slice at least one piece, all on the
// screens' thread and counted as made ahead.
TEST(GameAssets, WithoutAWorkerThreadTheArtAheadIsMadeBetweenFramesInSlices) {
    GameAssets assets(GameAssets::Worker::BetweenFrames);
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    for (const std::string name : {"first", "second"})
        assets.prepare([&, name](GameAssets& a) {
            a.clip(name, [&, name] {
                ran.push_back(name);
                threads.push_back(std::this_thread::get_id());
                return tinyClip();
            });
        });
    const TexturePtr late = assets.texture("late", [] { return tinyTexture("late"); });
    EXPECT_FALSE(late->readyBy(std::chrono::steady_clock::now())) << "no thread paints it while the frame waits";
    EXPECT_TRUE(ran.empty()) << "nothing runs until the program gives it a slice";
    const double screensTime = assets.tally().seconds;

    assets.runBetweenFrames(0.0);
    EXPECT_TRUE(late->painted()) << "the texture the frame left out comes first";
    EXPECT_TRUE(ran.empty());
    assets.runBetweenFrames(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"})) << "a slice without time still makes one piece";
    assets.runBetweenFrames(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));

    assets.prepare([&](GameAssets& a) {
        a.clip("third", [&] {
            ran.push_back("third");
            return tinyClip();
        });
    });
    assets.finishPreparing();
    EXPECT_EQ(ran.size(), 3u) << "finishing runs what waits at once";
    const GameAssets::Tally tally = assets.tally();
    EXPECT_GT(tally.prepared, 0.0);
    EXPECT_EQ(tally.seconds, screensTime) << "made in the slices, as the worker would have";
}

// Lets go of whoever waits on `release` when the job holding it is thrown away.
struct Guard {
    std::promise<void> release;
    ~Guard() { release.set_value(); }
};

TEST(GameAssets, GoesAwayWhileJobsAreWaitingWithoutRunningThem) {
    // The first job holds the worker until the second job is thrown away unrun: only dropping the
    // waiting jobs, as the library does when it goes, lets the first one end.
    auto guard = std::make_shared<Guard>();
    std::shared_future<void> released = guard->release.get_future().share();
    std::promise<void> started;
    std::atomic<int> ran = 0;
    {
        GameAssets assets;
        assets.prepare([&](GameAssets&) {
            started.set_value();
            released.wait();
            ++ran;
        });
        assets.prepare([&ran, guard = std::move(guard)](GameAssets&) { ++ran; });
        started.get_future().wait();
    }
    EXPECT_EQ(ran, 1);
}

// As a renderer finds it: painted, and so drawn in this frame.
void draw(const TexturePtr& texture) { texture->readyBy(std::chrono::steady_clock::time_point::max()); }

TEST(GameAssets, LetsGoOfWhatNoScreenNearByShowsAndPaintsAheadWhatTheNextScreensShowed) {
    GameAssets assets;
    assets.enterScreen("A", {"B"});
    const TexturePtr onA = assets.texture("onA", [] { return tinyTexture("onA"); });
    // A panel painted ahead that the player never opened, and a picture painted from another.
    const TexturePtr unopened = assets.texture("unopened", [] { return tinyTexture("unopened"); });
    const TexturePtr painter = assets.texture("painter", [&assets] {
        assets.texture("read", [] { return tinyTexture("read"); })->paint();
        return tinyTexture("painter");
    });
    draw(onA);
    unopened->paint();
    painter->paint();
    const TexturePtr readOnly = assets.texture("read", [] { return tinyTexture("read"); });
    // The screen just left stays near: a player may go straight back.
    assets.enterScreen("B", {"C"});
    EXPECT_TRUE(onA->painted());
    EXPECT_TRUE(unopened->painted());
    assets.enterScreen("C", {"D"});
    EXPECT_FALSE(onA->painted()) << "neither C, the screen before it nor where it leads showed it";
    EXPECT_FALSE(unopened->painted()) << "asked for by A, never drawn: let go as well";
    EXPECT_TRUE(readOnly->painted()) << "never drawn, only painted from: kept";
    // Back towards A: its art is painted on the worker before A opens, by the same maker.
    assets.enterScreen("D", {"A"});
    assets.finishPreparing();
    EXPECT_TRUE(onA->painted());
    EXPECT_EQ(onA->name, "onA");
    const GameAssets::Tally tally = assets.tally();
    EXPECT_EQ(tally.texels, 7 * 4) << "onA, unopened and painter twice, read once";
    EXPECT_GT(tally.prepared, 0.0);
}

// A ground's pitch is painted ahead for the ground chosen, which its screen prepares, and not for every
// ground a match has been played on: one pitch is held, not all four.
TEST(GameAssets, AGroundsPitchIsPaintedAheadOnlyForTheGroundPrepared) {
    GameAssets assets;
    const art::PitchFrame frame;
    assets.enterScreen("Game", {"Menu"});
    const TexturePtr first = assets.groundPitches(frame)[0].mainTexture;
    const TexturePtr second = assets.groundPitches(frame)[1].mainTexture;
    draw(first);
    draw(second);
    assets.enterScreen("Menu", {"Teams"});
    assets.enterScreen("Teams", {"Stadium"});
    assets.enterScreen("Stadium", {"Game"});
    EXPECT_FALSE(first->painted()) << "let go on the way, and not painted again for the screen it leads to";
    EXPECT_FALSE(second->painted());
    // The player looks at one ground, then another: only the last one looked at keeps its pitch.
    for (const int ground : {0, 1}) {
        assets.chooseGround(ground);
        assets.prepare([&frame, ground](GameAssets& a) { (void)a.groundPitches(frame)[ground]; });
        assets.finishPreparing();
    }
    EXPECT_FALSE(first->painted());
    EXPECT_TRUE(second->painted());
    // A job for the ground looked at before, still waiting when another was chosen, paints nothing.
    std::promise<void> go;
    assets.prepare([held = go.get_future().share()](GameAssets&) { held.wait(); });
    assets.prepare([&frame](GameAssets& a) { (void)a.groundPitches(frame)[0]; });
    assets.chooseGround(1);
    go.set_value();
    assets.finishPreparing();
    EXPECT_FALSE(first->painted());
    // Shown on the screen it leads to, the chosen one stays as the match opens.
    assets.enterScreen("Game", {"Game", "Menu"});
    EXPECT_TRUE(second->painted());
    // Nor does the painting a job for it had queued before another ground was chosen.
    assets.chooseGround(0);
    std::promise<void> asked, resume;
    assets.prepare([&frame, &asked, held = resume.get_future().share()](GameAssets& a) {
        (void)a.groundPitches(frame)[0];
        asked.set_value();
        held.wait();
    });
    asked.get_future().wait();
    assets.chooseGround(1);
    resume.set_value();
    assets.finishPreparing();
    EXPECT_FALSE(first->painted());
}

// What the screens a screen leads to showed is painted ahead in the order it lists them, within a budget:
// past it, a picture is painted when drawn, and one painted already lets go of its pixels.
TEST(GameAssets, PaintsAheadTheNearestScreensFirstWithinItsBudget) {
    GameAssets assets;
    // Two thirds of the budget each: one fits, not two.
    const int rows = static_cast<int>(GameAssets::kPaintAheadBytes / (4 * 1024) * 2 / 3);
    const auto large = [&](const char* name) {
        return assets.texture(name, [=] { return Texture::make(name, 1024, rows); });
    };
    std::map<std::string, TexturePtr> shown;
    for (const char* screen : {"B", "C"}) {
        assets.enterScreen(screen, {});
        draw(shown[screen] = large(screen));
    }
    assets.enterScreen("D", {});
    assets.enterScreen("E", {});
    ASSERT_FALSE(shown["B"]->painted());
    ASSERT_FALSE(shown["C"]->painted());
    assets.enterScreen("A", {"B", "C"});
    assets.finishPreparing();
    EXPECT_TRUE(shown["B"]->painted());
    EXPECT_FALSE(shown["C"]->painted()) << "past the budget";
    assets.enterScreen("F", {"C", "B"});
    assets.finishPreparing();
    EXPECT_TRUE(shown["C"]->painted());
    EXPECT_FALSE(shown["B"]->painted()) << "painted before, past the budget now: let go";
}

// A match paints ahead its own art as it opens, and the art of the screens after it only once it asks
// (over, or paused); until then what only those screens showed lets go of its pixels.
TEST(GameAssets, AScreenThatLooksAheadWhenAskedPaintsTheScreensAfterItOnlyThen) {
    GameAssets assets;
    const auto visit = [&assets](const char* screen, std::vector<std::string> next,
                                 GameAssets::Ahead ahead = GameAssets::Ahead::AsItOpens) {
        assets.enterScreen(screen, next, ahead);
        assets.finishPreparing();
    };
    visit("Menu", {"Ground"});
    const TexturePtr onMenu = assets.texture("onMenu", [] { return tinyTexture("onMenu"); });
    draw(onMenu);
    visit("Match", {"Menu"}, GameAssets::Ahead::WhenAsked);
    const TexturePtr onMatch = assets.texture("onMatch", [] { return tinyTexture("onMatch"); });
    draw(onMatch);
    visit("Menu", {"Ground"});
    visit("Ground", {"Match", "Menu"});
    ASSERT_TRUE(onMenu->painted());
    visit("Match", {"Menu"}, GameAssets::Ahead::WhenAsked);
    EXPECT_TRUE(onMatch->painted());
    EXPECT_FALSE(onMenu->painted()) << "let go as the match opens";
    assets.lookAhead(true);
    assets.finishPreparing();
    EXPECT_TRUE(onMenu->painted());
    // The match played on.
    assets.lookAhead(false);
    EXPECT_FALSE(onMenu->painted());
}

// A screen leading to another paints ahead only what that one showed before it settled, and the screen
// just left keeps only that: what it showed later (a panel opened) it paints itself as it opens. A screen
// never seen to settle has all it showed painted ahead.
TEST(GameAssets, PaintsAheadOnlyWhatTheScreensAheadShowedAsTheyOpened) {
    GameAssets assets;
    const auto picture = [&assets](const char* name) {
        return assets.texture(name, [name] { return tinyTexture(name); });
    };
    const auto visit = [&assets](const char* screen, std::vector<std::string> next) {
        assets.enterScreen(screen, next);
        assets.finishPreparing();
    };
    visit("Match", {});
    const TexturePtr pitch = picture("pitch"), panel = picture("panel");
    draw(pitch);
    assets.screenSettled();
    draw(panel);
    visit("Shop", {});
    EXPECT_TRUE(pitch->painted()) << "the screen just left opens with it: kept for a player going straight back";
    EXPECT_FALSE(panel->painted()) << "shown there later: painted again as it opens";
    const TexturePtr shelf = picture("shelf"), card = picture("card");
    draw(shelf);
    draw(card);
    visit("Settings", {});
    visit("Ground", {"Match", "Shop"});
    EXPECT_TRUE(pitch->painted());
    EXPECT_FALSE(panel->painted()) << "the match showed it only after it settled";
    EXPECT_TRUE(shelf->painted());
    EXPECT_TRUE(card->painted()) << "the shop never settled";
    visit("Match", {});
    EXPECT_TRUE(panel->painted()) << "its own, painted as it opens";
}

// A renderer that lets go of a lent picture's copies gives it back to the library, which paints it ahead
// again if a screen near by shows it, and otherwise leaves it to be painted when drawn.
TEST(GameAssets, PaintsAheadAgainWhatARendererGivesBackIfAScreenNearByShowsIt) {
    GameAssets assets;
    assets.enterScreen("B", {});
    const TexturePtr near = assets.texture("near", [] { return tinyTexture("near"); });
    draw(near);
    assets.enterScreen("C", {});
    const TexturePtr far = assets.texture("far", [] { return tinyTexture("far"); });
    draw(far);
    assets.enterScreen("A", {"B"}); // after C: both are still painted
    for (const TexturePtr& texture : {near, far}) {
        ASSERT_TRUE(texture->lendPixels());
        texture->giveBack(Texture::Then::TellHolder);
    }
    assets.finishPreparing();
    EXPECT_TRUE(near->painted()) << "B, where A leads, showed it";
    EXPECT_FALSE(far->painted());
    EXPECT_EQ(assets.tally().texels, 3 * 4) << "near twice, far once";
}

TEST(GameAssets, WhatAScreenShowsStaysWithItHoweverItCameByIt) {
    GameAssets assets;
    assets.enterScreen("A", {});
    const TexturePtr everywhere = assets.texture("banner", [] { return tinyTexture("banner"); });
    // Asked for once, on A, and drawn on every screen after, as a kept-alive object's picture is.
    for (const char* screen : {"B", "C", "D", "E"}) {
        draw(everywhere);
        assets.enterScreen(screen, {});
        EXPECT_TRUE(everywhere->painted()) << screen;
    }
}

TEST(GameAssets, ALibraryThatDrawsNothingPaintsNothingAheadAndRunsNoJob) {
    GameAssets assets;
    assets.setDrawing(false);
    bool ran = false;
    assets.prepare([&ran](GameAssets&) { ran = true; });
    assets.enterScreen("A", {"B"});
    const TexturePtr t = assets.texture("t", [] { return tinyTexture("t"); });
    draw(t);
    assets.enterScreen("C", {"A"});
    assets.finishPreparing();
    EXPECT_FALSE(ran);
    EXPECT_EQ(assets.tally().texels, 4) << "only what was drawn";
}

TEST(GameAssets, GoesAwayAfterThePieceInHandWithoutTheRestOfItsJob) {
    // As above, the waiting job's guard lets the first piece end only once the library has begun to go;
    // the job's second piece is then never started.
    auto guard = std::make_shared<Guard>();
    std::shared_future<void> released = guard->release.get_future().share();
    std::promise<void> started;
    std::atomic<int> made = 0;
    {
        GameAssets assets;
        assets.prepare([&](GameAssets& a) {
            a.clip("inHand", [&] {
                started.set_value();
                released.wait();
                ++made;
                return tinyClip();
            });
            a.clip("next", [&] {
                ++made;
                return tinyClip();
            });
        });
        assets.prepare([guard = std::move(guard)](GameAssets&) {});
        started.get_future().wait();
    }
    EXPECT_EQ(made, 1) << "the worker went on with its job after the library began to go";
}

} // namespace
} // namespace kd::test
