// A store whose file stops taking writes while the game runs (the disk fills up, the device starts failing):
// no gain of the player's is dropped, the store says that progress is not saved, and the file keeps what it
// had committed.

#include "platform/SqlitePreferences.h"

#include "support/FaultVfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kd {
namespace {

using test::Fault;
using test::TempDir;

struct FailingWrite {
    const char* name;
    // The first write after the disk starts failing, as the game makes it.
    void (*write)(Preferences& prefs);
    // PlayerMoney and the key "bought" after it (-1 for an absent key), and whether "pending" is still there.
    int money;
    int bought;
    bool pending;
};

const FailingWrite kWrites[] = {
    {"AWin", [](Preferences& p) { addToCounter(p, "PlayerMoney", 100); }, 600, -1, true},
    {"APurchase",
     [](Preferences& p) {
         p.commitAsOne([&] {
             p.setInt("PlayerMoney", p.getInt("PlayerMoney") - 200);
             p.setInt("bought", 1);
             p.commitAsOne([&] { p.deleteKey("pending"); });
         });
     },
     300, 1, false},
    {"ADeletion", [](Preferences& p) { p.deleteKey("pending"); }, 500, -1, false},
};

const Fault kFaults[] = {Fault::DiskFull, Fault::WriteError};

TEST(StoreFailingMidRun, KeepsEveryGainInMemoryAndSaysSoOnce) {
    for (const Fault fault : kFaults)
        for (const FailingWrite& w : kWrites) {
            SCOPED_TRACE(std::string(w.name) + (fault == Fault::DiskFull ? " on a full disk" : " on a failing disk"));
            TempDir dir;
            const std::string path = dir.file("prefs.sqlite3");
            test::LaterFault disk;
            std::vector<std::string> lines;
            auto prefs = SqlitePreferences::open(
                {.path = path, .log = [&](const std::string& l) { lines.push_back(l); }, .vfs = disk.vfs()});
            prefs->setInt("PlayerMoney", 500);
            prefs->setInt("pending", 1);
            ASSERT_TRUE(prefs->savesProgress());

            disk.fail(fault);
            w.write(*prefs);
            EXPECT_EQ(prefs->getInt("PlayerMoney"), w.money);
            EXPECT_EQ(prefs->getInt("bought", -1), w.bought);
            EXPECT_EQ(prefs->hasKey("pending"), w.pending);
            EXPECT_FALSE(prefs->savesProgress());
            EXPECT_FALSE(prefs->persistent());
            EXPECT_FALSE(prefs->openProblem().empty());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("prefs: store at " + path + " stopped taking writes (", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("changes will not be kept"), std::string::npos) << lines[0];

            // The rest of the run goes on in memory, without another word.
            addToCounter(*prefs, "PlayerMoney", 5);
            prefs->commitAsOne([&] { prefs->setInt("later", 2); });
            EXPECT_EQ(prefs->getInt("PlayerMoney"), w.money + 5);
            EXPECT_EQ(prefs->getInt("later"), 2);
            EXPECT_EQ(lines.size(), 1u) << lines.back();
            prefs.reset();

            // The file holds what it had committed before the disk failed, all of it and nothing half-written.
            const auto again = SqlitePreferences::open({.path = path, .log = [](const std::string&) {}});
            EXPECT_TRUE(again->persistent());
            EXPECT_EQ(again->getInt("PlayerMoney"), 500);
            EXPECT_EQ(again->getInt("pending"), 1);
            EXPECT_FALSE(again->hasKey("bought"));
            EXPECT_FALSE(again->hasKey("later"));
        }
}

} // namespace
} // namespace kd
