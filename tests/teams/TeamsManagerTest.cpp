/*
 * Checks the team settings lookup in two ways: a table compares whole records for chosen ids,
 * including ids far out of range, and a loop then checks the lock flag and the power ceiling for
 * every id below kTeamCount.
 */
#include "teams/TeamsManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace kd {
namespace {

struct TeamRow {
    int id;
    TeamRecord record;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TeamRow.
void PrintTo(const TeamRow& row, std::ostream* os) {
    *os << "team " << row.id << " (" << row.record.power << ", " << row.record.timeValue << ", " << row.record.aim
        << (row.record.free ? ", free)" : ", sold)");
}

class TeamTable : public ::testing::TestWithParam<TeamRow> {};

TEST_P(TeamTable, GivesTheRecordOfItsRow) {
    const TeamRow row = GetParam();
    EXPECT_EQ(TeamsManager::getTeamSettings(row.id), row.record) << "team " << row.id;
}

// Ids with the same last digit don't always share a record: 11 and 21 match 9, not 1. Ids 4 and 14
// differ only in the free flag. Negative ids, 32, 40 and INT_MAX all expect the same fallback, {3,
// 3, 0, true}.
INSTANTIATE_TEST_SUITE_P(
    InAndOutOfRange, TeamTable,
    ::testing::Values(TeamRow{0, {7, 5, 3, true}}, TeamRow{1, {5, 6, 5, true}}, TeamRow{2, {4, 8, 2, true}},
                      TeamRow{3, {3, 6, 6, true}}, TeamRow{13, {3, 6, 6, true}}, TeamRow{23, {3, 6, 6, true}},
                      TeamRow{4, {9, 3, 2, false}}, TeamRow{14, {9, 3, 2, true}}, TeamRow{24, {9, 3, 2, true}},
                      TeamRow{5, {3, 10, 3, false}}, TeamRow{15, {3, 10, 3, true}}, TeamRow{6, {5, 7, 4, true}},
                      TeamRow{26, {5, 7, 4, true}}, TeamRow{7, {4, 9, 5, true}}, TeamRow{17, {4, 9, 5, true}},
                      TeamRow{8, {8, 3, 7, false}}, TeamRow{18, {8, 3, 7, true}}, TeamRow{28, {8, 3, 7, true}},
                      TeamRow{9, {5, 6, 2, true}}, TeamRow{11, {5, 6, 2, true}}, TeamRow{19, {5, 6, 2, true}},
                      TeamRow{21, {5, 6, 2, true}}, TeamRow{29, {5, 6, 2, true}}, TeamRow{10, {3, 9, 5, true}},
                      TeamRow{30, {3, 9, 5, true}}, TeamRow{12, {4, 8, 4, true}}, TeamRow{22, {4, 8, 4, true}},
                      TeamRow{31, {4, 3, 5, true}}, TeamRow{32, {3, 3, 0, true}}, TeamRow{40, {3, 3, 0, true}},
                      TeamRow{-1, {3, 3, 0, true}}, TeamRow{-3, {3, 3, 0, true}}, TeamRow{INT_MIN, {3, 3, 0, true}},
                      TeamRow{INT_MAX, {3, 3, 0, true}}));

TEST(TeamTableLimits, OnlyTheShopsTeamsAreLockedAndNoPowerPassesNine) {
    for (int id = 0; id < TeamsManager::kTeamCount; ++id) {
        const TeamRecord r = TeamsManager::getTeamSettings(id);
        // Exactly 4, 5 and 8 must be locked, so locking another team means changing this condition
        // too.
        EXPECT_EQ(r.free, !(id == 4 || id == 5 || id == 8)) << id;
        // The bound is inclusive: team 4 has power 9.
        EXPECT_LE(r.power, 9.0f);
    }
}

} // namespace
} // namespace kd
