/*
 * Drives the SQLite-backed store on real files in a per-test directory and checks what survives
 * closing and reopening. The fixture opens the store there and gathers the lines it reports, while
 * a separate raw connection builds foreign files or holds locks. Several tests never call Commit
 * before the store goes away, so they rely on its destruction saving pending values. A directory
 * has one owner at a time, so a test destroys its store before it opens the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

using eng::OpenSqliteBackend;
using eng::Store;
using eng::StoreError;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

// A plain connection of its own, to shape files and hold locks as another program would.
class RawDb {
public:
    // sqlite3_open creates a missing database, so this serves both to make a foreign file and to
    // join an existing one.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    void Exec(const std::string& sql) { Run(sql, nullptr, nullptr); }
    // The first column of the last row, as an int.
    void Query(const std::string& sql, int& out) {
        // The callback overwrites the result for each row, which is why the last one wins. A NULL
        // becomes 0, and a query without rows leaves the caller's value as it was.
        Run(
            sql,
            [](void* dest, int, char** values, char**) {
                *static_cast<int*>(dest) = values[0] ? std::atoi(values[0]) : 0;
                // Zero tells sqlite3_exec to go on; any other value would abort the query.
                return 0;
            },
            &out);
    }

private:
    void Run(const std::string& sql, int (*row)(void*, int, char**, char**), void* arg) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), row, arg, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            // SQLite allocated this text, so it is copied into msg first and released before the
            // throw.
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }

    sqlite3* db_ = nullptr;
};

class SqliteStore : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in declaration
    // order.
    fs::path file = dir.path() / "prefs.sqlite3";
    std::vector<std::string> reports;

    std::unique_ptr<Store> Open() {
        // Backend and store share one callback, so what either reports lands in the same list in
        // order. It captures the fixture, which must outlive the store.
        auto report = [this](const std::string& line) { reports.push_back(line); };
        return std::make_unique<Store>(OpenSqliteBackend(dir.path(), report), report);
    }
};

struct Saved {
    std::string key;
    // Chooses which of the two values below counts; the other is a filler 0 that is not written.
    bool isFloat;
    int32_t i;
    float f;
};

// Extremes, and keys that would break SQL built by splicing text.
const Saved kRoundTrip[] = {
    {"TotalCoins", false, 1250, 0},
    {"max", false, std::numeric_limits<int32_t>::max(), 0},
    {"min", false, std::numeric_limits<int32_t>::min(), 0},
    {"Cycle 2", false, 1, 0},
    {"it's", false, 7, 0},
    {"x'); DROP TABLE prefs; --", false, 9, 0},
    {"", false, 3, 0},
    {"Gänge ✓", false, 4, 0},
    {std::string("nul\0inside", 10), false, 5, 0},
    {"tenth", true, 0, 0.1f},
    {"negzero", true, 0, -0.f},
    {"inf", true, 0, std::numeric_limits<float>::infinity()},
    {"-inf", true, 0, -std::numeric_limits<float>::infinity()},
    {"tiny", true, 0, std::numeric_limits<float>::denorm_min()},
    {"big", true, 0, std::numeric_limits<float>::max()},
    {"whole", true, 0, 3.f},
};

TEST_F(SqliteStore, EveryValueSurvivesAReopenExactly) {
    {
        auto store = Open();
        for (const auto& s : kRoundTrip) s.isFloat ? store->SetFloat(s.key, s.f) : store->SetInt(s.key, s.i);
        // NaN is kept out of the table because it is only required to come back as some NaN, not
        // with the same bits.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->Commit();
    }
    auto store = Open();
    EXPECT_THAT(reports, IsEmpty());
    for (const auto& s : kRoundTrip) {
        SCOPED_TRACE(s.key);
        ASSERT_TRUE(store->HasKey(s.key));
        if (s.isFloat) {
            // Comparing bits tells -0 from 0, which == would call equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(s.key)), std::bit_cast<uint32_t>(s.f));
            // A float read as an int gives the default instead of a conversion: "whole" holds 3.0,
            // yet GetInt returns 0.
            EXPECT_EQ(store->GetInt(s.key), 0);
        } else {
            EXPECT_EQ(store->GetInt(s.key), s.i);
        }
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    // The 16 table entries and "nan" make 17, so a key that was dropped or merged with another
    // would show here.
    EXPECT_EQ(store->Entries().size(), std::size(kRoundTrip) + 1);
}

TEST_F(SqliteStore, LaterCommitsOverwriteAndChangeTheType) {
    {
        auto store = Open();
        store->SetInt("round", 1);
        store->SetFloat("reward", 0.5f);
        store->Commit();
        store->SetInt("round", 2);
        store->SetInt("reward", 6);
        store->Commit();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("round"), 2);
    EXPECT_EQ(store->GetInt("reward"), 6);
    // The second commit has to replace the stored type along with the value; had the float row
    // survived, this would give 0.5.
    EXPECT_EQ(store->GetFloat("reward"), 0.f);
}

// A key held by a component across a reload of the saved keys finds its value in the file again.
TEST_F(SqliteStore, AValueWrittenThroughAKeySurvivesAReopen) {
    const Store::Key coins("PeerCoin1");
    {
        auto store = Open();
        // The missing key first reads as 0, so the three passes store 1, 2 and 3.
        for (int i = 0; i < 3; ++i) store->SetInt(coins, store->GetInt(coins) + 1);
        store->Commit();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt(coins), 3);
    EXPECT_EQ(store->GetInt("PeerCoin1"), 3);
}

TEST_F(SqliteStore, CreatesTheDataDirectory) {
    const fs::path nested = dir.path() / "a" / "b" / "cadence";
    // The returned backend is a temporary that is gone after this statement, so opening alone must
    // create the folders and the file, with no key written.
    OpenSqliteBackend(nested, {});
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
}

TEST_F(SqliteStore, AnUnusableDirectoryThrowsNamingIt) {
    const fs::path notADir = dir.path() / "plain-file";
    WriteBytes(notADir, "x");
    // One path is a plain file and the other lies beneath it, so neither can be made into a
    // directory.
    for (const fs::path& bad : {notADir, notADir / "below"}) {
        SCOPED_TRACE(bad.string());
        try {
            OpenSqliteBackend(bad, {});
            FAIL() << "opened";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(bad.string()));
        }
    }
}

// Files that are not ours, each made as it would arise: a damaged disk, another program, a cut-short copy.
struct BrokenCase {
    const char* name;
    // Must close its connections before returning, because the test reads the file's bytes
    // straight afterwards.
    std::function<void(const fs::path& file)> make;
    // Text the report must contain, so a file rejected on other grounds fails the test.
    const char* reason;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

// The keys are saved when the store is destroyed on return. There are 400 of them so the file
// spans several pages, and half of it keeps a valid header but lacks pages it refers to.
void MakeOurFileWithPages(const fs::path& dataDir) {
    Store store(OpenSqliteBackend(dataDir, {}));
    for (int i = 0; i < 400; ++i) store.SetInt("key-with-a-long-name-" + std::to_string(i), i);
}

const BrokenCase kBroken[] = {
    {"Text", [](const fs::path& f) { WriteBytes(f, "TotalCoins=100\nround=2\n"); }, "cannot be read"},
    {"SqliteHeaderThenJunk",
     [](const fs::path& f) {
         // The explicit length 16 keeps the NUL that ends SQLite's signature; a plain literal
         // would stop before it. The signature is then right and the content after it is not.
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4096, '\x5a'));
     },
     "cannot be read"},
    {"ForeignDatabase",
     [](const fs::path& f) {
         RawDb db(f);
         db.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3)");
     },
     "another program"},
    {"ForeignApplicationId",
     [](const fs::path& f) {
         RawDb db(f);
         // 1234 is 0x4d2, the form expected in the report. The table has the right name, so a
         // matching name must not be enough to claim the file.
         db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value); PRAGMA application_id = 1234");
     },
     "application id 0x4d2"},
    {"OurIdButNoTable",
     [](const fs::path& f) {
         RawDb db(f);
         db.Exec("CREATE TABLE other (a); PRAGMA application_id = 1130456174");
     },
     "no saved-key table"},
    {"TextValueColumn",
     [](const fs::path& f) {
         RawDb db(f);
         // TEXT affinity turns the inserted 90 into the string '90', so this column cannot keep
         // numbers as numbers.
         db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES ('TotalCoins', 'int', 90); PRAGMA application_id = 1130456174");
     },
     "another shape"},
    {"ExtraTrigger",
     [](const fs::path& f) {
         // The helper takes a directory because the store picks the file name itself, which is the
         // path in f.
         MakeOurFileWithPages(f.parent_path());
         RawDb db(f);
         // This trigger would empty the table after each insert, so a file with the right table
         // could still lose every key.
         db.Exec("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     },
     "trigger \"wipe\""},
    {"EmptyInANewerFormat",
     [](const fs::path& f) {
         { RawDb(f).Exec("VACUUM"); }  // a valid header and no table
         std::string bytes = ReadBytes(f);
         // Only byte 18 changes; byte 19 holds the read version, and leaving it alone is what
         // keeps the file readable.
         bytes[18] = 9;  // a write version SQLite reads but will not write
         WriteBytes(f, bytes);
     },
     "can read but not write"},
    {"CutShort",
     [](const fs::path& f) {
         MakeOurFileWithPages(f.parent_path());
         const std::string whole = ReadBytes(f);
         WriteBytes(f, whole.substr(0, whole.size() / 2));
     },
     "cannot be read"},
};

class BrokenFile : public SqliteStore, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, IsMovedAsideReportedAndReplacedByAFreshFile) {
    GetParam().make(file);
    // Only the main file counts: SQLite's side files vanish when the last connection closes.
    const std::string original = ReadBytes(file);
    const fs::path aside = dir.path() / "prefs.sqlite3.broken-1";

    // The temporary store is destroyed at the end of the statement, which saves the key and frees
    // the directory for the next Open.
    Open()->SetInt("TotalCoins", 40);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr(file.string()));
    EXPECT_THAT(reports[0], HasSubstr(aside.string()));
    EXPECT_THAT(reports[0], HasSubstr(GetParam().reason));
    // The old file has to be moved byte for byte, neither repaired nor rewritten.
    EXPECT_EQ(ReadBytes(aside), original);

    // Clearing the list makes the next check speak for the replacement alone: it must open without
    // any report.
    reports.clear();
    auto reopened = Open();
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 40);
}

INSTANTIATE_TEST_SUITE_P(Store, BrokenFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, EachBrokenFileGetsItsOwnNumber) {
    WriteBytes(file, "first");
    Open();
    // Overwrites the fresh database left by the Open above, so the next one meets a broken file
    // while number 1 is already taken.
    WriteBytes(file, "second");
    Open();
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite3.broken-1"), "first");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite3.broken-2"), "second");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SqliteStore, AWalStillInUseGoesAsideWithItsFile) {
    // Another program holding its database open keeps its WAL beside it. Left there, that WAL would be
    // replayed into the fresh file; moved with the database, the other program's data stays whole.
    auto other = std::make_unique<RawDb>(file);
    // While this connection stays open, the row 42 may exist only in the WAL and not yet in the
    // main file.
    other->Exec("PRAGMA journal_mode = WAL; CREATE TABLE scores (points); INSERT INTO scores VALUES (42)");
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));

    Open()->SetInt("TotalCoins", 3);
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 3);
    // Two opens and a single report: the second found the fresh file in order.
    EXPECT_EQ(reports.size(), 1u);
    other.reset();

    RawDb aside(dir.path() / "prefs.sqlite3.broken-1");
    int points = 0;
    aside.Query("SELECT points FROM scores", points);
    EXPECT_EQ(points, 42);
}

TEST_F(SqliteStore, AnEmptyFileIsTakenAsFresh) {
    // SQLite accepts a zero-length file as an empty database, so there is no content to set aside.
    WriteBytes(file, "");
    Open()->SetInt("tilt", 1);
    EXPECT_EQ(Open()->GetInt("tilt"), 1);
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3.broken-1"));
}

TEST_F(SqliteStore, RowsThatAreNotIntOrFloatAreReportedAndLeftAlone) {
    Open()->SetInt("TotalCoins", 10);
    {
        RawDb db(file);
        // One row has text under the type 'int'; the other is 2 to the 40th, too large for
        // int32_t. SQLite accepts both, so the store has to check each row as it loads.
        db.Exec("INSERT INTO prefs VALUES ('word', 'int', 'hello'), ('huge', 'int', 1099511627776)");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCoins"), 10);
    EXPECT_FALSE(store->HasKey("word"));
    ASSERT_EQ(reports.size(), 2u);
    // The reports follow key order, not the order of insertion: "huge" comes before "word".
    EXPECT_THAT(reports, ElementsAre(HasSubstr("\"huge\""), HasSubstr("\"word\"")));
    EXPECT_THAT(reports[0], HasSubstr(file.string()));
    // The directory must be released before it can be opened again below.
    store.reset();
    reports.clear();
    Open();
    EXPECT_EQ(reports.size(), 2u);  // still in the file, still reported
}

TEST_F(SqliteStore, OneOwnerPerDataDirectory) {
    auto first = Open();
    try {
        // The rival here is the same process, so the lock must refuse that too; a POSIX record
        // lock alone would let it through. The process id in the message is therefore our own.
        OpenSqliteBackend(dir.path(), {});
        FAIL() << "a second owner opened the directory";
    } catch (const eng::DataDirInUse& e) {
        EXPECT_THAT(e.what(), HasSubstr(dir.path().string()));
        EXPECT_THAT(e.what(), HasSubstr("in use by another running game (process " + std::to_string(getpid()) + ")"));
    }
    first.reset();
    EXPECT_NO_THROW(Open());  // the lock goes with its owner
}

TEST_F(SqliteStore, AReaderBesideTheOwnerSeesWhatWasCommittedAndChangesNothing) {
    auto owner = Open();
    owner->SetInt("TotalCoins", 70);
    // A separate reader can see only committed rows, and the owner stays open to show that reading
    // needs no ownership.
    owner->Commit();
    const auto before = ReadBytes(file);
    auto rows = eng::ReadSavedKeys(dir.path(), [this](const std::string& l) { reports.push_back(l); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "TotalCoins");
    EXPECT_EQ(rows[0].second.i, 70);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_THAT(reports, IsEmpty());
    // A damaged file is reported and left where it is: the reader does not own it.
    owner.reset();
    WriteBytes(file, "junk");
    EXPECT_THAT(eng::ReadSavedKeys(dir.path(), [this](const std::string& l) { reports.push_back(l); }), IsEmpty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("leaves the file as it is"));
    EXPECT_EQ(ReadBytes(file), "junk");
}

TEST_F(SqliteStore, AFileInAFormatThatCannotBeWrittenGoesAsideWithItsKeysCarriedOver) {
    {
        auto store = Open();
        store->SetInt("TotalCoins", 1250);
        store->SetFloat("bonus", 0.5f);
    }
    // The header's write version says a newer format: SQLite reads such a file but refuses every write.
    std::string bytes = ReadBytes(file);
    // SQLite knows write versions 1 and 2, so 3 is already enough to make the file read-only.
    bytes[18] = 3;
    WriteBytes(file, bytes);

    auto store = Open();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("can read but not write"));
    EXPECT_THAT(reports[0], HasSubstr("with the 2 keys it held"));
    EXPECT_EQ(store->GetInt("TotalCoins"), 1250);
    // Changing a carried-over key shows that the replacement accepts writes, while "bonus", left
    // untouched, shows that the copied keys were really saved in it.
    store->SetInt("TotalCoins", 1300);
    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 1300);
    EXPECT_EQ(reopened->GetFloat("bonus"), 0.5f);
    // The file set aside still holds the old 1250, since the update went to the replacement only.
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite3.broken-1"), bytes);
}

TEST_F(SqliteStore, AFileLockedByAnotherProgramIsNeitherMovedNorOpened) {
    RawDb other(file);
    // The transaction stays open until other is destroyed, so the store cannot even read the file.
    // A lock says nothing about damage, hence an error for the caller and no move.
    other.Exec("CREATE TABLE t (a); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)");
    try {
        OpenSqliteBackend(dir.path(), [this](const std::string& l) { reports.push_back(l); });
        FAIL() << "opened a locked file";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3.broken-1"));
}

TEST_F(SqliteStore, ACommitBlockedByAnotherWriterIsKeptAndSavedLater) {
    auto store = Open();
    store->SetInt("TotalCoins", 5);
    {
        RawDb other(file);
        // IMMEDIATE takes the write lock at once, so the commit below meets a file it cannot
        // write.
        other.Exec("BEGIN IMMEDIATE");
        // A blocked commit reports and returns instead of throwing, and the value stays counted as
        // pending.
        store->Commit();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_THAT(reports[0], HasSubstr(file.string()));
        EXPECT_EQ(store->PendingCount(), 1u);
    }
    // Leaving the block closed the other connection, which rolled back its transaction and
    // released the lock, so this retry can save the same value without a new SetInt.
    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    store.reset();
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 5);
}

}  // namespace
