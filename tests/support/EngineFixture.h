#pragma once

// A real engine on the headless backend with a real in-memory preferences store and the test
// executable's asset library, for tests that build screens and drive them frame by frame.

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/SqlitePreferences.h"
#include "support/SharedAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kd::test {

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
    }

    // Registers `build` under `name` and builds it now.
    template <class Fn>
    void screen(Fn build, const std::string& name = "Test") {
        engine->registerScreen(name, build);
        ASSERT_TRUE(engine->startOn(name));
    }

    void frames(int n, bool render = false) {
        for (int i = 0; i < n; ++i) engine->frame(render);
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
    std::unique_ptr<Engine> engine;
};

} // namespace kd::test
