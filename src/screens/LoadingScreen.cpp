#include "screens/LoadingScreen.h"

#include "art/TeamFlags.h"
#include "frontend/ConfigController.h"
#include "frontend/Loader.h"
#include "screens/AdsResource.h"
#include "screens/ConfigLayout.h"
#include "screens/ConfigScreen.h"
#include "screens/MenuScreen.h"
#include "screens/MenuWidgets.h"
#include "screens/SettingsScreen.h"
#include "screens/SoundManagerResource.h"
#include "teams/FormationManager.h"

#include <string>

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

// The bar is exactly as long as the ball's run, so at full fill the ball sits on its right end.
const Vec2 kBarSize{Loader::kBallTravel, 16.0f};
constexpr float kBarY = -150.0f;
constexpr float kBallSize = 40.0f;

// The ball's picture, drawn at twice its layout size.
SpritePtr ballPicture(GameAssets& assets) {
    return ui::ballIconSprite(assets, static_cast<int>(kBallSize * 2.0f), "loadingBall");
}

// Every picture of the screen but the ball's.
struct LoadingPictures {
    SpritePtr leftBadge, leftShadow, rightBadge, rightShadow, track, fill, ballShadow;
};

LoadingPictures loadingPictures(GameAssets& assets) {
    // Two badges in the sides' colours flank the name.
    const auto badge = [&](art::DiscTopDef def) {
        def.size = 192;
        return ui::discTopSprite(assets, def);
    };
    const auto bar = [&](const std::string& name, Color top, Color bottom) {
        return ui::panel(assets, {.name = name, .size = kBarSize, .radius = 8.0f, .top = top, .bottom = bottom});
    };
    return {
        .leftBadge =
            badge({.name = "loadingBadge1",
                   .colors = {{0.10f, 0.30f, 0.78f, 1.0f}, {0.97f, 0.97f, 0.96f, 1.0f}, {0.82f, 0.12f, 0.14f, 1.0f}},
                   .pattern = art::FlagPattern::VerticalBands,
                   .rim = {0.09f, 0.20f, 0.55f, 1.0f}}),
        .leftShadow = ui::shadowSprite(assets, "BadgeLeftShadow", 0.7f),
        .rightBadge = badge({.name = "loadingBadge2",
                             .colors = {{0.82f, 0.12f, 0.14f, 1.0f}, {0.97f, 0.97f, 0.96f, 1.0f}},
                             .pattern = art::FlagPattern::Cross,
                             .rim = {0.62f, 0.08f, 0.10f, 1.0f}}),
        .rightShadow = ui::shadowSprite(assets, "BadgeRightShadow", 0.7f),
        .track = bar("loadingTrack", colors::kWhite, colors::kWhite),
        .fill = bar("loadingFill", Color{0.70f, 1.0f, 0.55f, 1.0f}, Color{0.25f, 0.72f, 0.30f, 1.0f}),
        .ballShadow = ui::shadowSprite(assets, "loadingBallShadow", 0.6f),
    };
}

void addTitle(Engine& engine, const LoadingPictures& pictures, GameObject* canvas) {
    const auto badge = [&](const std::string& name, const SpritePtr& top, const SpritePtr& shadow, float x) {
        ui::picture(engine, canvas, name + "Shadow", at({0.5f, 0.5f}, {x + 6.0f, 44.0f}, {112, 112}), shadow);
        ui::picture(engine, canvas, name, at({0.5f, 0.5f}, {x, 52.0f}, {96, 96}), top);
    };
    badge("BadgeLeft", pictures.leftBadge, pictures.leftShadow, -420.0f);
    badge("BadgeRight", pictures.rightBadge, pictures.rightShadow, 420.0f);
    ui::shadowedText(engine, canvas,
                     {.name = "Title",
                      .box = at({0.5f, 0.5f}, {0.0f, 52.0f}, {800, 140}),
                      .value = "KICKDISC",
                      .size = 112,
                      .color = palette::kInk});
    ui::text(element(engine, "Subtitle", canvas, at({0.5f, 0.5f}, {0.0f, -28.0f}, {800, 40})),
             "T A B L E   S O C C E R", 24, palette::kAccent);
}

void addBar(Engine& engine, GameAssets& assets, const LoadingPictures& pictures, GameObject* canvas) {
    GameObject* track = ui::picture(engine, canvas, "LoadingTrack", at({0.5f, 0.5f}, {0.0f, kBarY}, kBarSize),
                                    pictures.track, Color{1.0f, 1.0f, 1.0f, 0.10f});
    GameObject* bar = element(engine, "LoadingFill", track, ui::fill());
    ui::image(bar, pictures.fill)->raycastTarget = false;
    auto* loader = bar->addComponent<Loader>();

    // The ball is laid out from the bar's left end, so its x is the length of bar filled. Its shadow
    // falls a little behind and below, on the track.
    GameObject* ball =
        element(engine, "LoadingBall", track, at({0.0f, 0.5f}, {0.0f, Loader::kBallLift}, {kBallSize, kBallSize}));
    ui::picture(engine, ball, "LoadingBallShadow", at({0.5f, 0.5f}, {4.0f, -6.0f}, Vec2{kBallSize * 1.2f}),
                pictures.ballShadow);
    ui::picture(engine, ball, "LoadingBallPicture", ui::fill(), ballPicture(assets));
    loader->Ball = ball;

    ui::text(element(engine, "LoadingLabel", canvas, at({0.5f, 0.5f}, {0.0f, kBarY - 40.0f}, {400, 30})), "Loading", 18,
             palette::kDim, Text::Align::Center, false);
}

} // namespace

void prepareLoadingScreen(GameAssets& assets) {
    assets.prepare([](GameAssets& a) { ballPicture(a); });
    assets.prepare([](GameAssets& a) {
        ui::frontEndBackdrop(a);
        loadingPictures(a);
    });
    prepareSoundEffects(assets);
}

void buildLoadingScreen(Engine& engine, GameAssets& assets) {
    // The screen's own slowest picture, the ball, is made by the library's worker while the rest of the
    // screen is built.
    assets.prepare([](GameAssets& a) { ballPicture(a); });
    // The first screen of a run makes the sound manager, so its clips are ready before the menu.
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);
    const LoadingPictures pictures = loadingPictures(assets);
    addTitle(engine, pictures, canvas);
    addBar(engine, assets, pictures, canvas);
    // What the loading screen is for: while the bar fills, the library's worker makes the slowest art of
    // the screens a player meets next, the menu first.
    prepareMenuArt(assets);
    // The flags the team screen will open on are the stored choices.
    ConfigController::readStoredChoices(engine.runState<ConfigChoices>(), engine.prefs(), art::teamCount(),
                                        FormationManager::formations);
    prepareConfigArt(assets, engine.runState<ConfigChoices>());
    prepareSettingsArt(assets);
    config::prepareGround(assets, engine.runState<ConfigChoices>().selectedFieldIndex);
}

} // namespace kd
