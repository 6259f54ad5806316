#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;        ///< PRAGMA user_version of the layout below
constexpr int kBusyTimeoutMs = 100;      ///< ms a save waits for another connection's lock
constexpr int kMaxCorruptCopies = 1000;  ///< ".corrupt-<n>" names tried, n in [1, 1000]
constexpr int kMaxRowWarnings = 8;       ///< skipped rows logged one by one, then a count
constexpr size_t kMaxKeyBytes = 4096;    ///< bytes of a key; longer keys are refused
constexpr size_t kMaxStringBytes = size_t(16) << 20;  ///< bytes of a string value (16 MiB)

/// The `type` column. Stored numbers: never renumber, only add (with a schema version bump).
enum class Type : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kSchemaVersion == 1, "kCreateSchema writes user_version 1");

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using ValueMap = std::map<std::string, Prefs::Value, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

/// Why a file could not be used: Corrupt files are moved aside, Unwritable ones left alone.
enum class Outcome { Ok, Corrupt, Unwritable };

struct Failure {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

Failure fail(Outcome outcome, std::string reason) {
    return {outcome, std::move(reason)};
}

/// Sorts an SQLite error into "the file's content is bad" and "we may not write here".
Failure classify(int rc, sqlite3* db) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return fail(Outcome::Corrupt, std::move(reason));
        default:
            return fail(Outcome::Unwritable, std::move(reason));
    }
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

/// Runs a statement that returns no rows, then makes it ready for the next bindings.
int run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

/// Reads the single value of a pragma or count query; false with `rc` set on failure.
bool queryOne(sqlite3* db, const char* sql, std::string& text, int& rc) {
    Statement s = prepare(db, sql);
    if (!s) {
        rc = sqlite3_errcode(db);
        return false;
    }
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return false;
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    text = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
    return true;
}

/// Turns one row into a value; false (with the reason) for rows this build cannot read.
bool readRow(sqlite3_stmt* s, std::string& key, Prefs::Value& value, std::string& reason) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        key = "(not text)";
        reason = "its key is not text";
        return false;
    }
    key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
               size_t(sqlite3_column_bytes(s, 0)));
    const int valueType = sqlite3_column_type(s, 2);
    const sqlite3_int64 type = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
        (type != int(Type::Int) && type != int(Type::Float) && type != int(Type::String))) {
        reason = "its type is unknown";
        return false;
    }
    switch (Type(type)) {
        case Type::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                reason = "its int value is not a 32-bit integer";
                return false;
            }
            value.emplace<int>(int(v));
            return true;
        }
        case Type::Float: {
            const double v = sqlite3_column_double(s, 2);
            if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) || std::isnan(v) ||
                (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max())) {
                reason = "its float value is not a float";
                return false;
            }
            value.emplace<float>(float(v));
            return true;
        }
        case Type::String: {
            if (valueType != SQLITE_TEXT) {
                reason = "its string value is not text";
                return false;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            value.emplace<std::string>(text, size_t(sqlite3_column_bytes(s, 2)));
            return true;
        }
    }
    return false;
}

/// Checks that `db` holds a store this build reads (creating the table in an empty file when
/// `create` is set) and loads its rows into `out`. Unreadable rows are skipped with a log line.
Failure checkAndLoad(sqlite3* db, bool create, Log& log, ValueMap& out) {
    std::string text;
    int rc = SQLITE_OK;
    // The first read of the file: a file that is not a database fails here.
    if (!queryOne(db, "PRAGMA quick_check(1)", text, rc)) return classify(rc, db);
    if (text != "ok") return fail(Outcome::Corrupt, "integrity check: " + text);
    if (!queryOne(db, "PRAGMA user_version", text, rc)) return classify(rc, db);
    const int version = std::atoi(text.c_str());
    if (!queryOne(db, "SELECT count(*) FROM sqlite_master", text, rc)) return classify(rc, db);
    const bool empty = text == "0";
    if (version == 0 && empty) {
        if (!create) return {};
        rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Failure f = classify(rc, db);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return f;
        }
    } else if (version != kSchemaVersion) {
        return fail(Outcome::Corrupt, "schema version " + std::to_string(version) +
                                          ", this build reads " + std::to_string(kSchemaVersion));
    }

    Statement select = prepare(db, kSelectAll);
    if (!select) return fail(Outcome::Corrupt, std::string("table layout: ") + sqlite3_errmsg(db));
    ValueMap loaded;
    std::string key;
    std::string reason;
    Prefs::Value value;
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (readRow(select.get(), key, value, reason)) {
            loaded.insert_or_assign(key, std::move(value));
        } else if (++skipped <= kMaxRowWarnings) {
            log.warning("prefs: skipped the row of key '{0}': {1}", key, reason);
        }
    }
    if (rc != SQLITE_DONE) return classify(rc, db);
    if (skipped > kMaxRowWarnings) log.warning("prefs: skipped {0} unreadable rows", skipped);
    out = std::move(loaded);
    return {};
}

/// A file URI for `file` (for the read-only fallback, which needs URI parameters).
std::string fileUri(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

/// A file we cannot even read (or that is no regular file) is as useless as a corrupt one.
bool unreadable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!pathExists(file)) return false;
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

template <class T, class In>
bool sameValue(const T& current, const In& in) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(current) == std::bit_cast<uint32_t>(in);  // -0 is not 0
    } else {
        return current == in;
    }
}

void markDirty(KeySet& dirty, std::string_view key) {
    auto it = dirty.lower_bound(key);
    if (it == dirty.end() || *it != key) dirty.emplace_hint(it, key);
}

/// The in-memory write: no allocation when the key exists and keeps its type (strings reuse
/// their buffer when it is large enough).
template <class T, class In>
void put(ValueMap& values, KeySet& dirty, std::string_view key, const In& in) {
    auto it = values.lower_bound(key);
    if (it != values.end() && it->first == key) {
        if (T* current = std::get_if<T>(&it->second)) {
            if (sameValue(*current, in)) return;
            *current = in;
        } else {
            it->second.template emplace<T>(in);
        }
    } else {
        values.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::in_place_type<T>, in));
    }
    markDirty(dirty, key);
}

}  // namespace

/// One open connection and the statements every save reuses.
struct Prefs::Db {
    Connection connection;  // declared first: closed after the statements are finalized
    Statement upsert;
    Statement erase;
    Statement clear;
    Statement begin;
    Statement commit;
    Statement rollback;

    /// Opens `file` read-write as a store, loading its keys into `values`.
    static std::unique_ptr<Db> connect(const std::filesystem::path& file, Log& log,
                                       ValueMap& values, Failure& failure) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
        Connection connection(raw);
        if (rc != SQLITE_OK) {
            failure = classify(rc, raw);
            return nullptr;
        }
        sqlite3* db = connection.get();
        // SQLite falls back to read-only for a file it may not write; that is no store for us.
        if (sqlite3_db_readonly(db, "main") == 1) {
            failure = fail(Outcome::Unwritable, "the file is read-only");
            return nullptr;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        failure = checkAndLoad(db, true, log, values);
        if (failure.outcome != Outcome::Ok) return nullptr;

        // FULL syncs the log at each commit, so a save that returned true survives a power
        // cut as well as a killed process; NORMAL would sync only at checkpoints and a cut
        // could take back the saves since the last one. Neither corrupts the file.
        std::string mode;
        int qrc = SQLITE_OK;
        if (!queryOne(db, "PRAGMA journal_mode = WAL", mode, qrc)) {
            failure = classify(qrc, db);
            return nullptr;
        }
        if (mode != "wal") log.warning("prefs: journal mode is '{0}', not wal", mode);
        if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failure = classify(sqlite3_errcode(db), db);
            return nullptr;
        }

        auto store = std::make_unique<Db>();
        store->upsert = prepare(db, kUpsert);
        store->erase = prepare(db, kDeleteOne);
        store->clear = prepare(db, kDeleteAll);
        store->begin = prepare(db, "BEGIN IMMEDIATE");
        store->commit = prepare(db, "COMMIT");
        store->rollback = prepare(db, "ROLLBACK");
        if (!store->upsert || !store->erase || !store->clear || !store->begin || !store->commit ||
            !store->rollback) {
            failure = fail(Outcome::Corrupt, std::string("table layout: ") + sqlite3_errmsg(db));
            return nullptr;
        }
        store->connection = std::move(connection);
        return store;
    }

    /// Reads what a file we may not write still holds; the file is left as it is.
    static bool loadReadOnly(const std::filesystem::path& file, Log& log, ValueMap& values) {
        // A plain read-only connection reads the saves still in a left -wal (after a kill or a
        // power cut); where it cannot (no -shm can be made in a read-only directory),
        // immutable reads the main file alone, which holds every save up to the last
        // checkpoint.
        for (const char* mode : {"?mode=ro", "?immutable=1"}) {
            sqlite3* raw = nullptr;
            const std::string uri = fileUri(file) + mode;
            const int rc = sqlite3_open_v2(
                uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                nullptr);
            Connection connection(raw);
            if (rc == SQLITE_OK &&
                checkAndLoad(connection.get(), false, log, values).outcome == Outcome::Ok)
                return true;
        }
        return false;
    }
};

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::~Prefs() {
    if (db_ && hasUnsavedChanges())
        log_.info("prefs: {0} unsaved changes dropped at close", dirty_.size());
}

bool Prefs::open(const std::filesystem::path& file) {
    if (hasUnsavedChanges())
        log_.warning("prefs: reopening drops {0} unsaved changes", dirty_.size());
    db_.reset();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    memoryOnlyReported_ = false;
    opened_ = true;
    path_ = file;
    if (file.empty()) {
        log_.warning("prefs: no file given; preferences stay in memory only");
        return false;
    }

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        log_.warning(
            "prefs: cannot create the directory of {0} ({1}); preferences stay in "
            "memory only",
            file.string(), ec.message());
        return false;
    }

    Failure failure;
    db_ = Db::connect(file, log_, values_, failure);
    if (db_) return true;
    if (failure.outcome == Outcome::Unwritable && !unreadable(file)) {
        values_.clear();
        const bool loaded = pathExists(file) && Db::loadReadOnly(file, log_, values_);
        log_.warning("prefs: cannot write {0} ({1}); preferences stay in memory only{2}",
                     file.string(), failure.reason, loaded ? ", starting from the file" : "");
        return false;
    }

    // Corrupt or unreadable: keep the file for a post-mortem and start from defaults.
    values_.clear();
    std::filesystem::path aside;
    for (int n = 1; n <= kMaxCorruptCopies && aside.empty(); ++n) {
        std::filesystem::path candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (!pathExists(candidate) && !pathExists(withSuffix(candidate, "-wal"))) aside = candidate;
    }
    if (!aside.empty()) std::filesystem::rename(file, aside, ec);
    if (aside.empty() || ec) {
        log_.error(
            "prefs: {0} is not a usable store ({1}) and cannot be moved aside ({2}); "
            "preferences stay in memory only",
            file.string(), failure.reason, ec ? ec.message() : "no free name");
        return false;
    }
    // SQLite usually removes the log of a file it rejected; one it left goes with its file,
    // under the name SQLite looks for, so the pair stays readable and the new store clean.
    const std::filesystem::path wal = withSuffix(file, "-wal");
    if (pathExists(wal)) std::filesystem::rename(wal, withSuffix(aside, "-wal"), ec);
    std::filesystem::remove(withSuffix(file, "-shm"), ec);
    log_.warning(
        "prefs: {0} is not a usable store ({1}); moved aside to {2}, starting from "
        "defaults",
        file.string(), failure.reason, aside.string());

    db_ = Db::connect(file, log_, values_, failure);
    if (db_) return true;
    values_.clear();
    log_.error("prefs: cannot create {0} ({1}); preferences stay in memory only", file.string(),
               failure.reason);
    return false;
}

std::filesystem::path Prefs::defaultPath() {
    auto env = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string_view p = env("KESTREL_PREFS"); !p.empty()) return std::filesystem::path(p);
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (std::filesystem::path xdg(env("XDG_DATA_HOME")); xdg.is_absolute())
        return xdg / "kestrel" / "prefs.db";
    if (std::string_view home = env("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "kestrel" / "prefs.db";
    return std::filesystem::path("kestrel") / "prefs.db";
}

int Prefs::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Prefs::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Prefs::keyFits(std::string_view key) const {
    if (key.size() <= kMaxKeyBytes) return true;
    log_.warning("prefs: a key of {0} bytes refused (at most {1})", key.size(), kMaxKeyBytes);
    return false;
}

void Prefs::setInt(std::string_view key, int value) {
    if (keyFits(key)) put<int>(values_, dirty_, key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    if (!keyFits(key)) return;
    if (std::isnan(value)) {
        log_.warning("prefs: NaN refused for key '{0}'; it keeps its value", key);
        return;
    }
    put<float>(values_, dirty_, key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (!keyFits(key)) return;
    if (value.size() > kMaxStringBytes) {
        log_.warning(
            "prefs: a string of {0} bytes refused for key '{1}' (at most {2}); it keeps "
            "its value",
            value.size(), key, kMaxStringBytes);
        return;
    }
    put<std::string>(values_, dirty_, key, value);
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markDirty(dirty_, key);
}

void Prefs::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool Prefs::save() {
    if (!db_) {
        if (!memoryOnlyReported_) {
            log_.warning("prefs: save failed: the store is in memory only");
            memoryOnlyReported_ = true;
        }
        return false;
    }
    if (!hasUnsavedChanges()) return true;

    sqlite3* db = db_->connection.get();
    auto failed = [&](const char* step, int rc) {
        // The message first: a rollback would replace it. The file keeps the last committed
        // save; the changes stay pending, and the next save (not a retry here) writes them.
        const std::string reason =
            sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (!sqlite3_get_autocommit(db)) run(db_->rollback.get());
        log_.error("prefs: save failed at {0} of {1}: {2}; the changes stay in memory", step,
                   path_.string(), reason);
        return false;
    };
    int rc = run(db_->begin.get());
    if (rc != SQLITE_DONE) return failed("begin", rc);
    if (clearAll_ && (rc = run(db_->clear.get())) != SQLITE_DONE) return failed("delete all", rc);
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            sqlite3_stmt* s = db_->erase.get();
            sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if ((rc = run(s)) != SQLITE_DONE) return failed("delete", rc);
            continue;
        }
        sqlite3_stmt* s = db_->upsert.get();
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(s, 2, int(Type::Int));
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_int(s, 2, int(Type::Float));
            sqlite3_bind_double(s, 3, double(*f));
        } else {
            const std::string& text = std::get<std::string>(it->second);
            sqlite3_bind_int(s, 2, int(Type::String));
            sqlite3_bind_text(s, 3, text.data(), int(text.size()), SQLITE_STATIC);
        }
        if ((rc = run(s)) != SQLITE_DONE) return failed("write", rc);
    }
    if ((rc = run(db_->commit.get())) != SQLITE_DONE) return failed("commit", rc);
    dirty_.clear();
    clearAll_ = false;
    return true;
}

bool Prefs::checkpoint() {
    if (!save()) return false;
    const int rc = sqlite3_wal_checkpoint_v2(db_->connection.get(), nullptr,
                                             SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log_.warning("prefs: checkpoint of {0} failed: {1}; the log still holds every save",
                     path_.string(), sqlite3_errstr(rc));
        return false;
    }
    return true;
}

bool Prefs::isOpen() const {
    return db_ != nullptr;
}

}  // namespace engine
