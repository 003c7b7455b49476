#pragma once

// The real penalty screen "Penalty-vx" on the headless engine, in a fresh run of its own, and
// the ways a test takes a kick: a flick through the pointer, or the kicker's shot sequence with the
// ball then sent into the net or not.

#include "core/Tags.h"
#include "engine/Physics.h"
#include "modes/GoalKeeperController.h"
#include "modes/PenaltyController.h"
#include "support/MatchFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kd::test {

class PenaltyFixture : public MatchFixture {
protected:
    GlobalGameManager* gm = nullptr;
    PenaltyController* penalty = nullptr;
    GameObject* ball = nullptr;

    // Opens the shoot-out as the menu does; `holdCpu` keeps the CPU from kicking on its own.
    void begin(bool holdCpu, std::map<std::string, int> values = {}) {
        values.emplace(keys::kIsPenalty, 1);
        store(values);
        gm = &startMatch(screens::kPenalty);
        penalty = gm->gameObject().getComponent<PenaltyController>();
        ASSERT_NE(penalty, nullptr);
        ball = engine->findWithTag(tags::kBall);
        // In a two-player match the CPU is switched off already.
        if (GameObject* cpu = engine->findWithTag("opponentAI"); holdCpu && cpu)
            cpu->getComponent<OpponentAI>()->setEnabled(false);
    }
    // The opening glides to the kick spot and into goal are over (the units' colliders are off while
    // they glide).
    void settle() { runFor(1.2); }

    GameObject* unit(const char* tag) {
        GameObject* o = engine->findWithTag(tag);
        EXPECT_NE(o, nullptr) << tag;
        return o;
    }
    GoalKeeperController& keeper(const char* tag) { return *unit(tag)->getComponent<GoalKeeperController>(); }
    bool live(const char* triggerTag) {
        return engine->findWithTag(triggerTag)->getComponent<BoxCollider>()->enabled();
    }
    const char* kicker() const { return run.penalty.penaltyRound % 2 == 1 ? tags::kPlayer : tags::kOpponent; }

    // Side 1 flicks its unit: press on it, pull back by `pull` away from `target`, let go.
    void flickSide1(const Vec3& target, float pull) {
        flick(unit(tags::kPlayer)->transform().position(), target, pull);
    }

    // The ball, past both keepers' lines, rolls over the line into the net of the shoot-out's goal.
    void sendBallIntoNet() {
        ball->transform().setPosition(Vec3{14.6f, -1.0f, -0.5f});
        ball->getComponent<Rigidbody>()->setVelocity(Vec3{8.0f, 0.0f, 0.0f});
    }

    // Runs until the next kick may be taken (or the match is over), at most `limit` seconds.
    void untilNextKick(double limit = 8.0) {
        const double end = engine->time().time + limit;
        do frames(1);
        while ((run.match.shootHappened || run.match.goalHappened) && !run.match.gameIsFinished &&
               engine->time().time < end);
    }

    // One kick by the side due: its shot sequence starts as the kicker's shot would start it, and the
    // ball goes in or stays out. Returns once the next kick may be taken.
    void kick(bool scores) {
        GameObject* shooter = unit(kicker());
        shooter->getComponent<Rigidbody>()->startRoutine(gm->managePostShoot(kicker()));
        runFor(0.5);
        if (scores) sendBallIntoNet();
        untilNextKick();
    }

    // The "Penalty Round: N" numbers logged so far, in order.
    std::vector<int> roundsLogged() const {
        std::vector<int> rounds;
        const std::string prefix = "Penalty Round: ";
        for (const std::string& line : engine->log().lines())
            if (line.rfind(prefix, 0) == 0) rounds.push_back(std::stoi(line.substr(prefix.size())));
        return rounds;
    }
    int linesWith(const std::string& text) const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    static int lit(const std::vector<GameObject*>& lamps) {
        return static_cast<int>(
            std::count_if(lamps.begin(), lamps.end(), [](GameObject* l) { return l->activeSelf(); }));
    }
};

} // namespace kd::test
