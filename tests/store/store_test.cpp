/*
 * Exercises the key-value store at two levels. The StoreMemory tests use a store with no backend
 * and check reads, defaults, types and ordering. The StoreCommit tests give it a recording backend
 * and check what each commit sends out, and what happens when a write fails. Test and backend
 * share one log: a test puts starting rows and failure switches in it, then reads back the
 * batches, even after the store is gone. Starting rows and an opening problem have to be set
 * before Open, while write failures can be switched on and off between commits.
 */
#include "platform/store/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using eng::Store;
using eng::StoreBackend;
using eng::StoreError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Value = StoreBackend::Value;
using Rows = std::vector<std::pair<std::string, Value>>;

namespace {

// The type tag says which of the two number fields counts; the other is filled with zero. Int(120)
// gives {Int, 120, 0.f}.
Value Int(int32_t v) {
    return {Value::Type::Int, v, 0.f};
}
Value Float(float v) {
    return {Value::Type::Float, 0, v};
}

// What a batch held, as "key=int:5" / "key=float:0.5", so expectations read like the batches.
std::vector<std::string> Describe(const Rows& rows) {
    // std::to_string prints floats with six decimals, so 1.5f becomes "float:1.500000" and
    // negative zero keeps its sign as "float:-0.000000". Expected strings must be spelled that
    // way, and values that differ only past the sixth decimal look equal here.
    std::vector<std::string> out;
    for (const auto& [key, v] : rows)
        out.push_back(
            key + "=" +
            (v.type == Value::Type::Int ? "int:" + std::to_string(v.i) : "float:" + std::to_string(v.f)));
    return out;
}

// Hands out fixed rows and records every batch; it can be told to fail like a full disk.
struct RecordingBackend final : StoreBackend {
    // Kept apart from the backend and held by shared_ptr, because the store owns the backend and
    // destroys it while the test still needs the record.
    struct Log {
        Rows initial;
        std::vector<std::vector<std::string>> batches;
        bool failWrites = false;
        int busyWrites = 0;  // this many more writes find the file locked
        // Counts every WriteBatch call, including those that throw, so it can exceed
        // batches.size().
        int attempts = 0;
        std::string problem;  // what WriteProblem says
    };
    // The parameter hides the member of the same name: the initializer moves the parameter into
    // the member, which is declared last in the struct.
    explicit RecordingBackend(std::shared_ptr<Log> log) : log(std::move(log)) {}
    Rows LoadAll() override { return log->initial; }
    std::string WriteProblem() const override { return log->problem; }
    void WriteBatch(const Rows& changed) override {
        ++log->attempts;
        // The lock is checked before failWrites and uses itself up: with busyWrites at 3, three
        // calls throw StoreBusy and the fourth goes on to the next check.
        if (log->busyWrites > 0) {
            --log->busyWrites;
            throw eng::StoreBusy("saved keys: /data/prefs.sqlite3 is locked by another program");
        }
        if (log->failWrites)
            throw StoreError("saved keys: could not write /data/prefs.sqlite3: disk is full");
        // Reached only when nothing threw, so batches holds successful writes alone. Rows are
        // turned into text at once, so nothing here refers to the caller's rows later.
        log->batches.push_back(Describe(changed));
    }
    std::shared_ptr<Log> log;
};

TEST(StoreMemory, FreshStoreReadsZeroForEveryKey) {
    Store store;
    EXPECT_EQ(store.GetInt("TotalCoins"), 0);
    EXPECT_EQ(store.GetFloat("TotalCoins"), 0.f);
    EXPECT_FALSE(store.HasKey("TotalCoins"));
    // A default is only handed back, not stored: Entries is still empty after these reads.
    EXPECT_EQ(store.GetInt("round", 7), 7);
    EXPECT_EQ(store.GetFloat("round", 2.5f), 2.5f);
    EXPECT_TRUE(store.Entries().empty());
}

TEST(StoreMemory, WritingZeroCreatesTheKey) {
    Store store;
    store.SetInt("TotalCoins", 0);
    EXPECT_TRUE(store.HasKey("TotalCoins"));
    EXPECT_FALSE(store.HasKey("totalcoins"));  // keys are case-sensitive
}

// Writing under another type replaces the old value instead of converting it. After SetFloat 2.5,
// GetInt gives the caller's default (0 or -1), not 2.
TEST(StoreMemory, KeyKeepsTheTypeLastWritten) {
    Store store;
    store.SetFloat("reward", 2.5f);
    EXPECT_EQ(store.GetFloat("reward"), 2.5f);
    EXPECT_EQ(store.GetInt("reward"), 0);
    EXPECT_EQ(store.GetInt("reward", -1), -1);

    store.SetInt("reward", 3);
    EXPECT_EQ(store.GetInt("reward"), 3);
    EXPECT_EQ(store.GetFloat("reward"), 0.f);
    EXPECT_TRUE(store.HasKey("reward"));
}

TEST(StoreMemory, LooksUpByTheViewNotByATerminatingZero) {
    Store store;
    const std::string composed = "isCycle1PurchasedXYZ";
    // The first 17 characters are exactly "isCycle1Purchased", but the memory behind the view runs
    // on into "XYZ" with no zero between. Code that took data() as a C string would create the
    // longer key instead.
    store.SetInt(std::string_view(composed).substr(0, 17), 1);
    EXPECT_EQ(store.GetInt("isCycle1Purchased"), 1);
    EXPECT_FALSE(store.HasKey(composed));
    EXPECT_FALSE(store.HasKey("isCycle1"));
}

TEST(StoreMemory, EntriesAreSortedByKey) {
    Store store;
    store.SetInt("round", 2);
    store.SetFloat("bonus", 1.5f);
    store.SetInt("GO1", 1);
    // The order is by character code, so uppercase comes first: "GO1" precedes "bonus", which
    // precedes "round".
    EXPECT_THAT(Describe(store.Entries()), ElementsAre("GO1=int:1", "bonus=float:1.500000", "round=int:2"));
}

class StoreCommit : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so log and reports start out empty
    // every time.
    std::shared_ptr<RecordingBackend::Log> log = std::make_shared<RecordingBackend::Log>();
    std::vector<std::string> reports;

    // The store takes ownership of the backend, while the log stays shared with the fixture. The
    // report callback captures this, so the store must not outlive the fixture; a store held in a
    // local of the test body goes first.
    std::unique_ptr<Store> Open(bool withReport = true) {
        auto backend = std::make_unique<RecordingBackend>(log);
        if (!withReport) return std::make_unique<Store>(std::move(backend));
        return std::make_unique<Store>(std::move(backend),
                                       [this](const std::string& line) { reports.push_back(line); });
    }
};

TEST_F(StoreCommit, LoadsWhatTheBackendHolds) {
    log->initial = {{"TotalCoins", Int(120)}, {"reward", Float(0.25f)}};
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCoins"), 120);
    EXPECT_EQ(store->GetFloat("reward"), 0.25f);
    // Loaded rows count as already saved, so a commit straight after opening writes nothing.
    store->Commit();
    EXPECT_THAT(log->batches, IsEmpty());
}

TEST_F(StoreCommit, WritesOnlyTheKeysThatChanged) {
    log->initial = {{"TotalCoins", Int(10)}, {"tilt", Int(1)}, {"round", Int(3)}, {"zero", Float(0.f)}};
    auto store = Open();
    store->SetInt("TotalCoins", 15);
    store->SetInt("TotalCoins", 20);  // twice before a commit: one row, the last value
    store->SetInt("tilt", 1);         // same value as saved
    store->SetFloat("zero", -0.f);    // equal to 0.0 but not the same bits
    store->SetInt("GO2", 0);          // new, even at zero
    store->Commit();
    store->Commit();  // nothing new
    store->SetInt("round", 4);
    store->Commit();
    // ElementsAre also checks order. Rows are expected in the order their keys were first changed,
    // not sorted: "GO2" comes last although it sorts before "TotalCoins". The unchanged "tilt" is
    // absent, and the commit with nothing new adds no empty batch.
    EXPECT_THAT(log->batches,
                ElementsAre(ElementsAre("TotalCoins=int:20", "zero=float:-0.000000", "GO2=int:0"),
                            ElementsAre("round=int:4")));
}

TEST_F(StoreCommit, ATypeChangeIsAChange) {
    log->initial = {{"reward", Int(2)}};
    auto store = Open();
    // 2 and 2.f are equal as numbers, so only the change of type can cause this row.
    store->SetFloat("reward", 2.f);
    store->Commit();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("reward=float:2.000000")));
}

TEST_F(StoreCommit, FailedWriteKeepsTheChangesAndReportsOnce) {
    auto store = Open();
    log->failWrites = true;
    store->SetInt("TotalCoins", 5);
    store->Commit();
    store->SetInt("round", 1);
    store->Commit();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("/data/prefs.sqlite3"));
    EXPECT_EQ(store->PendingCount(), 2u);
    EXPECT_EQ(store->GetInt("TotalCoins"), 5);  // memory stays the truth meanwhile

    log->failWrites = false;
    // Retries after a failure may be spaced out, so a single commit need not write at once; the
    // loop allows up to three. Both changes must then arrive together in one batch.
    for (int frame = 0; frame < 3 && store->PendingCount() > 0; ++frame) store->Commit();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("TotalCoins=int:5", "round=int:1")));
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(reports.size(), 2u);  // and says that saving recovered
}

TEST_F(StoreCommit, AFailingDiskIsTriedLessAndLessOftenButNeverGivenUp) {
    auto store = Open();
    log->failWrites = true;
    store->SetInt("TotalCoins", 5);
    for (int frame = 0; frame < 1000; ++frame) store->Commit();
    // Every frame at first, then at most once per kMaxBackoff frames.
    EXPECT_GE(log->attempts, 1000 / (Store::kMaxBackoff + 1));
    // The 10 leaves room for the closely spaced tries at the start. The divisions are
    // whole-number: were kMaxBackoff 100, the limits would be 9 and 20 attempts.
    EXPECT_LE(log->attempts, 10 + 1000 / Store::kMaxBackoff);
    log->failWrites = false;
    // Runs up to kMaxBackoff + 1 commits, enough to sit out the longest pause and still make the
    // attempt that follows it.
    for (int frame = 0; frame <= Store::kMaxBackoff && store->PendingCount() > 0; ++frame) store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
}

TEST_F(StoreCommit, ABackendThatCannotWriteFromTheStartIsReportedOnceWhenTheStoreOpens) {
    log->problem = "saved keys: cannot write /data/prefs.sqlite3: attempt to write a readonly database";
    auto store = Open();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("readonly database"));
    log->failWrites = true;
    store->SetInt("TotalCoins", 5);
    store->Commit();
    EXPECT_EQ(reports.size(), 1u);  // the failing commit adds nothing new
    // The report stays quiet, but lastFailure moves on from the opening problem to the newest
    // error.
    EXPECT_THAT(store->lastFailure(), HasSubstr("disk is full"));
}

TEST_F(StoreCommit, TheLastCommitWaitsForALockButNotForABrokenDisk) {
    auto store = Open();
    store->SetInt("TotalCoins", 5);
    store->SetInt("round", 2);
    log->busyWrites = 3;
    EXPECT_EQ(store->CommitBeforeExit(std::chrono::milliseconds(2000)), 0u);
    // Three locked attempts plus the one that succeeds, all within a single call.
    EXPECT_EQ(log->attempts, 4);
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("TotalCoins=int:5", "round=int:2")));

    log->failWrites = true;
    store->SetInt("TotalCoins", 6);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store->CommitBeforeExit(std::chrono::milliseconds(2000)), 1u);
    // A failure other than a lock must end the call early. One second is well under the two
    // allowed, so waiting out the full time would fail here. The returned 1 is the change still
    // unsaved.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_THAT(store->lastFailure(), HasSubstr("disk is full"));
}

TEST_F(StoreCommit, WithoutAReportAFailedWriteThrowsAndKeepsTheChanges) {
    auto store = Open(false);
    log->failWrites = true;
    store->SetInt("TotalCoins", 5);
    EXPECT_THROW(store->Commit(), StoreError);
    EXPECT_EQ(store->PendingCount(), 1u);
    log->failWrites = false;
    // With no report callback, the first commit after the failure is expected to write straight
    // away.
    store->Commit();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("TotalCoins=int:5")));
}

TEST_F(StoreCommit, WritesThroughAKeyAreSavedLikeAnyOther) {
    log->initial = {{"TotalCoins", Int(10)}};
    auto store = Open();
    const Store::Key coins("TotalCoins"), round("round");
    // Reads the loaded 10 and writes 11; the next line repeats 11, so the first batch has one row
    // for this key.
    store->SetInt(coins, store->GetInt(coins) + 1);
    store->SetInt(coins, 11);  // the same value again: no second row
    store->SetInt(round, 1);
    store->Commit();
    store->SetInt(coins, 12);
    store->Commit();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("TotalCoins=int:11", "round=int:1"), ElementsAre("TotalCoins=int:12")));
}

// The same Key used with a store opened again (the game reloading its saved keys) reads the new store, not the
// place it found in the old one.
TEST_F(StoreCommit, AKeyFollowsAStoreOpenedAgain) {
    const Store::Key coins("TotalCoins");
    log->initial = {{"TotalCoins", Int(1)}};
    auto first = Open();
    EXPECT_EQ(first->GetInt(coins), 1);
    first->SetInt(coins, 2);
    // Closing the first store commits the pending 2, which is the first batch expected below. The
    // reloaded row is then set to 40, so a value left over from the old store would show up as 2.
    first.reset();
    log->initial = {{"TotalCoins", Int(40)}};
    auto second = Open();
    EXPECT_EQ(second->GetInt(coins), 40);
    second->SetInt(coins, 41);
    EXPECT_EQ(second->GetInt("TotalCoins"), 41);
    second->Commit();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("TotalCoins=int:2"), ElementsAre("TotalCoins=int:41")));
}

TEST_F(StoreCommit, ClosingCommitsWhatIsPending) {
    auto store = Open();
    store->SetInt("missionComplete", 0);
    // Destroying the store does the commit. The new key is written even though its value is zero.
    store.reset();
    EXPECT_THAT(log->batches, ElementsAre(ElementsAre("missionComplete=int:0")));
}

// A Key is the name with its place remembered: whatever is written one way is read the other, absent keys read
// as the default until something creates them, and the type rules are the same.
TEST(StoreMemory, AKeyReadsAndWritesWhatItsNameDoes) {
    Store store;
    const Store::Key coins("TotalCoins"), reward("reward");
    EXPECT_FALSE(store.HasKey(coins));
    EXPECT_EQ(store.GetInt(coins, 7), 7);
    store.SetInt("TotalCoin", 1);  // another key made after the miss leaves it a miss
    EXPECT_FALSE(store.HasKey(coins));
    EXPECT_EQ(store.GetInt(coins, 7), 7);
    store.SetInt("TotalCoins", 5);  // created by name after the key missed it
    EXPECT_TRUE(store.HasKey(coins));
    EXPECT_EQ(store.GetInt(coins), 5);
    store.SetInt(coins, 6);
    EXPECT_EQ(store.GetInt("TotalCoins"), 6);
    store.SetFloat(reward, 0.5f);  // created through the key
    EXPECT_EQ(store.GetFloat("reward"), 0.5f);
    // The key now holds a float, so reading it as an int gives the default, just as it does by
    // name.
    EXPECT_EQ(store.GetInt(reward, -1), -1);
    store.SetInt("reward", 2);
    EXPECT_EQ(store.GetInt(reward), 2);
    EXPECT_EQ(store.GetFloat(reward), 0.f);
    EXPECT_THAT(Describe(store.Entries()), ElementsAre("TotalCoin=int:1", "TotalCoins=int:6", "reward=int:2"));
    const Store::Key later("later");  // missed, then made through another key of the same name
    EXPECT_FALSE(store.HasKey(later));
    store.SetInt(Store::Key("later"), 3);
    EXPECT_EQ(store.GetInt(later), 3);
}

TEST(StoreMemory, CommitWithoutBackendForgetsNothingInMemory) {
    Store store;
    store.SetInt("SelectLevel", 3);
    store.Commit();
    // With no backend to write to, a commit still clears the pending count, and the value stays
    // readable.
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(store.GetInt("SelectLevel"), 3);
}

}  // namespace
