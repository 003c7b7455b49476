#pragma once

// The real match screen with its line-ups settled, and small tools to put the ball and the units where a
// test needs them and to hear which contact sounds were played.

#include "core/Tags.h"
#include "engine/Physics.h"
#include "support/MatchFixture.h"
#include "units/BallManager.h"

#include <string>
#include <vector>

namespace kd::test {

class UnitsFixture : public MatchFixture {
protected:
    GlobalGameManager* gm = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    BallManager* ballManager = nullptr;

    // Starts a three-minute match with sound on and waits until both line-ups have glided into place
    // (the units' colliders are off while they glide).
    void begin(std::map<std::string, int> values = {}) {
        values.emplace(keys::kGameTime, 1);
        values.emplace(keys::kSoundPref, 1);
        store(values);
        gm = &startMatch();
        ball = engine->findWithTag(tags::kBall);
        ASSERT_NE(ball, nullptr);
        ballBody = ball->getComponent<Rigidbody>();
        ballManager = ball->getComponent<BallManager>();
        ASSERT_NE(ballBody, nullptr);
        ASSERT_NE(ballManager, nullptr);
        runFor(1.2);
        engine->audio().clearHistory();
    }

    // Puts `o` at `at` (its own depth kept) moving with `velocity`; physics picks the move up next step.
    static void place(GameObject* o, Vec2 at, Vec2 velocity = Vec2{0.0f}) {
        const float z = o->transform().position().z;
        o->transform().setPosition(Vec3{at, z});
        if (auto* body = o->getComponent<Rigidbody>()) {
            body->setVelocity(Vec3{velocity, 0.0f});
            body->setAngularVelocity(Vec3{0.0f});
        }
    }
    static Vec2 at(const GameObject* o) { return Vec2{o->transform().position()}; }

    GameObject* unit(const char* tag, int slot) {
        const auto team = engine->findGameObjectsWithTag(tag);
        EXPECT_LT(slot, static_cast<int>(team.size())) << tag;
        return team.at(static_cast<std::size_t>(slot));
    }
    GameObject* goalTrigger(const char* tag) {
        GameObject* o = engine->findWithTag(tag);
        EXPECT_NE(o, nullptr) << tag;
        return o;
    }

    // Side 2 to move through the real turn hand-out, with the CPU held so that it does not shoot.
    void side2ToMove() {
        run.match.round = 2;
        gm->roundTurnManager();
        run.turn.opponentCanShoot = false;
    }

    // The contact sounds played since the history was last cleared, variants folded ("ballHit2" is
    // "ballHit").
    std::vector<std::string> contactSounds() const {
        std::vector<std::string> heard;
        for (const PlayedSound& s : engine->audio().history())
            for (const char* kind : {"ballHit", "knock", "postHit"})
                if (s.clip.rfind(kind, 0) == 0) heard.emplace_back(kind);
        return heard;
    }
};

} // namespace kd::test
