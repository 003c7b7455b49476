// The units' contact sounds and the CPU's turn rings on the real match screen.

#include "support/UnitsFixture.h"

#include "engine/Render.h"

namespace kd::test {
namespace {

class UnitContact : public UnitsFixture {
protected:
    std::vector<MeshRenderer*> cpuRings() {
        std::vector<MeshRenderer*> rings;
        for (GameObject* u : engine->findGameObjectsWithTag(tags::kOpponent)) {
            GameObject* ring = u->findChild("SelectionCircle");
            EXPECT_NE(ring, nullptr) << u->name();
            if (ring) rings.push_back(ring->getComponent<MeshRenderer>());
        }
        EXPECT_EQ(rings.size(), 5u);
        return rings;
    }
    int ringsShown() {
        int shown = 0;
        for (MeshRenderer* r : cpuRings()) shown += r->enabled() ? 1 : 0;
        return shown;
    }
};

TEST_F(UnitContact, CpuRingsShowTogetherOnSide2sTurnButNotDuringAGoal) {
    begin();
    EXPECT_EQ(ringsShown(), 0) << "side 1's turn";
    side2ToMove();
    frames(1);
    EXPECT_EQ(ringsShown(), 5);

    // Side 2 scores: the turn flag still reads side 2 while the goal is handled.
    place(ball, at(goalTrigger("playerGoalTrigger")));
    runFor(0.2);
    ASSERT_TRUE(run.match.goalHappened);
    ASSERT_TRUE(run.match.opponentsTurn);
    EXPECT_EQ(ringsShown(), 0);
}

struct Piece {
    const char* tag; // a side's unit tag, "ball" or "gatePost"
    int slot = 0;    // which unit of that side, in line-up order
};

struct ContactCase {
    const char* name;
    int gameMode;
    Piece mover;
    Piece target;
    std::vector<std::string> sounds;
    bool ballSpins;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactSounds : public UnitContact, public ::testing::WithParamInterface<ContactCase> {
protected:
    GameObject* pick(const Piece& p) {
        if (std::string(p.tag) == tags::kBall) return ball;
        if (std::string(p.tag) == "gatePost") {
            // The upper post of side 2's goal: open pitch in front of it.
            GameObject* best = nullptr;
            for (GameObject* post : engine->findGameObjectsWithTag("gatePost"))
                if (!best || at(post).x + at(post).y > at(best).x + at(best).y) best = post;
            return best;
        }
        return unit(p.tag, p.slot);
    }
    static float radius(GameObject* o) { return o->getComponent<CircleCollider>()->radius(); }
};

// The mover is sent into the target from 0.2 away along +x; the sounds are those of the next 0.3 s.
TEST_P(ContactSounds, PlayTheRightSoundOnce) {
    const ContactCase& c = GetParam();
    begin({{keys::kGameMode, c.gameMode}});
    GameObject* mover = pick(c.mover);
    GameObject* target = pick(c.target);
    const float gap = radius(mover) + radius(target) + 0.2f;
    place(mover, at(target) - Vec2{gap, 0.0f}, Vec2{4.0f, 0.0f});
    runFor(0.3);
    EXPECT_EQ(contactSounds(), c.sounds);
    EXPECT_EQ(ballManager->frFlag, c.ballSpins);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ContactSounds,
    ::testing::Values(
        ContactCase{"BallStrikesCpuUnit", 0, {tags::kBall}, {tags::kOpponent, 3}, {"ballHit"}, true},
        ContactCase{"Side1UnitStrikesCpuUnit", 0, {tags::kPlayer, 3}, {tags::kOpponent, 3}, {"knock"}, false},
        ContactCase{"Side1UnitStrikesBall", 0, {tags::kPlayer, 3}, {tags::kBall}, {"ballHit"}, true},
        ContactCase{"Side1UnitStrikesItsOwnSide", 0, {tags::kPlayer, 3}, {tags::kPlayer, 4}, {}, false},
        ContactCase{"CpuUnitStrikesSide1Unit", 0, {tags::kOpponent, 3}, {tags::kPlayer, 3}, {"knock"}, false},
        ContactCase{"BallStrikesPost", 0, {tags::kBall}, {"gatePost"}, {"postHit"}, false},
        ContactCase{"TwoPlayersSide1UnitStrikesPlayer2Unit", 1, {tags::kPlayer, 3}, {tags::kPlayer2, 3}, {}, false},
        ContactCase{"TwoPlayersPlayer2UnitStrikesBall", 1, {tags::kPlayer2, 3}, {tags::kBall}, {"ballHit"}, true}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kd::test
