#pragma once
// The saved-key store: a flat map from key to a 32-bit int or float that outlives the process. Reads and
// writes are served from memory; a durable backend keeps the map between runs.
#include <bit>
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
    inline int32_t GetInt(const Key& key, int32_t def = 0) const;
    inline float GetFloat(const Key& key, float def = 0.f) const;
    inline void SetInt(const Key& key, int32_t v);
    inline void SetFloat(const Key& key, float v);
    inline bool HasKey(const Key& key) const;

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
    inline void Set(Map::value_type& entry, StoreBackend::Value v);
    // The key's entry in this store, remembered in the key once found; nullptr while the key is absent. A key
    // used here before answers in line: a coin that counts every frame pays no call for it.
    inline Map::value_type* Resolve(const Key& key) const;
    Map::value_type* Lookup(const Key& key) const;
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

inline Store::Map::value_type* Store::Resolve(const Key& key) const {
    return key.store_ == serial_ && (key.entry_ || key.missedAt_ == keysMade_) ? key.entry_ : Lookup(key);
}

inline void Store::Set(Map::value_type& entry, StoreBackend::Value v) {
    // Several screens write the same value every frame; those writes must not turn into disk writes. Floats
    // compare bitwise, so a rewrite of -0.0 over 0.0 (or of a NaN) still counts as a change.
    StoreBackend::Value& now = entry.second.value;
    const bool same = now.type == v.type && (v.type == StoreBackend::Value::Type::Int
                                                 ? now.i == v.i
                                                 : std::bit_cast<uint32_t>(now.f) == std::bit_cast<uint32_t>(v.f));
    if (same) return;
    now = v;
    if (!entry.second.pending) {
        entry.second.pending = true;
        pending_.push_back(&entry);
    }
}

inline int32_t Store::GetInt(const Key& key, int32_t def) const {
    const Map::value_type* e = Resolve(key);
    return e && e->second.value.type == StoreBackend::Value::Type::Int ? e->second.value.i : def;
}

inline float Store::GetFloat(const Key& key, float def) const {
    const Map::value_type* e = Resolve(key);
    return e && e->second.value.type == StoreBackend::Value::Type::Float ? e->second.value.f : def;
}

inline bool Store::HasKey(const Key& key) const { return Resolve(key) != nullptr; }

inline void Store::SetInt(const Key& key, int32_t v) {
    const StoreBackend::Value value{StoreBackend::Value::Type::Int, v, 0.f};
    if (Map::value_type* e = Resolve(key)) return Set(*e, value);
    Set(key.name_, value);
}

inline void Store::SetFloat(const Key& key, float v) {
    const StoreBackend::Value value{StoreBackend::Value::Type::Float, 0, v};
    if (Map::value_type* e = Resolve(key)) return Set(*e, value);
    Set(key.name_, value);
}

// The SQLite file <dataDir>/prefs.sqlite3, creating dataDir. The backend owns the directory while it lives:
// it holds an advisory lock on <dataDir>/lock, and throws DataDirInUse when another process holds it.
// A file that is not a readable saved-key file (corrupt, another program's database, a table of another
// shape) is moved aside to "<file>.broken-<n>" and reported through `report` with both paths; then a fresh
// file is made. Rows that cannot be read are reported and left alone. A directory or file the game may
// read but not write (read-only, disk full) still opens: its keys load, WriteProblem() says why they cannot
// be saved, and every WriteBatch tries again. Throws StoreError, naming the path, when the saved keys cannot
// even be read.
//
// `durability` says what a commit must outlive. A directory kept for the player's progress waits on the disk so
// that even a power cut keeps its commits; one thrown away when the run ends (a simulator run's fresh folder)
// need only outlive a killed process, which the kernel's own copy of each write already does.
enum class Durability { ThroughPowerCut, ThroughKill };
std::unique_ptr<StoreBackend> OpenSqliteBackend(const std::filesystem::path& dataDir,
                                                std::function<void(const std::string&)> report,
                                                Durability durability = Durability::ThroughPowerCut);

// The keys saved in <dataDir>, read without the lock and without changing any file (a damaged file is
// reported, not moved): for a game that runs without saving beside the one that owns the directory.
std::vector<std::pair<std::string, StoreBackend::Value>> ReadSavedKeys(
    const std::filesystem::path& dataDir, const std::function<void(const std::string&)>& report);

// $XDG_DATA_HOME/cadence, else $HOME/.local/share/cadence; throws StoreError when the user has neither.
std::filesystem::path DefaultDataDir();

}  // namespace eng
