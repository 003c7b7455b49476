#pragma once

// The real match screen "Game-vx" on the headless engine, with a fresh run's class-wide state.

#include "engine/UI.h"
#include "frontend/ConfigController.h"
#include "frontend/PrefKeys.h"
#include "match/GlobalGameManager.h"
#include "modes/PenaltyController.h"
#include "modes/TournamentManager.h"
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

// Every class-wide field back to its start value: a fresh run of the application.
inline void resetRun() {
    GlobalGameManager::resetStatics();
    playerController::resetStatics();
    OpponentAI::resetStatics();
    PlayerAI::resetStatics();
    SoundManager::resetStatics();
    ConfigController::resetStatics();
    PenaltyController::resetStatics();
    TournamentManager::resetStatics();
    IngameFormation::resetStatics();
}

class MatchFixture : public EngineFixture {
protected:
    using GGM = GlobalGameManager;

    void SetUp() override {
        EngineFixture::SetUp();
        resetRun();
        registerGame(*engine, assets);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        resetRun();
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
    Vec2 screenOf(const Vec3& world) { return Vec2(engine->mainCamera()->worldToScreenPoint(world)); }
    void pointer(InputEvent::Kind kind, Vec2 at) { engine->queueInput(InputEvent{kind, at, 0, {}, {}}); }
    // A flick as a finger makes it: a press on `unit`, a pull back to `away` over six frames, a release.
    void flick(const Vec3& unit, const Vec3& away) {
        pointer(InputEvent::Kind::MouseDown, screenOf(unit));
        frames(1);
        for (int step = 1; step <= 6; ++step) {
            pointer(InputEvent::Kind::MouseMove, screenOf(glm::mix(unit, away, step / 6.0f)));
            frames(1);
        }
        pointer(InputEvent::Kind::MouseUp, screenOf(away));
        frames(1);
    }
    int activeWithTag(const char* tag) { return static_cast<int>(engine->findGameObjectsWithTag(tag).size()); }
};

} // namespace kd::test
