#pragma once

// The real match screen with the CPU's controller, the ball, and ways to stand pieces where a case needs them.

#include "engine/Physics.h"
#include "support/MatchFixture.h"

#include <map>
#include <string>
#include <vector>

namespace kd::test {

class CpuFixture : public MatchFixture {
protected:
    OpponentAI* cpu = nullptr;
    GameObject* ball = nullptr;

    void begin(std::map<std::string, int> values = {}) {
        values.emplace(keys::kGameTime, 3);
        store(values);
        startMatch();
        cpu = engine->findWithTag("opponentAI")->getComponent<OpponentAI>();
        ball = engine->findWithTag("ball");
        runFor(1.2);
    }
    void place(GameObject* o, Vec2 at) {
        o->transform().setPosition(Vec3{at, -0.5f});
        if (auto* body = o->getComponent<Rigidbody>()) body->setVelocity(Vec3{0.0f});
    }
    // Lines the CPU team up far below the ball unless a spot is given.
    void spread(std::vector<Vec2> spots) {
        for (std::size_t i = 0; i < run.teams.myTeam.size(); ++i)
            place(run.teams.myTeam[i], i < spots.size() ? spots[i] : Vec2{2.0f * static_cast<float>(i) + 2, -9.0f});
    }
};

} // namespace kd::test
