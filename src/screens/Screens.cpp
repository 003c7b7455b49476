#include "screens/Screens.h"

#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "screens/AdsResource.h"
#include "screens/AlertResource.h"
#include "screens/ConfigScreen.h"
#include "screens/DemoScreen.h"
#include "screens/GameScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MenuScreen.h"
#include "screens/PenaltyScreen.h"
#include "screens/SettingsScreen.h"
#include "screens/ShopScreens.h"
#include "screens/SoundManagerResource.h"
#include "screens/StadiumScreen.h"
#include "screens/TournamentScreen.h"

namespace kd {

void registerGame(Engine& engine, GameAssets& assets, const AdServices* ads) {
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
    registerAdsManager(engine, ads);
}

} // namespace kd
