#include "screens/Screens.h"

#include "engine/Engine.h"
#include "screens/ConfigScreens.h"
#include "screens/DemoScreen.h"
#include "screens/GameScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MenuScreens.h"
#include "screens/PenaltyScreen.h"
#include "screens/ShopScreens.h"
#include "screens/SoundLayout.h"
#include "screens/TournamentScreen.h"

namespace kd {

void registerGame(Engine& engine, GameAssets& assets) {
    const auto screen = [&](const char* name, void (*build)(Engine&, GameAssets&)) {
        engine.registerScreen(name, [&assets, build](Engine& e) { build(e, assets); });
    };
    // List order is the screens' positions: the loading screen must stay first and the menu second.
    screen(screens::kLoading, buildLoadingScreen);
    screen(screens::kMenu, buildMenuScreen);
    screen(screens::kConfig, buildConfigScreen);
    screen(screens::kStadium, buildStadiumScreen);
    screen(screens::kGame, buildGameScreen);
    screen(screens::kPenalty, buildPenaltyScreen);
    screen(screens::kTournament, buildTournamentScreen);
    screen(screens::kShop, buildShopScreen);
    screen(screens::kShopFormation, buildShopFormationScreen);
    screen(screens::kShopTeam, buildShopTeamScreen);
    screen(screens::kBuyCoin, buildCoinScreen);
    screen(screens::kSettings, buildSettingsScreen);
    screen(screens::kDemo, buildDemoScreen);
    registerSoundManager(engine, assets);
    registerAlertResource(engine, assets);
}

} // namespace kd
