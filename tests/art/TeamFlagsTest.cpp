// The team table and its generated art: flags for the UI and disc tops for the units.

#include "art/TeamFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace kd::art {
namespace {

// Mean colour of each cell of a 4 × 3 grid over the picture: what a player tells flags apart by when
// they are a few pixels across.
using Signature = std::array<Vec3, 12>;

Signature signature(const Texture& t) {
    Signature sig{};
    std::array<int, 12> count{};
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const int cell = (y * 3 / t.height) * 4 + x * 4 / t.width;
            sig[static_cast<std::size_t>(cell)] += Vec3(t.pixel(x, y));
            ++count[static_cast<std::size_t>(cell)];
        }
    }
    for (std::size_t i = 0; i < sig.size(); ++i) sig[i] /= static_cast<float>(count[i]);
    return sig;
}

float largestCellDifference(const Signature& a, const Signature& b) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, glm::length(a[i] - b[i]));
    return worst;
}

bool samePixels(const Texture& a, const Texture& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST(TeamTable, HoldsThirtyTwoUniquelyNamedTeams) {
    ASSERT_EQ(teamCount(), 32);
    ASSERT_EQ(teamList().size(), 32u);
    std::set<std::string> names;
    for (const TeamInfo& team : teamList()) {
        EXPECT_FALSE(team.name.empty());
        EXPECT_FALSE(team.field.colors.empty()) << team.name;
        EXPECT_TRUE(names.insert(team.name).second) << "two teams are called " << team.name;
    }
}

class TeamArt : public ::testing::TestWithParam<int> {};

TEST_P(TeamArt, FlagAndDiscTopAreNamedAfterTheTeamAndShapedRight) {
    const int id = GetParam();
    const TeamInfo& team = teamList()[static_cast<std::size_t>(id)];
    const std::string& name = team.name;

    const SpritePtr sprite = makeFlagSprite(id);
    ASSERT_TRUE(sprite && sprite->texture);
    const Texture& flag = *sprite->texture;
    EXPECT_EQ(sprite->name, name);
    EXPECT_EQ(flag.name, name);
    ASSERT_EQ(flag.width, 96);
    ASSERT_EQ(flag.height, 64);
    EXPECT_EQ(sprite->uv, (Vec4{0.0f, 0.0f, 1.0f, 1.0f}));
    for (int y = 0; y < flag.height; ++y)
        for (int x = 0; x < flag.width; ++x) ASSERT_EQ(flag.pixel(x, y).a, 1.0f) << name << " flag has a hole";

    constexpr int kSize = 128;
    const TexturePtr unit = makeUnitTexture(id, kSize);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->name, name);
    ASSERT_EQ(unit->width, kSize);
    ASSERT_EQ(unit->height, kSize);
    for (const auto& [x, y] : std::array<std::pair<int, int>, 5>{
             {{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}, {kSize / 8, kSize / 8}}})
        EXPECT_EQ(unit->pixel(x, y).a, 0.0f) << name << " outside the disc at " << x << "," << y;
    // The centre, the rim and the edge band (where the disc's sides sample) are solid.
    for (int at : {kSize / 2, 3, kSize - 4}) EXPECT_EQ(unit->pixel(at, kSize / 2).a, 1.0f) << name << " at x " << at;

    // Edges are smoothed: the disc's outline has partly covered pixels, and the flag has blended
    // colours that are none of its design colours.
    int partial = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) partial += unit->pixel(x, y).a > 0.0f && unit->pixel(x, y).a < 1.0f;
    EXPECT_GT(partial, kSize) << name << " disc edge is not antialiased";

    std::vector<Color> design(team.field.colors.begin(), team.field.colors.end());
    for (const FlagMark& m : team.marks) design.insert(design.end(), {m.color, m.second});
    // An odd size, so that no design's edges fall exactly between pixels.
    const TexturePtr odd = makeFlagTexture(id, 97, 67);
    int blended = 0;
    // The outermost pixels are left out: they carry the flag's darker border.
    for (int y = 1; y < odd->height - 1; ++y) {
        for (int x = 1; x < odd->width - 1; ++x) {
            const Vec3 c = Vec3(odd->pixel(x, y));
            blended += std::none_of(design.begin(), design.end(),
                                    [&](const Color& d) { return glm::length(c - Vec3(d)) < 3.0f / 255.0f; });
        }
    }
    EXPECT_GT(blended, 0) << name << " flag edges are not antialiased";

    // The same design at another resolution.
    EXPECT_LT(largestCellDifference(signature(*makeFlagTexture(id, 192, 128)), signature(flag)), 0.08f) << name;
}

INSTANTIATE_TEST_SUITE_P(AllTeams, TeamArt, ::testing::Range(0, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return "team" + std::to_string(info.param); });

TEST(TeamFlags, EveryTwoFlagsDifferClearlyAtThumbnailSize) {
    std::vector<Signature> sigs;
    for (int i = 0; i < teamCount(); ++i) sigs.push_back(signature(*makeFlagTexture(i, 96, 64)));
    for (int i = 0; i < teamCount(); ++i)
        for (int j = i + 1; j < teamCount(); ++j)
            EXPECT_GT(largestCellDifference(sigs[static_cast<std::size_t>(i)], sigs[static_cast<std::size_t>(j)]), 0.2f)
                << teamInfo(i).name << " and " << teamInfo(j).name << " look alike";
}

TEST(TeamFlags, IdsOutsideTheTableFallBackToTeamZero) {
    const TexturePtr flag0 = makeFlagTexture(0, 48, 32);
    const TexturePtr unit0 = makeUnitTexture(0, 64);
    const std::string& name0 = teamList().front().name;
    for (int id : {-1, 32, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(teamInfo(id).name, name0) << id;
        EXPECT_EQ(makeFlagSprite(id)->name, name0) << id;
        EXPECT_TRUE(samePixels(*makeFlagTexture(id, 48, 32), *flag0)) << id;
        EXPECT_TRUE(samePixels(*makeUnitTexture(id, 64), *unit0)) << id;
    }
}

TEST(TeamFlags, BatchMakersFollowTeamIdOrder) {
    const auto sprites = makeAllFlagSprites();
    const auto units = makeAllUnitTextures(32);
    ASSERT_EQ(sprites.size(), 32u);
    ASSERT_EQ(units.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(sprites[i]->name, teamList()[i].name);
        EXPECT_EQ(units[i]->name, teamList()[i].name);
        EXPECT_EQ(units[i]->width, 32);
    }
}

} // namespace
} // namespace kd::art
