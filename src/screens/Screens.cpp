#include "screens/Screens.h"

#include "engine/Engine.h"
#include "screens/DemoScreen.h"
#include "screens/GameScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/SoundLayout.h"

namespace kd {

void registerGame(Engine& engine) {
    // List order is the screens' positions: the loading screen must stay first.
    engine.registerScreen(screens::kLoading, buildLoadingScreen);
    engine.registerScreen(screens::kDemo, buildDemoScreen);
    registerGameScreen(engine);
    registerSoundManager(engine);
}

} // namespace kd
