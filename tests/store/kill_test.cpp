// A player can kill the game at any moment. A child process writes and commits in a loop and tells the
// parent, through a pipe, each commit that returned; it is killed mid-stream and the file must still open
// with every reported commit in it, each one whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

using eng::OpenSqliteBackend;
using eng::Store;
using ::testing::IsEmpty;

namespace {

std::string StepKey(int32_t step) {
    return "step" + std::to_string(step);
}

// Each commit holds a new key, the counter and a float tied to it, so a half-applied commit shows.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, eng::Durability durability, int reportFd) {
    try {
        Store store(OpenSqliteBackend(dir, {}, durability));
        for (int32_t step = store.GetInt("counter") + 1;; ++step) {
            store.SetInt(StepKey(step), step * 7);
            store.SetInt("counter", step);
            store.SetFloat("half", static_cast<float>(step) * 0.5f);
            store.Commit();
            if (write(reportFd, &step, sizeof step) != sizeof step) break;
        }
    } catch (...) {
    }
    _exit(1);
}

// Starts a writer, waits for `commits` reports, kills it and returns the last commit it reported.
int32_t KillWriterAfter(const std::filesystem::path& dir, eng::Durability durability, int commits) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(dir, durability, fds[1]);
    }
    close(fds[1]);
    int32_t last = 0, step = 0;
    int seen = 0;
    while (seen < commits && read(fds[0], &step, sizeof step) == sizeof step) last = step, ++seen;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports already in the pipe were commits that returned before the kill.
    while (read(fds[0], &step, sizeof step) == sizeof step) last = step;
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own after " << seen << " commits";
    return last;
}

// A throw-away folder's store does not wait on the disk, yet a kill must cost it no more than a kept one.
class StoreKill : public ::testing::TestWithParam<eng::Durability> {};

TEST_P(StoreKill, AKilledWriterLosesNoReportedCommitAndLeavesTheFileReadable) {
    store_test::TempDir dir;
    // Several kills on the same file: each run starts from what the last one left.
    int32_t previous = 0;
    for (int commits : {1, 23, 150, 7, 400}) {
        SCOPED_TRACE("killed after " + std::to_string(commits) + " more commits");
        const int32_t reported = KillWriterAfter(dir.path(), GetParam(), commits);
        ASSERT_GT(reported, previous);

        std::vector<std::string> reports;
        Store store(OpenSqliteBackend(dir.path(), [&](const std::string& l) { reports.push_back(l); }));
        EXPECT_THAT(reports, IsEmpty());
        // The commit in flight at the kill may or may not have landed, but only whole.
        const int32_t counter = store.GetInt("counter");
        ASSERT_GE(counter, reported);
        ASSERT_LE(counter, reported + 1);
        EXPECT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);
        EXPECT_FALSE(store.HasKey(StepKey(counter + 1)));
        for (int32_t step = 1; step <= counter; ++step)
            ASSERT_EQ(store.GetInt(StepKey(step)), step * 7) << step;
        previous = counter;
    }
}

INSTANTIATE_TEST_SUITE_P(Durabilities, StoreKill,
                         ::testing::Values(eng::Durability::ThroughPowerCut, eng::Durability::ThroughKill),
                         [](const auto& info) {
                             return info.param == eng::Durability::ThroughKill ? "ThroughKill" : "ThroughPowerCut";
                         });

}  // namespace
