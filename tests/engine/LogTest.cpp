// The engine log over a long session: every line reaches the file, while what stays in memory for tests to
// read back is only the recent end, so hours of play do not pile up lines.

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kd {
namespace {

// A line as long as the chattiest ones of a match ("Opponent-Player-3 shot the ball with a power of …").
std::string shotLine(long i) { return "Opponent-Player-3 shot the ball with a power of 12." + std::to_string(i); }

TEST(Log, ALongSessionKeepsOnlyItsRecentLinesInMemoryAndEveryLineInTheFile) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "kickdisc-long-session.log";
    constexpr long kLines = 50000; // about five hundred matches' worth
    {
        Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.openFile(path.string()));
        for (long i = 0; i < kLines; ++i) log.write(shotLine(i));

        const auto& kept = log.lines();
        ASSERT_FALSE(kept.empty());
        ASSERT_LT(kept.size(), static_cast<std::size_t>(kLines));
        EXPECT_EQ(kept.back(), shotLine(kLines - 1));
        EXPECT_EQ(kept.front(), shotLine(kLines - static_cast<long>(kept.size()))) << "the newest lines, in order";
        std::size_t bytes = 0;
        for (const std::string& line : kept) bytes += sizeof(std::string) + line.capacity() + 1;
        EXPECT_LE(bytes, 512u * 1024u) << kept.size() << " lines held in memory";
        EXPECT_TRUE(log.contains(shotLine(kLines - 1)));
        EXPECT_FALSE(log.contains(shotLine(0))) << "long gone from memory";
    }

    std::ifstream file(path);
    long count = 0;
    std::string line, first;
    while (std::getline(file, line))
        if (count++ == 0) first = line;
    EXPECT_EQ(count, kLines);
    EXPECT_EQ(first, shotLine(0));
    std::filesystem::remove(path);
}

} // namespace
} // namespace kd
