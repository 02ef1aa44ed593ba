// What the player gets when the data directory is taken, full, read-only, or locked by another program: the
// game starts, plays on the saved progress, says once why it cannot save, never claims it saved, and ends with
// its own exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/store/Store.h"
#include "tests/saving/Processes.h"
#include "tests/store/TempDir.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace saving_test {

namespace {

std::string g_isolation = "not tried";  // empty once this process has namespaces of its own

class Isolation : public ::testing::Environment {
public:
    void SetUp() override { g_isolation = EnterNamespaces(); }
};
[[maybe_unused]] auto* const kIsolation = ::testing::AddGlobalTestEnvironment(new Isolation);

bool NoSkips() {
    const char* v = std::getenv("CADENCE_NO_SKIPS");
    return v && *v && std::string(v) != "0";
}

// Where the machine gives no user namespaces no filesystem of the test's own can be mounted: the test is left
// out, or fails where every check must run (CADENCE_NO_SKIPS, as in CI).
#define REQUIRE_ISOLATION()                                                                              \
    do {                                                                                                   \
        if (!g_isolation.empty()) {                                                                        \
            if (NoSkips()) FAIL() << "no user namespaces here (" << g_isolation << "); CADENCE_NO_SKIPS is set"; \
            GTEST_SKIP() << "no user namespaces here (" << g_isolation << ")";                             \
        }                                                                                                  \
    } while (false)

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class SavingTest : public ::testing::Test {
public:
    store_test::TempDir tmp;
    fs::path disk = tmp.path() / "disk";  // where a test mounts a filesystem of its own
    fs::path data = disk / "data";

protected:
    void SetUp() override { fs::create_directories(disk); }
    void TearDown() override {
        Unmount(data / "prefs.sqlite3");
        Unmount(data);
        Unmount(disk);
    }

    fs::path Script(const std::string& text) {
        const fs::path p = tmp.path() / "play.sim";
        std::ofstream(p) << text;
        return p;
    }
    void Seed(int32_t coins) {
        eng::Store store(eng::OpenSqliteBackend(data, {}));
        store.SetInt("TotalCoins", coins);
    }
    std::map<std::string, int32_t> Saved(std::vector<std::string>* reports = nullptr) {
        std::map<std::string, int32_t> out;
        for (const auto& [k, v] : eng::ReadSavedKeys(data, [&](const std::string& l) {
                 if (reports) reports->push_back(l);
             }))
            out[k] = v.i;
        return out;
    }
    std::vector<std::string> SideFiles() {
        std::vector<std::string> found;
        for (const char* side : {"-shm", "-wal", "-journal"})
            if (fs::exists(data / (std::string("prefs.sqlite3") + side))) found.push_back(side);
        return found;
    }
    Finished Sim(const std::string& script, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"sim", "--data-dir", data.string(), "--script", Script(script).string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunCadence(args);
    }
};

// Reads the balance, earns, changes a second key: two changed keys by the end.
constexpr const char* kPlay =
    "frames 1\nprint store TotalCoins\nstore set TotalCoins int 60\nframes 3\nprint store TotalCoins\n"
    "store set round int 2\nframes 3\n";

TEST_F(SavingTest, ASecondGameOnTheDataDirectoryStopsOrPlaysWithoutSaving) {
    Seed(50);
    {
        eng::Store owner(eng::OpenSqliteBackend(data, {}));  // a running game
        const Finished second = Sim("store set TotalCoins int 999\nframes 1\n");
        EXPECT_EQ(second.status, 3);
        EXPECT_THAT(second.err, HasSubstr(data.string() + " is in use by another running game (process " +
                                          std::to_string(::getpid()) + ")"));
        EXPECT_THAT(second.err, HasSubstr("--no-save"));

        const Finished unsaved = Sim("frames 1\nprint store TotalCoins\nstore set TotalCoins int 999\nframes 1\n",
                                     {"--no-save"});
        EXPECT_EQ(unsaved.status, 0) << unsaved.err;
        EXPECT_EQ(unsaved.out, "50\n");
        EXPECT_THAT(unsaved.err, HasSubstr("1 changed key is left unsaved"));
    }
    EXPECT_EQ(Saved()["TotalCoins"], 50);
}

// Disks that refuse writes, made as they happen: a full one, a read-only file, a read-only directory.
struct BadDisk {
    const char* name;
    bool seeded;  // a save is there to read
    std::function<std::string(SavingTest&)> arrange;
    const char* why;  // in the message
    std::function<void(SavingTest&)> mend;
};
void PrintTo(const BadDisk& c, std::ostream* os) { *os << c.name; }

const BadDisk kBadDisks[] = {
    {"FullDisk", true, [](SavingTest& t) { FillDisk(t.disk); return std::string(); }, "No space left on device",
     [](SavingTest& t) { fs::remove(t.disk / "filler"), fs::remove(t.disk / "filler-tail"); }},
    {"FreshInstallOnAFullDisk", false, [](SavingTest& t) { FillDisk(t.disk); return std::string(); }, "disk is full",
     [](SavingTest& t) { fs::remove(t.disk / "filler"), fs::remove(t.disk / "filler-tail"); }},
    {"ReadOnlyFile", true, [](SavingTest& t) { return MountReadOnly(t.data / "prefs.sqlite3"); }, "readonly database",
     [](SavingTest& t) { Unmount(t.data / "prefs.sqlite3"); }},
    {"ReadOnlyDirectory", true, [](SavingTest& t) { return MountReadOnly(t.data); }, "readonly database",
     [](SavingTest& t) { Unmount(t.data); }},
};

class OnABadDisk : public SavingTest, public ::testing::WithParamInterface<BadDisk> {};

TEST_P(OnABadDisk, TheGameStartsReadsPlaysSaysWhyOnceAndEndsWithLostKeys) {
    REQUIRE_ISOLATION();
    ASSERT_EQ(MountTinyDisk(disk, 256 * 1024), "");
    if (GetParam().seeded) Seed(50);
    ASSERT_EQ(GetParam().arrange(*this), "");

    const Finished run = Sim(kPlay);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_EQ(run.out, GetParam().seeded ? "50\n60\n" : "0\n60\n");
    EXPECT_THAT(run.err, HasSubstr(GetParam().why));
    EXPECT_EQ(CountOf(run.err, "keeps trying to save"), 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("2 changed keys could not be saved and are lost"));
    EXPECT_THAT(run.err, Not(HasSubstr("saving works again")));
    EXPECT_THAT(run.err, Not(HasSubstr("saved keys: saved keys:")));
    EXPECT_THAT(SideFiles(), ::testing::IsEmpty());

    GetParam().mend(*this);
    std::vector<std::string> reports;
    const auto saved = Saved(&reports);
    EXPECT_THAT(reports, ::testing::IsEmpty());
    if (GetParam().seeded) {
        EXPECT_EQ(saved.at("TotalCoins"), 50);
    }
    EXPECT_EQ(saved.count("round"), 0u);  // nothing it could not write is in the file

    const Finished again = Sim(kPlay);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Saved()["TotalCoins"], 60);
}

INSTANTIATE_TEST_SUITE_P(Saving, OnABadDisk, ::testing::ValuesIn(kBadDisks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavingTest, ADiskThatMendsWhileTheGameRunsGetsEveryChange) {
    REQUIRE_ISOLATION();
    ASSERT_EQ(MountTinyDisk(disk, 256 * 1024), "");
    Seed(50);
    FillDisk(disk);
    std::vector<std::string> reports;
    const auto report = [&](const std::string& l) { reports.push_back(l); };
    {
        eng::Store store(eng::OpenSqliteBackend(data, report), report);
        EXPECT_EQ(store.GetInt("TotalCoins"), 50);
        store.SetInt("TotalCoins", 75);
        for (int frame = 0; frame < 100; ++frame) store.Commit();
        EXPECT_EQ(store.PendingCount(), 1u);
        fs::remove(disk / "filler");
        fs::remove(disk / "filler-tail");
        for (int frame = 0; frame <= eng::Store::kMaxBackoff && store.PendingCount() > 0; ++frame) store.Commit();
        EXPECT_EQ(store.PendingCount(), 0u);
    }
    ASSERT_EQ(reports.size(), 2u) << ::testing::PrintToString(reports);
    EXPECT_THAT(reports[0], HasSubstr("No space left on device"));
    EXPECT_THAT(reports[1], HasSubstr("saving works again"));
    EXPECT_EQ(Saved()["TotalCoins"], 75);
}

// Another program holding SQLite's write lock on the file.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    ~LockHolder() { sqlite3_close(db_); }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SavingTest, ALockHeldByAnotherProgramNeverHoldsUpAFrame) {
    Seed(50);
    LockHolder other(data / "prefs.sqlite3");
    Cadence game({"sim", "--data-dir", data.string(), "--script",
                  Script("frames 1\nprint store TotalCoins\nstore set TotalCoins int 60\nframes 1\n"
                         "print store TotalCoins\nframes 90\nprint store TotalCoins\n")
                      .string()});
    std::string line;
    ASSERT_TRUE(game.ReadLine(line));
    EXPECT_EQ(line, "50");
    ASSERT_TRUE(game.ReadLine(line));
    EXPECT_EQ(line, "60");
    // Every one of these frames has a commit waiting for the lock; none of them waits for it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.ReadLine(line));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2)) << "90 frames under another program's lock";
    other.Release();  // the game's last commit gets it now
    EXPECT_EQ(game.Wait(), 0) << game.err();
    EXPECT_EQ(CountOf(game.err(), "is locked by another program"), 1) << game.err();
    EXPECT_EQ(Saved()["TotalCoins"], 60);
}

TEST_F(SavingTest, AUserWithNoHomeCanStillNameADataDirectory) {
    REQUIRE_ISOLATION();
    // uid 4242 has no entry in the password database, HOME and XDG_DATA_HOME are unset.
    const std::vector<std::string> noHome = {"unshare", "--user", "--map-user=4242", "--map-group=4242",
                                             "env",     "-u",     "HOME",            "-u",
                                             "XDG_DATA_HOME"};
    const Finished run = RunCadence(
        {"sim", "--data-dir", data.string(), "--script", Script("store set TotalCoins int 5\nframes 1\n").string()}, "",
        noHome);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Saved()["TotalCoins"], 5);
}

}  // namespace

}  // namespace saving_test
