#pragma once
// The saved-key store: a flat map from key to a 32-bit int or float that outlives the process. Reads and
// writes are served from memory; a durable backend keeps the map between runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

// A store that cannot be opened or written. The message names the file or directory.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another program holds the file's lock for now; the same write may well go through a moment later.
class StoreBusy : public StoreError {
public:
    using StoreError::StoreError;
};

// Another running game owns the data directory: two writers would undo each other's progress.
class DataDirInUse : public StoreError {
public:
    using StoreError::StoreError;
};

// The durable side; the memory map is the truth while the game runs.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    struct Value {
        enum class Type { Int, Float } type = Type::Int;
        int32_t i = 0;  // meaningful for Int
        float f = 0.f;  // meaningful for Float
    };
    // Every saved key, called once when the store opens.
    virtual std::vector<std::pair<std::string, Value>> LoadAll() = 0;
    // Writes the keys in one transaction: all of them are kept or none. Throws StoreError on failure
    // (StoreBusy when someone else holds the lock); it must not wait for the lock.
    virtual void WriteBatch(const std::vector<std::pair<std::string, Value>>& changed) = 0;
    // Why writes cannot succeed for now, as found on opening (a read-only or full disk); empty when they can.
    virtual std::string WriteProblem() const { return {}; }
};

class Store {
public:
    using Report = std::function<void(const std::string&)>;

    // Memory only: nothing outlives the object (tests, tools).
    Store();
    // Loads every key from `backend`. A failed commit goes to `report` when one is given (the changes stay
    // pending and the next commit retries them); without one, Commit throws.
    explicit Store(std::unique_ptr<StoreBackend> backend, Report report = {});
    // Commits what is still pending.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // An absent key, or one holding the other type, reads as `def`.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    // Creates the key or overwrites it; the key keeps the type last written.
    void SetInt(std::string_view key, int32_t v);
    void SetFloat(std::string_view key, float v);
    bool HasKey(std::string_view key) const;

    // The same reads and writes through a Key, which remembers where its value lives in this store, so code
    // that touches one key every frame pays no hashing after the first use.
    class Key;
    int32_t GetInt(const Key& key, int32_t def = 0) const;
    float GetFloat(const Key& key, float def = 0.f) const;
    void SetInt(const Key& key, int32_t v);
    void SetFloat(const Key& key, float v);
    bool HasKey(const Key& key) const;

    // Writes the keys changed since the last commit in one transaction; does nothing when none changed.
    // After a failure, later calls wait a growing number of calls (up to kMaxBackoff) before trying again, so
    // a failing disk costs the frame nothing.
    void Commit();
    // The last try before the game ends: ignores the backoff, and waits up to `patience` for a lock another
    // program holds. Returns how many changed keys are still not saved (lost once the store goes).
    std::size_t CommitBeforeExit(std::chrono::milliseconds patience = std::chrono::milliseconds(2000));
    // Keys written but not yet committed.
    std::size_t PendingCount() const { return pending_.size(); }
    // The last failed commit's reason; empty once a commit succeeds.
    const std::string& lastFailure() const { return lastFailure_; }

    static constexpr int kMaxBackoff = 64;
    // A snapshot for inspection tools, sorted by key.
    std::vector<std::pair<std::string, StoreBackend::Value>> Entries() const;

private:
    // Transparent, so lookups by string_view build no string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Slot {
        StoreBackend::Value value;
        bool pending = false;
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    void Set(std::string_view key, StoreBackend::Value v);
    void Set(Map::value_type& entry, StoreBackend::Value v);
    // The key's entry in this store, remembered in the key once found; nullptr while the key is absent.
    Map::value_type* Resolve(const Key& key) const;
    // One write of everything pending; false (and the reason kept) when it failed.
    bool TryWrite(bool& busy);
    const StoreBackend::Value* Find(std::string_view key) const;

    Map values_;
    // Map nodes never move, so pointers to them stay valid as the map grows.
    std::vector<Map::value_type*> pending_;
    std::unique_ptr<StoreBackend> backend_;
    Report report_;
    bool failing_ = false;  // a failed commit was reported and no commit has succeeded since
    std::string lastFailure_;
    int backoff_ = 0;     // calls to wait after the next failure
    int skipCalls_ = 0;   // calls left before the next try
    uint64_t serial_;     // tells this store apart from every other one made in the process, for Key
    uint64_t keysMade_ = 0;  // keys added since the store opened: a Key that missed looks again only when it moves
};

// A saved key's name, with the place of its value in the last store it was used with. Any number of stores
// may be used with one key (a store opened again after a reload is another store): the place is looked up
// again by name whenever the store differs. Entries are never removed, so a place stays valid while its store lives.
class Store::Key {
public:
    explicit Key(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    friend class Store;
    std::string name_;
    mutable uint64_t store_ = 0;  // serial of the store `entry_` belongs to; 0: none
    mutable Store::Map::value_type* entry_ = nullptr;  // nullptr: absent from that store when it had made
    mutable uint64_t missedAt_ = 0;                    // this many keys
};

// The SQLite file <dataDir>/prefs.sqlite3, creating dataDir. The backend owns the directory while it lives:
// it holds an advisory lock on <dataDir>/lock, and throws DataDirInUse when another process holds it.
// A file that is not a readable saved-key file (corrupt, another program's database, a table of another
// shape) is moved aside to "<file>.broken-<n>" and reported through `report` with both paths; then a fresh
// file is made. Rows that cannot be read are reported and left alone. A directory or file the game may
// read but not write (read-only, disk full) still opens: its keys load, WriteProblem() says why they cannot
// be saved, and every WriteBatch tries again. Throws StoreError, naming the path, when the saved keys cannot
// even be read.
std::unique_ptr<StoreBackend> OpenSqliteBackend(const std::filesystem::path& dataDir,
                                                std::function<void(const std::string&)> report);

// The keys saved in <dataDir>, read without the lock and without changing any file (a damaged file is
// reported, not moved): for a game that runs without saving beside the one that owns the directory.
std::vector<std::pair<std::string, StoreBackend::Value>> ReadSavedKeys(
    const std::filesystem::path& dataDir, const std::function<void(const std::string&)>& report);

// $XDG_DATA_HOME/cadence, else $HOME/.local/share/cadence; throws StoreError when the user has neither.
std::filesystem::path DefaultDataDir();

}  // namespace eng
