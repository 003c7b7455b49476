#include "teams/TeamsManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace kd {
namespace {

struct TeamRow {
    int id;
    Vec4 record;
};

class TeamTable : public ::testing::TestWithParam<TeamRow> {};

TEST_P(TeamTable, GivesTheRecordOfItsRow) {
    const TeamRow row = GetParam();
    EXPECT_EQ(TeamsManager::getTeamSettings(row.id), row.record) << "team " << row.id;
}

INSTANTIATE_TEST_SUITE_P(
    InAndOutOfRange, TeamTable,
    ::testing::Values(
        TeamRow{0, {7, 5, 3, 1}}, TeamRow{1, {5, 6, 5, 1}}, TeamRow{2, {4, 8, 2, 1}}, TeamRow{3, {3, 6, 6, 1}},
        TeamRow{13, {3, 6, 6, 1}}, TeamRow{23, {3, 6, 6, 1}}, TeamRow{4, {9, 3, 2, 0}}, TeamRow{14, {9, 3, 2, 1}},
        TeamRow{24, {9, 3, 2, 1}}, TeamRow{5, {3, 10, 3, 0}}, TeamRow{15, {3, 10, 3, 1}}, TeamRow{6, {5, 7, 4, 1}},
        TeamRow{26, {5, 7, 4, 1}}, TeamRow{7, {4, 9, 5, 1}}, TeamRow{17, {4, 9, 5, 1}}, TeamRow{8, {8, 3, 7, 0}},
        TeamRow{18, {8, 3, 7, 1}}, TeamRow{28, {8, 3, 7, 1}}, TeamRow{9, {5, 6, 2, 1}}, TeamRow{11, {5, 6, 2, 1}},
        TeamRow{19, {5, 6, 2, 1}}, TeamRow{21, {5, 6, 2, 1}}, TeamRow{29, {5, 6, 2, 1}}, TeamRow{10, {3, 9, 5, 1}},
        TeamRow{30, {3, 9, 5, 1}}, TeamRow{12, {4, 8, 4, 1}}, TeamRow{22, {4, 8, 4, 1}}, TeamRow{31, {4, 3, 5, 1}},
        TeamRow{32, {3, 3, 0, 1}}, TeamRow{40, {3, 3, 0, 1}}, TeamRow{-1, {3, 3, 0, 1}}, TeamRow{-3, {3, 3, 0, 1}},
        TeamRow{INT_MIN, {3, 3, 0, 1}}, TeamRow{INT_MAX, {3, 3, 0, 1}}));

TEST(TeamTableLimits, OnlyTheShopsTeamsAreLockedAndNoPowerPassesNine) {
    for (int id = 0; id < TeamsManager::kTeamCount; ++id) {
        const Vec4 r = TeamsManager::getTeamSettings(id);
        EXPECT_EQ(r.w, id == 4 || id == 5 || id == 8 ? 0.0f : 1.0f) << id;
        EXPECT_LE(r.x, 9.0f);
    }
}

} // namespace
} // namespace kd
