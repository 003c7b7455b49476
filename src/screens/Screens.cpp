#include "screens/Screens.h"

#include "engine/Engine.h"
#include "screens/ConfigScreens.h"
#include "screens/DemoScreen.h"
#include "screens/GameScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MenuScreens.h"
#include "screens/PenaltyScreen.h"
#include "screens/SoundLayout.h"

namespace kd {

void registerGame(Engine& engine) {
    // List order is the screens' positions: the loading screen must stay first and the menu second.
    engine.registerScreen(screens::kLoading, buildLoadingScreen);
    engine.registerScreen(screens::kMenu, buildMenuScreen);
    engine.registerScreen(screens::kConfig, buildConfigScreen);
    engine.registerScreen(screens::kStadium, buildStadiumScreen);
    registerGameScreen(engine);
    registerPenaltyScreen(engine);
    engine.registerScreen(screens::kSettings, buildSettingsScreen);
    engine.registerScreen(screens::kDemo, buildDemoScreen);
    registerSoundManager(engine);
    registerAlertResource(engine);
}

} // namespace kd
