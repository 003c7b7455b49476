#pragma once

// A match screen to pause: keys, clicks on the HUD's and the panels' buttons by name, and what the pause
// menu and the formation panel show.

#include "match/PauseManager.h"
#include "support/MatchFixture.h"
#include "teams/IngameFormation.h"

#include <map>
#include <string>

namespace kd::test {

class PauseFixture : public MatchFixture {
protected:
    // Opens `screen` with a three-minute match and `values` stored, and lets it run for `seconds`, past
    // the opening line-up. A screen already open is left as a screen change would leave it.
    GlobalGameManager& open(const std::string& screen, std::map<std::string, int> values = {}, double seconds = 1.2) {
        values.emplace(keys::kGameTime, 1);
        values.emplace(keys::kIsPenalty, screen == screens::kPenalty ? 1 : 0);
        store(values);
        if (engine->activeSceneName().empty()) {
            startMatch(screen);
        } else {
            engine->loadScene(screen);
            frames(1);
        }
        runFor(seconds);
        return controller();
    }

    PauseManager& pause() {
        auto* p = engine->findObjectOfType<PauseManager>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    IngameFormation& formations() {
        EXPECT_NE(pause().formationPlane, nullptr);
        return *pause().formationPlane->getComponent<IngameFormation>();
    }

    // One key edge, then a frame for it to land on.
    void key(const std::string& name, bool down) {
        engine->queueInput(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, 0, {}, name});
        frames(1);
    }
    void press(const std::string& name) {
        key(name, true);
        key(name, false);
    }
    // A tap on the UI or 3-D button of that name: pressed on one frame, released on the next.
    void click(const std::string& name) {
        engine->queueInput(InputEvent{InputEvent::Kind::Click, {}, 0, {}, name});
        frames(2);
    }
    // A tap at a point of the reference layout.
    void tapAt(Vec2 at) {
        engine->queueInput(InputEvent{InputEvent::Kind::MouseMove, at, 0, {}, {}});
        engine->queueInput(InputEvent{InputEvent::Kind::MouseDown, at, 0, {}, {}});
        frames(1);
        engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, at, 0, {}, {}});
        frames(1);
    }
    bool shown(const std::string& name) const { return engine->find(name) != nullptr; }

    int linesWith(const std::string& text) const {
        int n = 0;
        for (const std::string& line : engine->log().lines()) n += line == text;
        return n;
    }
};

} // namespace kd::test
