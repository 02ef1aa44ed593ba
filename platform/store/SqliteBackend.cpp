// The desktop's durable side of the saved keys: one small SQLite file in the user's data directory.
#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/store/Store.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using Value = StoreBackend::Value;
using Rows = std::vector<std::pair<std::string, Value>>;

constexpr const char* kFileName = "prefs.sqlite3";
// "Cadn" in the database header tells our file from any other SQLite file.
constexpr int kApplicationId = 0x4361646E;
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
    " value) WITHOUT ROWID";
// The columns a saved-key table must have, in order, and which of them is the primary key.
struct Column {
    const char* name;
    bool primaryKey;
};
constexpr Column kColumns[] = {{"key", true}, {"type", false}, {"value", false}};
constexpr const char* kTypeNames[] = {"int", "float"};  // by Value::Type

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// A failed SQLite call, carried to the one place that decides what the failure means.
struct SqliteFailure {
    int rc;
};

// The file is there but is not a saved-key file we can read; it is set aside, never written over.
struct Broken {
    std::string reason;
};

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, 0, &s, nullptr);
    Stmt owned(s);
    if (rc != SQLITE_OK) throw SqliteFailure{rc};
    return owned;
}

// Runs one statement to its end, handing every row to `row`.
template <class RowFn>
void Run(sqlite3* db, const char* sql, RowFn&& row) {
    Stmt s = Prepare(db, sql);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
    if (rc != SQLITE_DONE) throw SqliteFailure{rc};
}
void Run(sqlite3* db, const char* sql) {
    Run(db, sql, [](sqlite3_stmt*) {});
}

std::string Text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// A row as the game wrote it, or nothing when someone has put something else there.
std::optional<Value> ReadValue(sqlite3_stmt* s) {
    const std::string type = Text(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (type == kTypeNames[0]) {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return Value{Value::Type::Int, static_cast<int32_t>(v), 0.f};
    }
    if (type == kTypeNames[1]) {
        // SQLite cannot hold a NaN as a number and stores NULL for it.
        if (storage == SQLITE_NULL)
            return Value{Value::Type::Float, 0, std::numeric_limits<float>::quiet_NaN()};
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        return Value{Value::Type::Float, 0, static_cast<float>(sqlite3_column_double(s, 2))};
    }
    return std::nullopt;
}

class SqliteBackend final : public StoreBackend {
public:
    SqliteBackend(Db db, fs::path file, Rows rows)
        : db_(std::move(db)), file_(std::move(file)), rows_(std::move(rows)) {
        begin_ = Prepare(db_.get(), "BEGIN IMMEDIATE");
        commit_ = Prepare(db_.get(), "COMMIT");
        rollback_ = Prepare(db_.get(), "ROLLBACK");
        upsert_ = Prepare(db_.get(),
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    }

    Rows LoadAll() override { return std::move(rows_); }

    void WriteBatch(const Rows& changed) override {
        if (changed.empty()) return;
        try {
            Step(begin_.get());
            for (const auto& [key, value] : changed) {
                sqlite3_stmt* s = upsert_.get();
                sqlite3_reset(s);
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 2, kTypeNames[static_cast<int>(value.type)], -1, SQLITE_STATIC);
                if (value.type == Value::Type::Int)
                    sqlite3_bind_int(s, 3, value.i);
                else if (std::isnan(value.f))
                    sqlite3_bind_null(s, 3);
                else
                    sqlite3_bind_double(s, 3, value.f);
                Step(s);
            }
            Step(commit_.get());
        } catch (const SqliteFailure&) {
            const std::string why = sqlite3_errmsg(db_.get());
            if (!sqlite3_get_autocommit(db_.get())) {
                sqlite3_reset(rollback_.get());
                sqlite3_step(rollback_.get());
            }
            throw StoreError(fmt::format("saved keys: could not write {}: {}", file_.string(), why));
        }
    }

private:
    static void Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) throw SqliteFailure{rc};
    }

    Db db_;
    fs::path file_;
    Rows rows_;
    // Declared after db_, so they are finalised before it closes.
    Stmt begin_, commit_, rollback_, upsert_;
};

bool HasSavedKeyTable(sqlite3* db) {
    std::size_t n = 0;
    bool matches = true;
    Run(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        const bool pk = sqlite3_column_int(s, 5) != 0;
        if (n >= std::size(kColumns) || Text(s, 1) != kColumns[n].name || pk != kColumns[n].primaryKey)
            matches = false;
        ++n;
    });
    return matches && n == std::size(kColumns);
}

int ReadInt(sqlite3* db, const char* sql) {
    int v = 0;
    Run(db, sql, [&](sqlite3_stmt* s) { v = sqlite3_column_int(s, 0); });
    return v;
}

struct Opened {
    Db db;
    Rows rows;
    std::vector<std::string> badKeys;
};

// Opens `file` and decides whether it is ours. Any SQLite failure is thrown as SqliteFailure.
std::variant<Opened, Broken> OpenChecked(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (openRc != SQLITE_OK) throw SqliteFailure{openRc};
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    const int appId = ReadInt(db.get(), "PRAGMA application_id");
    const int objects = ReadInt(db.get(), "SELECT count(*) FROM sqlite_schema");
    if (appId == 0 && objects == 0) {
        // New or empty: the table and our id go in together, so a kill never leaves a half-made file.
        Run(db.get(), "BEGIN IMMEDIATE");
        Run(db.get(), kCreateSchema);
        Run(db.get(), fmt::format("PRAGMA application_id = {}", kApplicationId).c_str());
        Run(db.get(), "COMMIT");
    } else if (appId != kApplicationId) {
        return Broken{appId == 0 ? "is another program's SQLite database"
                                 : fmt::format("is another program's SQLite database (application id {:#x})",
                                               static_cast<uint32_t>(appId))};
    } else if (!HasSavedKeyTable(db.get())) {
        return Broken{"has no saved-key table"};
    }

    std::string check;
    Run(db.get(), "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = Text(s, 0); });
    if (check != "ok") return Broken{"cannot be read (integrity check: " + check + ")"};

    // WAL keeps the file whole through a kill at any moment, and NORMAL is durable against a killed
    // process (only a power cut can undo the last commits). Where WAL is refused, a rollback journal
    // with FULL gives the same guarantee.
    std::string mode;
    Run(db.get(), "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    Run(db.get(), mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");

    Opened out{std::move(db), {}, {}};
    Run(out.db.get(), "SELECT key, type, value FROM prefs ORDER BY key", [&](sqlite3_stmt* s) {
        if (auto v = ReadValue(s))
            out.rows.emplace_back(Text(s, 0), *v);
        else
            out.badKeys.push_back(Text(s, 0));
    });
    return out;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// SQLite's side files belong to the database: a stale WAL beside a fresh file would be replayed into it.
constexpr const char* kSideFiles[] = {"-wal", "-journal"};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        throw StoreError(fmt::format("saved keys: cannot move {} aside to {}: {}", from.string(), to.string(),
                                     ec.message()));
}

fs::path MoveAside(const fs::path& file) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, fmt::format(".broken-{}", n));
        bool taken = Exists(aside);
        for (const char* side : kSideFiles) taken = taken || Exists(WithSuffix(aside, side));
        if (!taken) break;
    }
    Rename(file, aside);
    for (const char* side : kSideFiles)
        if (Exists(WithSuffix(file, side))) Rename(WithSuffix(file, side), WithSuffix(aside, side));
    // The shared-memory index is rebuilt from the WAL; a stale one must not meet the fresh file.
    std::error_code ec;
    fs::remove(WithSuffix(file, "-shm"), ec);
    return aside;
}

}  // namespace

std::unique_ptr<StoreBackend> OpenSqliteBackend(const fs::path& dataDir,
                                                std::function<void(const std::string&)> report) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir))
        throw StoreError(fmt::format("saved keys: cannot use the data directory {}: {}", dataDir.string(),
                                     ec ? ec.message() : "not a directory"));
    const fs::path file = dataDir / kFileName;
    const auto say = [&](const std::string& line) {
        if (report) report(line);
    };

    // A second round only follows a move aside, so it starts from no file at all.
    for (int round = 0; round < 2; ++round) {
        std::string brokenReason;
        try {
            auto result = OpenChecked(file);
            if (auto* opened = std::get_if<Opened>(&result)) {
                for (const auto& key : opened->badKeys)
                    say(fmt::format(
                        "saved keys: {}: key \"{}\" holds a value that is not an int or a float; it "
                        "reads as absent and is left as it is until the game writes it",
                        file.string(), key));
                return std::make_unique<SqliteBackend>(std::move(opened->db), file, std::move(opened->rows));
            }
            brokenReason = std::get<Broken>(result).reason;
        } catch (const SqliteFailure& failure) {
            // Only damage, or a file SQLite cannot open at all, is set aside. Anything else (locked by
            // another program, disk full, a directory that refuses us) would not be mended by moving it.
            const int primary = failure.rc & 0xff;
            const bool setAside = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                                  (primary == SQLITE_CANTOPEN && Exists(file));
            if (!setAside || round > 0)
                throw StoreError(
                    fmt::format("saved keys: cannot open {}: {}", file.string(), sqlite3_errstr(failure.rc)));
            brokenReason = fmt::format("cannot be read ({})", sqlite3_errstr(failure.rc));
        }
        if (round > 0) break;
        const fs::path aside = MoveAside(file);
        say(fmt::format("saved keys: {} {}; moved it to {} and started a fresh file", file.string(),
                        brokenReason, aside.string()));
    }
    throw StoreError(fmt::format("saved keys: cannot make a fresh file at {}", file.string()));
}

}  // namespace eng
