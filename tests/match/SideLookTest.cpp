// The discs of the two sides never look alike, whatever teams play: each wears its side's colour round
// its flag, and the ring that marks a turn stands apart from both.

#include "core/Tags.h"
#include "support/MatchFixture.h"

#include <glm/geometric.hpp>

#include <string>

namespace kd::test {
namespace {

struct Pairing {
    const char* name;
    int mode; // 0 against the CPU, 1 two players
    int side1, side2;
};

// The same team on both sides, and teams whose own trim is yellow (as the turn ring) or blue.
const Pairing kPairings[] = {
    {"BrazilAgainstBrazil", 0, 0, 0},
    {"BrazilAgainstArgentina", 0, 0, 1},
    {"TwoPlayersArgentinaAgainstBrazil", 1, 1, 0},
    {"TwoPlayersBrazilAgainstBrazil", 1, 0, 0},
};

class SideLook : public MatchFixture, public ::testing::WithParamInterface<Pairing> {
protected:
    // The colour just inside a disc's outer edge, on its right.
    static Color edgeOf(const GameObject& unit) {
        const auto* look = unit.getComponent<MeshRenderer>();
        EXPECT_TRUE(look && look->material.mainTexture) << unit.name();
        const Texture& top = *look->material.mainTexture;
        return top.pixel(static_cast<int>(static_cast<float>(top.width) * 0.975f), top.height / 2);
    }
    static Color ringOf(const GameObject& unit) {
        const GameObject* ring = unit.findChild("SelectionCircle");
        EXPECT_NE(ring, nullptr) << unit.name();
        return ring->getComponent<MeshRenderer>()->material.color;
    }
    static float apart(Color a, Color b) { return glm::distance(Vec3(a), Vec3(b)); }
};

TEST_P(SideLook, EachSideWearsItsOwnColourClearOfTheTurnRing) {
    const Pairing& c = GetParam();
    store({{keys::kGameMode, c.mode},
           {keys::kPlayerFlag, c.side1},
           {keys::kPlayer2Flag, c.side2},
           {keys::kOpponentFlag, c.side2},
           {keys::kGameTime, 3}});
    startMatch();
    frames(2);
    const auto side1 = engine->findGameObjectsWithTag(tags::kPlayer);
    const auto side2 = engine->findGameObjectsWithTag(c.mode == 1 ? tags::kPlayer2 : tags::kOpponent);
    ASSERT_FALSE(side1.empty());
    ASSERT_FALSE(side2.empty());

    const Color edge1 = edgeOf(*side1.front());
    const Color edge2 = edgeOf(*side2.front());
    EXPECT_GT(apart(edge1, edge2), 0.4f) << "the two sides' discs look alike";
    EXPECT_GT(edge1.b, edge1.r) << "side 1 is blue";
    EXPECT_GT(edge2.r, edge2.b) << "side 2 is red";
    for (const auto* team : {&side1, &side2})
        for (const GameObject* unit : *team) {
            SCOPED_TRACE(unit->name());
            EXPECT_GT(apart(edgeOf(*unit), ringOf(*unit)), 0.4f) << "the turn ring melts into the disc's edge";
        }
}

INSTANTIATE_TEST_SUITE_P(Pairings, SideLook, ::testing::ValuesIn(kPairings),
                         [](const ::testing::TestParamInfo<Pairing>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kd::test
