#pragma once
// The saved-key store: a flat map from key to a 32-bit int or float that outlives the process. Reads and
// writes are served from memory; a durable backend keeps the map between runs.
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
    // Writes the keys in one transaction: all of them are kept or none. Throws StoreError on failure.
    virtual void WriteBatch(const std::vector<std::pair<std::string, Value>>& changed) = 0;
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
    // Writes the keys changed since the last commit in one transaction; does nothing when none changed.
    void Commit();
    // Keys written but not yet committed.
    std::size_t PendingCount() const { return pending_.size(); }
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
    const StoreBackend::Value* Find(std::string_view key) const;

    Map values_;
    // Map nodes never move, so pointers to them stay valid as the map grows.
    std::vector<Map::value_type*> pending_;
    std::unique_ptr<StoreBackend> backend_;
    Report report_;
    bool failing_ = false;  // a failed commit was reported and no commit has succeeded since
};

// The SQLite file <dataDir>/prefs.sqlite3, creating dataDir. A file that is not a readable saved-key file
// (corrupt, or another program's database) is moved aside to "<file>.broken-<n>" and reported through
// `report` with both paths; then a fresh file is made. Rows that cannot be read are reported and left
// alone. Throws StoreError, naming the path, when the directory or file cannot be used at all.
std::unique_ptr<StoreBackend> OpenSqliteBackend(const std::filesystem::path& dataDir,
                                                std::function<void(const std::string&)> report);

// $XDG_DATA_HOME/cadence, else $HOME/.local/share/cadence.
std::filesystem::path DefaultDataDir();

}  // namespace eng
