// The engine log keeps its lines in blocks of its own: every line reads back as written and in order, through
// the drop of the oldest half at the capacity, a clear, lines longer than a block, and a line logged from the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace {

std::vector<std::string> Copied(const eng::LogLines& lines) { return {lines.begin(), lines.end()}; }

TEST(Log, KeepsEveryLineInOrderThroughDropsAndClears) {
    eng::Log log;
    std::vector<std::string> sunk;
    log.AddSink([&](std::string_view line) { sunk.emplace_back(line); });
    log.SetCapacity(6);
    std::vector<std::string> written, expected;
    const std::string longLine(200000, 'x');  // longer than a block
    for (int i = 0; i < 20; ++i) {
        const std::string line = i == 7 ? longLine : "line " + std::to_string(i) + std::string(i * 5, '.');
        log.Write(line);
        written.push_back(line);
        // As the old record did: at the capacity, the oldest half goes before the new line is kept.
        if (expected.size() >= 6) expected.erase(expected.begin(), expected.begin() + expected.size() / 2);
        expected.push_back(line);
        ASSERT_EQ(Copied(log.lines()), expected) << i;
    }
    EXPECT_EQ(sunk, written);

    // A line that is a view of one the log holds, written as the drop makes room.
    while (log.lines().size() < 6) log.Write("filler");
    log.Write(log.lines().back());
    EXPECT_EQ(log.lines().back(), log.lines()[log.lines().size() - 2]);

    log.Clear();
    EXPECT_TRUE(log.lines().empty());
    log.Write("after");
    log.Write("");
    EXPECT_TRUE(log.lines() == (std::vector<std::string>{"after", ""}));
}

}  // namespace
