// The match end killed between its writes, hundreds of times, on a real store file: a win is never kept
// without its coins or its tournament keys.

#include "platform/SqlitePreferences.h"
#include "support/MatchFixture.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace kd::test {
namespace {

// Passes everything to `target`; after the first write it tells the test and waits until it may go on, so
// the test can kill the program exactly between two writes of one event.
class PausingPrefs final : public Preferences {
public:
    using Preferences::getInt;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        return target->getInt(key, fallback);
    }
    void setInt(std::string_view key, std::int32_t value) override {
        target->setInt(key, value);
        if (++writes == 1 && ackFd >= 0) pause();
    }
    bool hasKey(std::string_view key) const override { return target->hasKey(key); }
    void deleteKey(std::string_view key) override { target->deleteKey(key); }
    void commitAsOne(const std::function<void()>& batch) override { target->commitAsOne(batch); }

    Preferences* target = nullptr;
    int writes = 0;
    int ackFd = -1;
    int goFd = -1;

private:
    void pause() const {
        const char ack = 'w';
        char go = 0;
        if (::write(ackFd, &ack, 1) != 1 || ::read(goFd, &go, 1) != 1) _exit(5);
    }
};

// The four keys a won tournament match writes, read straight from the file.
struct Stored {
    long long wins = 0, money = 0, level = 0, result = 0;
};

Stored readStored(const std::string& path) {
    Stored s;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const long long value = sqlite3_column_int64(st, 1);
        if (key == keys::kPlayerWins) s.wins = value;
        if (key == keys::kPlayerMoney) s.money = value;
        if (key == keys::kTorunamentLevel) s.level = value;
        if (key == keys::kTorunamentMatchResult) s.result = value;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

class MatchEndCrash : public MatchFixture {};

TEST_F(MatchEndCrash, AKilledMatchEndKeepsTheWholeWinOrNoneOfIt) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    SqlitePreferences::open({.path = path, .log = {}})->setInt(keys::kIsTournament, 1);

    // The match screen is built once, on an in-memory store; each child then points it at the file.
    PausingPrefs pausing;
    pausing.target = prefs.get();
    store({{keys::kGameTime, 1}, {keys::kIsTournament, 1}});
    engine = std::make_unique<Engine>(
        EngineDef{.backend = backend.get(), .preferences = &pausing, .seed = 1, .echoLog = false});
    startRun();
    registerGame(*engine, assets);
    GlobalGameManager& gm = startMatch();
    frames(1);
    run.match.playerGoals = 3;
    run.match.gameIsFinished = true;
    // As the tournament's Start leaves it; each child ends the round on its own copy.
    run.tournament.roundOpen = true;
    // A child is a copy of this thread alone: had the art library's worker held the library's lock as the
    // child was forked, the lock would stay held there for good, and the end of the match, which tells the
    // library to look ahead, would wait on it. Idle, the worker waits without it.
    assets.finishPreparing();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> laterUs(0, 3000);
    long long expectedWins = 0;
    int killedBetween = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ack[2], go[2];
        ASSERT_EQ(::pipe(ack), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            ::close(go[1]);
            auto file = SqlitePreferences::open({.path = path, .log = [](const std::string&) {}});
            pausing.target = file.get();
            pausing.writes = 0;
            pausing.ackFd = ack[1];
            pausing.goFd = go[0];
            gm.manageGameFinishState();
            const char done = 'd';
            _exit(::write(ack[1], &done, 1) == 1 ? 0 : 4);
        }
        ::close(ack[1]);
        ::close(go[0]);
        char got = 0;
        ASSERT_EQ(::read(ack[0], &got, 1), 1);
        ASSERT_EQ(got, 'w');
        // Most rounds die between the writes; the rest are let go and die a little later, or finish.
        const bool between = round % 4 != 3;
        if (!between) {
            ASSERT_EQ(::write(go[1], "g", 1), 1);
            ::usleep(static_cast<useconds_t>(laterUs(rng)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool finished = ::read(ack[0], &got, 1) == 1 && got == 'd';
        ::close(ack[0]);
        ::close(go[1]);
        killedBetween += between ? 1 : 0;

        const Stored s = readStored(path);
        ASSERT_TRUE(s.wins == expectedWins || (!between && s.wins == expectedWins + 1))
            << "wins " << s.wins << ", expected " << expectedWins;
        ASSERT_FALSE(finished && s.wins == expectedWins) << "a finished match end lost its win";
        expectedWins = s.wins;
        ASSERT_EQ(s.money, 100 * s.wins) << "coins and wins disagree";
        ASSERT_EQ(s.level, s.wins) << "the tournament level and the wins disagree";
        ASSERT_EQ(s.result, s.wins > 0 ? 1 : 0);
    }
    EXPECT_GE(killedBetween, 150);
    EXPECT_GT(expectedWins, 0) << "no match end ever got through, so nothing was compared";
}

} // namespace
} // namespace kd::test
