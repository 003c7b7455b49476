#pragma once

// The game's own screens on the real engine (headless, no drawing) with a real in-memory preferences
// store, and a pointer that drags as a player's finger would: press on a disc, move over a few frames,
// release.

#include "engine/Render.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"

#include <string>

namespace kd::test {

class ScreenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerGame(*engine, assets);
    }

    void open(const std::string& name) { ASSERT_TRUE(engine->startOn(name)); }

    static InputEvent pointer(InputEvent::Kind kind, Vec2 at) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        return e;
    }

    // Screen point of a world point on the pieces' plane.
    Vec2 screenOf(const Vec3& world) const { return Vec2{engine->mainCamera()->worldToScreenPoint(world)}; }

    // Presses on `piece`, pulls the pointer `drag` world units away from it over `steps` frames and lets
    // go; then runs one more frame so the release is handled.
    void dragPiece(GameObject& piece, Vec2 drag, int steps = 6) {
        const Vec3 from = piece.transform().position();
        const Vec2 press = screenOf(from);
        engine->queueInput(pointer(InputEvent::Kind::MouseMove, press));
        engine->queueInput(pointer(InputEvent::Kind::MouseDown, press));
        engine->frame(false);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from + Vec3{drag * t, 0.0f})));
            engine->frame(false);
        }
        engine->queueInput(pointer(InputEvent::Kind::MouseUp, screenOf(from + Vec3{drag, 0.0f})));
        engine->frame(false);
    }

    int playedCount(const std::string& clip) const {
        int n = 0;
        for (const PlayedSound& s : engine->audio().history()) n += s.clip == clip ? 1 : 0;
        return n;
    }
};

} // namespace kd::test
