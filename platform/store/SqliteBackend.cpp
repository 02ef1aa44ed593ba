// The desktop's durable side of the saved keys: one small SQLite file in the user's data directory.
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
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
constexpr const char* kLockName = "lock";
// "Cadn" in the database header tells our file from any other SQLite file.
constexpr int kApplicationId = 0x4361646E;
// Opening may wait a moment for another program; commits never wait (the frame must not).
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
    " value) WITHOUT ROWID";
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
    int sysErrno = 0;  // what the operating system said, where it said something
};

// The operating system's errno is kept only for failures of the operating system's calls; for others it may
// be left over from an earlier, harmless call.
SqliteFailure Failure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool osCall = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
    return {rc, db && osCall ? sqlite3_system_errno(db) : 0};
}

// SQLite's word for the failure, with the operating system's where it has one ("disk I/O error (No space
// left on device)").
std::string Describe(const SqliteFailure& f) {
    std::string s = sqlite3_errstr(f.rc);
    if (f.sysErrno != 0) s += " (" + std::error_code(f.sysErrno, std::generic_category()).message() + ")";
    return s;
}

// The file is there but is not a saved-key file we can read; it is set aside, never written over.
struct Broken {
    std::string reason;
    std::vector<std::pair<std::string, StoreBackend::Value>> salvaged;  // keys still readable, for the fresh file
};

// The saved keys may be there to read, but nothing can be written now (read-only or full disk).
struct Unwritable {
    std::string reason;
};

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, 0, &s, nullptr);
    Stmt owned(s);
    if (rc != SQLITE_OK) throw Failure(db, rc);
    return owned;
}

// Runs one statement to its end, handing every row to `row`.
template <class RowFn>
void Run(sqlite3* db, const char* sql, RowFn&& row) {
    Stmt s = Prepare(db, sql);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
    if (rc != SQLITE_DONE) throw Failure(db, rc);
}
void Run(sqlite3* db, const char* sql) {
    Run(db, sql, [](sqlite3_stmt*) {});
}

std::string Text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Binds (key, type, value) to a statement's first three parameters, ready to step. `key` must outlive the step.
void BindRow(sqlite3_stmt* s, const std::string& key, const Value& value) {
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, kTypeNames[static_cast<int>(value.type)], -1, SQLITE_STATIC);
    if (value.type == Value::Type::Int)
        sqlite3_bind_int(s, 3, value.i);
    else if (std::isnan(value.f))
        sqlite3_bind_null(s, 3);  // SQLite cannot hold a NaN as a number
    else
        sqlite3_bind_double(s, 3, value.f);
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

// Blanks collapsed, so a table made from the same statement compares equal however it was spaced.
std::string Squeezed(std::string_view sql) {
    std::string out;
    for (char c : sql) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Empty when the file's schema is exactly the one the game makes; else what is wrong with it. A column of
// another type would turn the values into text that never reads back, so nearly right is not ours.
std::string SchemaProblem(sqlite3* db) {
    std::string problem, table;
    bool hasTable = false;
    Run(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", [&](sqlite3_stmt* s) {
        const std::string type = Text(s, 0), name = Text(s, 1);
        if (type == "table" && name == "prefs") {
            hasTable = true;
            table = Text(s, 2);
        } else if (problem.empty()) {
            problem = fmt::format("holds a {} \"{}\" the game never makes", type, name);
        }
    });
    if (!hasTable) return "has no saved-key table";
    if (Squeezed(table) != Squeezed(kCreateSchema))
        return "has a saved-key table of another shape (" + Squeezed(table) + ")";
    return problem;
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

Db OpenConnection(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) throw Failure(raw, rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    return db;
}

// Whether the file is ours; nothing when it is. Any SQLite failure is thrown as SqliteFailure.
// `appIdRead`: the file's id as the caller has just read it, so it is not asked for twice.
std::optional<Broken> CheckOurs(sqlite3* db, std::optional<int> appIdRead = std::nullopt) {
    const int appId = appIdRead ? *appIdRead : ReadInt(db, "PRAGMA application_id");
    if (appId != kApplicationId)
        return Broken{appId == 0 ? "is another program's SQLite database"
                                 : fmt::format("is another program's SQLite database (application id {:#x})",
                                               static_cast<uint32_t>(appId))};
    if (std::string problem = SchemaProblem(db); !problem.empty()) return Broken{problem};
    std::string check;
    Run(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = Text(s, 0); });
    if (check != "ok") return Broken{"cannot be read (integrity check: " + check + ")"};
    return std::nullopt;
}

void ReadRows(sqlite3* db, Opened& out) {
    Run(db, "SELECT key, type, value FROM prefs ORDER BY key", [&](sqlite3_stmt* s) {
        if (auto v = ReadValue(s))
            out.rows.emplace_back(Text(s, 0), *v);
        else
            out.badKeys.push_back(Text(s, 0));
    });
}

// Whether the operating system lets the file and its directory be written (a read-only mount says no, even to
// root), so that a refusal can only come from the file itself.
bool DiskTakesWrites(const fs::path& file) {
    return ::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK) == 0;
}

constexpr const char* kUnwritableFormat = "is in a file format this game can read but not write";

// A file of ours that SQLite reads but will not write on a disk that takes writes: its header names a newer file
// format. Left as it is, no progress would ever be saved again; its keys go into a fresh file instead.
std::optional<Broken> RefusesWrites(sqlite3* db, const fs::path& file) {
    // Only a write shows it (taking the write lock does not): the id rewritten unchanged, then rolled back.
    sqlite3_busy_timeout(db, 0);  // another program's lock says nothing about the format
    const std::string probe = fmt::format("BEGIN IMMEDIATE; PRAGMA application_id = {}", kApplicationId);
    const int rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    if ((rc & 0xff) != SQLITE_READONLY) return std::nullopt;
    if (!DiskTakesWrites(file)) throw Failure(db, rc);  // a read-only disk: nothing to mend by moving the file
    Opened rows;
    ReadRows(db, rows);
    return Broken{kUnwritableFormat, std::move(rows.rows)};
}

// Opens `file` for writing and decides whether it is ours. Any SQLite failure is thrown as SqliteFailure.
std::variant<Opened, Broken> OpenChecked(const fs::path& file) {
    Db db = OpenConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite falls back to reading only when the file refuses writes; then nothing could be saved.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw SqliteFailure{SQLITE_READONLY};

    // WAL keeps the file whole through a kill at any moment, and NORMAL is durable against a killed
    // process (only a power cut can undo the last commits). Where WAL is refused, a rollback journal
    // with FULL gives the same guarantee.
    const auto journal = [&] {
        std::string mode;
        Run(db.get(), "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
        Run(db.get(), mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    };
    const int appId = ReadInt(db.get(), "PRAGMA application_id");
    // A file with an id is not fresh, whatever it holds.
    const bool fresh = appId == 0 && ReadInt(db.get(), "SELECT count(*) FROM sqlite_schema") == 0;
    if (fresh) {
        // New or empty: the table and our id go in together, so a kill never leaves a half-made file. Until the
        // journal is chosen nothing is synced: a killed process loses no write the kernel took, and a power cut
        // before the first commit can at worst leave a file with nothing in it, which is set aside as broken.
        Run(db.get(), "PRAGMA synchronous = OFF");
        Run(db.get(), "BEGIN IMMEDIATE");
        Run(db.get(), kCreateSchema);
        Run(db.get(), fmt::format("PRAGMA application_id = {}", kApplicationId).c_str());
        Run(db.get(), "COMMIT");
    }
    if (auto broken = CheckOurs(db.get(), fresh ? std::nullopt : std::optional<int>(appId))) return *broken;
    // A file just made here has taken a write; an older one may name a format this SQLite cannot write.
    if (!fresh)
        if (auto broken = RefusesWrites(db.get(), file)) return *broken;
    journal();

    Opened out{std::move(db), {}, {}};
    ReadRows(out.db.get(), out);
    return out;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// SQLite's side files belong to the database: a stale WAL beside a fresh file would be replayed into it.
constexpr const char* kSideFiles[] = {"-wal", "-journal"};
constexpr const char* kAllSideFiles[] = {"-wal", "-journal", "-shm"};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// The side files a failed open left behind that were not there before it: nothing of ours is in them.
class SideFileGuard {
public:
    explicit SideFileGuard(fs::path file) : file_(std::move(file)), fileExisted_(Exists(file_)) {
        for (std::size_t i = 0; i < std::size(kAllSideFiles); ++i) existed_[i] = Exists(WithSuffix(file_, kAllSideFiles[i]));
    }
    void RemoveNew() const {
        std::error_code ec;
        for (std::size_t i = 0; i < std::size(kAllSideFiles); ++i)
            if (!existed_[i]) fs::remove(WithSuffix(file_, kAllSideFiles[i]), ec);
        // A file the failed open made but could not fill.
        if (!fileExisted_ && fs::file_size(file_, ec) == 0 && !ec) fs::remove(file_, ec);
    }

private:
    fs::path file_;
    bool fileExisted_;
    bool existed_[std::size(kAllSideFiles)] = {};
};

bool IsWriteFailure(int rc, const fs::path& file) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_PERM:
            return true;
        case SQLITE_CANTOPEN:
            // A missing file that cannot be made, or side files that cannot be: the directory refuses writes.
            return !Exists(file) || IsRegularFile(file);
        default:
            return false;
    }
}

std::string Errno(int e) {
    return std::error_code(e, std::generic_category()).message();
}

bool IsWriteErrno(int e) {
    return e == EROFS || e == EACCES || e == EPERM || e == ENOSPC || e == EDQUOT;
}

// The advisory lock that makes one running game the owner of a data directory. flock goes with the process,
// so a killed game never leaves the directory locked.
class DirLock {
public:
    // Holds the lock, or says why it could not be taken (a directory that refuses the lock file). Throws
    // DataDirInUse when another process holds it.
    static std::unique_ptr<DirLock> Take(const fs::path& dir, std::string& whyNot) {
        const fs::path path = dir / kLockName;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && IsWriteErrno(errno)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            whyNot = fmt::format("cannot make the lock file {}: {}", path.string(), Errno(errno));
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            std::string holder;
            if (e == EWOULDBLOCK) {
                char buf[32] = {};
                const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
                for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder += buf[i];
            }
            ::close(fd);
            if (e == EWOULDBLOCK)
                throw DataDirInUse(fmt::format("saved keys: the data directory {} is in use by another running game{}",
                                               dir.string(), holder.empty() ? "" : " (process " + holder + ")"));
            whyNot = fmt::format("cannot lock {}: {}", path.string(), Errno(e));
            return nullptr;
        }
        // Who holds it, for the message a second game shows; best effort.
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const bool told =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        return std::unique_ptr<DirLock>(new DirLock(fd));
    }
    ~DirLock() { ::close(fd_); }
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    explicit DirLock(int fd) : fd_(fd) {}
    int fd_;
};

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        std::string why = fmt::format("saved keys: cannot move {} aside to {}: {}", from.string(), to.string(),
                                      ec.message());
        if (IsWriteErrno(ec.value())) throw Unwritable{why};
        throw StoreError(why);
    }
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

using Say = std::function<void(const std::string&)>;

void ReportBadKeys(const fs::path& file, const Opened& opened, const Say& say) {
    for (const auto& key : opened.badKeys)
        say(fmt::format("saved keys: {}: key \"{}\" holds a value that is not an int or a float; it reads as absent "
                        "and is left as it is until the game writes it",
                        file.string(), key));
}

// Writes `rows` into a fresh file's table in one transaction.
void WriteRows(sqlite3* db, const Rows& rows) {
    Run(db, "BEGIN IMMEDIATE");
    Stmt insert = Prepare(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    for (const auto& [key, value] : rows) {
        BindRow(insert.get(), key, value);
        if (const int rc = sqlite3_step(insert.get()); rc != SQLITE_DONE) throw Failure(db, rc);
    }
    Run(db, "COMMIT");
}

void MoveAsideAndSay(const fs::path& file, const std::string& why, const Rows& salvaged, const Say& say) {
    const fs::path aside = MoveAside(file);
    say(fmt::format("saved keys: {} {}; moved it to {} and started a fresh file{}", file.string(), why, aside.string(),
                    salvaged.empty() ? "" : fmt::format(" with the {} keys it held", salvaged.size())));
}

Opened OpenForWritingOnce(const fs::path& file, const Say& say) {
    Rows salvaged;
    // A second round only follows a move aside, so it starts from no file at all.
    for (int round = 0; round < 2; ++round) {
        std::string brokenReason;
        try {
            auto result = OpenChecked(file);
            if (auto* opened = std::get_if<Opened>(&result)) {
                if (!salvaged.empty()) {
                    WriteRows(opened->db.get(), salvaged);
                    opened->rows = std::move(salvaged);
                }
                return std::move(*opened);
            }
            brokenReason = std::get<Broken>(result).reason;
            salvaged = std::move(std::get<Broken>(result).salvaged);
        } catch (const SqliteFailure& failure) {
            const int primary = failure.rc & 0xff;
            // Refused by its header before it was ours to check (an empty file of a newer format, say).
            if (primary == SQLITE_READONLY && round == 0 && Exists(file) && DiskTakesWrites(file)) {
                MoveAsideAndSay(file, kUnwritableFormat, salvaged, say);
                continue;
            }
            if (IsWriteFailure(failure.rc, file))
                throw Unwritable{fmt::format("saved keys: cannot write {}: {}", file.string(), Describe(failure))};
            // Only damage, or a file SQLite cannot open at all, is set aside. Anything else (locked by
            // another program) would not be mended by moving it.
            const bool setAside = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
            if (!setAside || round > 0)
                throw StoreError(fmt::format("saved keys: cannot open {}: {}", file.string(), Describe(failure)));
            brokenReason = fmt::format("cannot be read ({})", Describe(failure));
        }
        if (round > 0) break;
        MoveAsideAndSay(file, brokenReason, salvaged, say);
    }
    throw StoreError(fmt::format("saved keys: cannot make a fresh file at {}", file.string()));
}

// The file opened for writing, a damaged or foreign one set aside first. Throws Unwritable when the disk
// refuses writes and StoreError when the file cannot be used for another reason.
Opened OpenForWriting(const fs::path& file, const Say& say) {
    const SideFileGuard guard(file);
    try {
        return OpenForWritingOnce(file, say);
    } catch (...) {
        guard.RemoveNew();
        throw;
    }
}

// The keys in `file` through a connection that writes nothing. A file that is not ours reads as no keys
// and is reported; a file that cannot be read at all throws StoreError.
Opened OpenForReading(const fs::path& file, const Say& say) {
    Opened out;
    if (!Exists(file)) return out;
    const SideFileGuard guard(file);
    const auto attempt = [&](const std::string& name, int flags) -> std::optional<Broken> {
        Db db = OpenConnection(name, flags);
        // Empty: a fresh file some earlier start could not fill.
        if (ReadInt(db.get(), "PRAGMA application_id") == 0 &&
            ReadInt(db.get(), "SELECT count(*) FROM sqlite_schema") == 0)
            return std::nullopt;
        if (auto broken = CheckOurs(db.get())) return broken;
        ReadRows(db.get(), out);
        out.db = std::move(db);
        return std::nullopt;
    };
    std::optional<Broken> broken;
    try {
        try {
            broken = attempt(file.string(), SQLITE_OPEN_READONLY);
        } catch (const SqliteFailure&) {
            // A WAL file needs its index beside it; where that cannot be made and no WAL is waiting to be
            // replayed, the main file alone holds everything.
            out = {};
            guard.RemoveNew();
            std::error_code ec;
            const auto walSize = fs::file_size(WithSuffix(file, "-wal"), ec);
            if (!ec && walSize > 0) throw;
            broken = attempt("file:" + file.string() + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        }
    } catch (const SqliteFailure& failure) {
        out.db.reset();
        guard.RemoveNew();
        const int primary = failure.rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            broken = Broken{fmt::format("cannot be read ({})", Describe(failure))};
        } else {
            throw StoreError(fmt::format("saved keys: cannot read {}: {}", file.string(), Describe(failure)));
        }
    }
    out.db.reset();
    guard.RemoveNew();
    if (broken) {
        say(fmt::format("saved keys: {} {}; this run starts without its keys and leaves the file as it is",
                        file.string(), broken->reason));
        return {};
    }
    return out;
}

class SqliteBackend final : public StoreBackend {
public:
    // Writable: `db` is open and the directory's lock is held.
    SqliteBackend(fs::path dir, fs::path file, std::unique_ptr<DirLock> lock, Opened opened)
        : dir_(std::move(dir)), file_(std::move(file)), lock_(std::move(lock)), rows_(std::move(opened.rows)) {
        Adopt(std::move(opened.db));
    }
    // Nothing can be written yet: each WriteBatch tries to open the file for writing again.
    SqliteBackend(fs::path dir, fs::path file, std::unique_ptr<DirLock> lock, Rows rows, std::string problem,
                  Say say)
        : dir_(std::move(dir)),
          file_(std::move(file)),
          lock_(std::move(lock)),
          rows_(std::move(rows)),
          problem_(std::move(problem)),
          say_(std::move(say)) {}

    Rows LoadAll() override { return std::move(rows_); }
    std::string WriteProblem() const override { return problem_; }

    void WriteBatch(const Rows& changed) override {
        if (changed.empty()) return;
        if (!db_) Reopen();
        try {
            Step(begin_.get());
            for (const auto& [key, value] : changed) {
                BindRow(upsert_.get(), key, value);
                Step(upsert_.get());
            }
            Step(commit_.get());
        } catch (const SqliteFailure& failure) {
            std::string why = sqlite3_errmsg(db_.get());
            if (failure.sysErrno != 0)
                why += " (" + std::error_code(failure.sysErrno, std::generic_category()).message() + ")";
            if (!sqlite3_get_autocommit(db_.get())) {
                sqlite3_reset(rollback_.get());
                sqlite3_step(rollback_.get());
            }
            const int primary = failure.rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                throw StoreBusy(fmt::format("saved keys: {} is locked by another program", file_.string()));
            throw StoreError(fmt::format("saved keys: could not write {}: {}", file_.string(), why));
        }
    }

private:
    static void Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) throw Failure(sqlite3_db_handle(s), rc);
    }

    void Adopt(Db db) {
        db_ = std::move(db);
        sqlite3_busy_timeout(db_.get(), 0);
        begin_ = Prepare(db_.get(), "BEGIN IMMEDIATE");
        commit_ = Prepare(db_.get(), "COMMIT");
        rollback_ = Prepare(db_.get(), "ROLLBACK");
        upsert_ = Prepare(db_.get(),
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    }

    // The disk may have room again, or have become writable; the lock comes first, so two games that both
    // started on a read-only disk cannot both write once it mends.
    void Reopen() {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) throw StoreError(fmt::format("saved keys: cannot make the data directory {}: {}", dir_.string(), ec.message()));
        if (!lock_) {
            std::string whyNot;
            lock_ = DirLock::Take(dir_, whyNot);
            if (!lock_) throw StoreError("saved keys: " + whyNot);
        }
        try {
            Opened opened = OpenForWriting(file_, say_);
            Adopt(std::move(opened.db));
        } catch (const Unwritable& u) {
            throw StoreError(u.reason);
        } catch (const SqliteFailure& failure) {
            throw StoreError(fmt::format("saved keys: cannot write {}: {}", file_.string(), Describe(failure)));
        }
    }

    fs::path dir_;
    fs::path file_;
    std::unique_ptr<DirLock> lock_;
    Rows rows_;
    std::string problem_;
    Say say_;
    Db db_;
    // Declared after db_, so they are finalised before it closes.
    Stmt begin_, commit_, rollback_, upsert_;
};

}  // namespace

std::unique_ptr<StoreBackend> OpenSqliteBackend(const fs::path& dataDir, std::function<void(const std::string&)> report,
                                                Durability durability) {
    const Say say = [report](const std::string& line) {
        if (report) report(line);
    };
    const fs::path file = dataDir / kFileName;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        // Nothing saved can be there; a disk that refuses the directory is one the game can still play on.
        if (ec && IsWriteErrno(ec.value()) && !Exists(dataDir))
            return std::make_unique<SqliteBackend>(
                dataDir, file, nullptr, Rows{},
                fmt::format("saved keys: cannot make the data directory {}: {}", dataDir.string(), ec.message()), say);
        throw StoreError(fmt::format("saved keys: cannot use the data directory {}: {}", dataDir.string(),
                                     ec ? ec.message() : "not a directory"));
    }

    std::string lockProblem;
    auto lock = DirLock::Take(dataDir, lockProblem);
    if (lock) {
        try {
            Opened opened = OpenForWriting(file, say);
            // Without syncing, the journal still keeps each commit whole through a kill.
            if (durability == Durability::ThroughKill) Run(opened.db.get(), "PRAGMA synchronous = OFF");
            ReportBadKeys(file, opened, say);
            return std::make_unique<SqliteBackend>(dataDir, file, std::move(lock), std::move(opened));
        } catch (const Unwritable& u) {
            lockProblem = u.reason;
        }
    } else {
        lockProblem = "saved keys: " + lockProblem;
    }
    Opened readOnly = OpenForReading(file, say);
    ReportBadKeys(file, readOnly, say);
    return std::make_unique<SqliteBackend>(dataDir, file, std::move(lock), std::move(readOnly.rows),
                                           std::move(lockProblem), say);
}

Rows ReadSavedKeys(const fs::path& dataDir, const std::function<void(const std::string&)>& report) {
    const Say say = [&report](const std::string& line) {
        if (report) report(line);
    };
    const fs::path file = dataDir / kFileName;
    Opened opened = OpenForReading(file, say);
    ReportBadKeys(file, opened, say);
    return std::move(opened.rows);
}

}  // namespace eng
