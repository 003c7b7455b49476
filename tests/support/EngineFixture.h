#pragma once

// A real engine on the headless backend with a real in-memory preferences store and the test
// executable's asset library, for tests that build screens and drive them frame by frame.

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/SqlitePreferences.h"
#include "screens/RunState.h"
#include "support/SharedAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kd::test {

// Another run of the game in the same process, beside a fixture's: its own store, run state and engine.
struct OtherRun {
    Log log;
    std::unique_ptr<Backend> backend = makeHeadlessBackend(HeadlessBackendDef{.render = false}, log);
    std::unique_ptr<SqlitePreferences> prefs =
        SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = [](const std::string&) {}});
    RunState run; // outlives the engine
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(
        EngineDef{.backend = backend.get(), .preferences = prefs.get(), .seed = 1, .echoLog = false});

    OtherRun() { attachRunState(*engine, run); }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { makeEngine(); }
    // Components may point into the derived fixture's members, so the engine goes first.
    void TearDown() override { engine.reset(); }

    void makeEngine(std::uint32_t seed = 1, bool render = false) {
        engine.reset();
        backend = makeHeadlessBackend(HeadlessBackendDef{.frameStep = 1.0f / 60.0f, .render = render}, backendLog);
        prefs = SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = [](const std::string&) {}});
        engine = std::make_unique<Engine>(
            EngineDef{.backend = backend.get(), .preferences = prefs.get(), .seed = seed, .echoLog = false});
        startRun();
    }

    // A fresh run on the current engine: a new run state, handed to it.
    void startRun() {
        run = RunState{};
        attachRunState(*engine, run);
    }

    // Registers `build` under `name` and builds it now.
    template <class Fn> void screen(Fn build, const std::string& name = "Test") {
        engine->registerScreen(name, build);
        ASSERT_TRUE(engine->startOn(name));
    }

    void frames(int n, bool render = false) {
        for (int i = 0; i < n; ++i) engine->frame(render);
    }

    // Presses and releases on the named object, as a finger would, over two frames.
    void click(const std::string& name) {
        ASSERT_NE(engine->find(name), nullptr) << name;
        InputEvent e;
        e.kind = InputEvent::Kind::Click;
        e.name = name;
        engine->queueInput(e);
        frames(2);
    }

    // Where `world` shows through the main camera, in the pixels of input scripts.
    Vec2 screenOf(const Vec3& world) const { return Vec2(engine->mainCamera()->worldToScreenPoint(world)); }
    // Queues a left-button event at `at` for the next frame.
    void pointer(InputEvent::Kind kind, Vec2 at) { engine->queueInput(InputEvent{kind, at, 0, {}, {}}); }
    // A flick as a finger makes it: press on `from`, pull back `pull` world units away from `target`
    // over six frames, let go.
    void flick(const Vec3& from, const Vec3& target, float pull) {
        const Vec3 away = from - glm::normalize(target - from) * pull;
        pointer(InputEvent::Kind::MouseDown, screenOf(from));
        frames(1);
        for (int step = 1; step <= 6; ++step) {
            pointer(InputEvent::Kind::MouseMove, screenOf(glm::mix(from, away, step / 6.0f)));
            frames(1);
        }
        pointer(InputEvent::Kind::MouseUp, screenOf(away));
        frames(1);
    }

    // Runs frames until `seconds` of game time have passed.
    void runFor(double seconds) {
        const double end = engine->time().time + seconds;
        while (engine->time().time + 1e-9 < end) engine->frame(false);
    }

    // The executable's art, which outlives every engine a test makes.
    GameAssets& assets = sharedAssets.library();
    Log backendLog;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SqlitePreferences> prefs;
    RunState run; // outlives the engine, whose components keep references into it
    std::unique_ptr<Engine> engine;
};

} // namespace kd::test
