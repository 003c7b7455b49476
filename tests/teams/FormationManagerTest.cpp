/*
 * Pins down the formation table that both sides line up from, calling the static lookups directly
 * without an engine or a match. Chosen slots are compared by value, then the whole table is walked
 * for repeated or misplaced slots, and finally the labels and info are read for known and unknown
 * ids. Ids outside the table must give a fallback, since stored settings can hold any number.
 */
#include "teams/FormationManager.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kd {
namespace {

struct SlotCase {
    int formation;
    int slot;
    Vec3 position;
};

class FormationSlots : public ::testing::TestWithParam<SlotCase> {};

// Exact comparison works because the coordinates are multiples of a quarter, which a float holds
// without rounding.
TEST_P(FormationSlots, GiveTheTablePositionOrZeroOutsideIt) {
    const SlotCase c = GetParam();
    EXPECT_EQ(FormationManager::getPositionInFormation(c.formation, c.slot), c.position)
        << "formation " << c.formation << " slot " << c.slot;
}

// The first seven rows cover all five formations. The last four step just outside the table, with
// formation 5 or -1 and slot 5 or -1, and expect the zero vector.
INSTANTIATE_TEST_SUITE_P(Table, FormationSlots,
                         ::testing::Values(SlotCase{0, 0, {-15, -0.75f, -0.5f}}, SlotCase{0, 1, {-10, 4.25f, -0.5f}},
                                           SlotCase{0, 4, {-4.5f, -2.75f, -0.5f}}, SlotCase{1, 2, {-7, 2.75f, -0.5f}},
                                           SlotCase{2, 3, {-6, -0.75f, -0.5f}}, SlotCase{3, 4, {-11, -6.25f, -0.5f}},
                                           SlotCase{4, 4, {-1.5f, 4.75f, -0.5f}}, SlotCase{5, 0, {0, 0, 0}},
                                           SlotCase{0, 5, {0, 0, 0}}, SlotCase{-1, 2, {0, 0, 0}},
                                           SlotCase{2, -1, {0, 0, 0}}));

// Every x must be negative because the other side uses the same slots with x negated; a slot past
// the centre would put its mirror image in side 1's half.
TEST(FormationTable, SlotsAreDistinctAndOnSideOnesHalf) {
    for (int f = 0; f < FormationManager::formations; ++f) {
        std::set<std::pair<float, float>> seen;
        for (int s = 0; s < 5; ++s) {
            const Vec3 p = FormationManager::getPositionInFormation(f, s);
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "formation " << f << " repeats a slot";
            EXPECT_GE(p.x, -15.0f);
            EXPECT_LE(p.x, -1.5f);
        }
    }
}

// An unknown label falls back to formation 0's, but unknown info is a value of its own: {300,
// true} differs from formation 4's {300, false} only in the second field.
TEST(FormationTable, LabelsAndInfoFallBackForUnknownIds) {
    EXPECT_EQ(FormationManager::getFormationString(0), "1-2-2");
    EXPECT_EQ(FormationManager::getFormationString(1), "1-3-1");
    EXPECT_EQ(FormationManager::getFormationString(4), "1-1-1-1-1");
    EXPECT_EQ(FormationManager::getFormationString(7), "1-2-2");
    EXPECT_EQ(FormationManager::getFormationString(-1), "1-2-2");
    EXPECT_EQ(FormationManager::getFormationInfo(2), (FormationInfo{100, true}));
    EXPECT_EQ(FormationManager::getFormationInfo(3), (FormationInfo{200, false}));
    EXPECT_EQ(FormationManager::getFormationInfo(4), (FormationInfo{300, false}));
    EXPECT_EQ(FormationManager::getFormationInfo(9), (FormationInfo{300, true}));
    EXPECT_EQ(FormationManager::getFormationInfo(-2), (FormationInfo{300, true}));
}

} // namespace
} // namespace kd
