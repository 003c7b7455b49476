#pragma once

// The real match screen "Game-vx" on the headless engine, in a fresh run of its own.

#include "core/PrefKeys.h"
#include "engine/UI.h"
#include "match/GlobalGameManager.h"
#include "presentation/SoundManager.h"
#include "screens/GameScreen.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"
#include "teams/IngameFormation.h"
#include "teams/OpponentAI.h"
#include "teams/PlayerAI.h"
#include "units/playerController.h"

#include <map>
#include <string>

namespace kd::test {

class MatchFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerGame(*engine, assets);
    }

    void store(const std::map<std::string, int>& values) {
        for (const auto& [key, value] : values) prefs->setInt(key, value);
    }
    // Builds the match screen now, as loading it would.
    GlobalGameManager& startMatch(const std::string& screen = screens::kGame) {
        EXPECT_TRUE(engine->startOn(screen));
        return controller();
    }
    // Loads the match screen again at the end of a frame, as the restart button does.
    GlobalGameManager& restartMatch() {
        engine->loadScene(screens::kGame);
        frames(1);
        return controller();
    }
    GlobalGameManager& controller() {
        GameObject* o = engine->findWithTag("GameController");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<GlobalGameManager>();
    }
    std::string textOf(GameObject* o) { return o->getComponent<Text>()->text; }
    int activeWithTag(const char* tag) { return static_cast<int>(engine->findGameObjectsWithTag(tag).size()); }
};

} // namespace kd::test
