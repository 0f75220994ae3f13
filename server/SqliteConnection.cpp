#include "SqliteConnection.h"

#include <sqlite3.h>

namespace services {

namespace {

// "$1" -> "?1": SQLite numbers "?NNN" parameters by their digits, as PostgreSQL does "$NNN".
std::string sqliteText(std::string_view sql) {
    std::string out(sql);
    for (char& c : out)
        if (c == '$') c = '?';
    return out;
}

// Two process-wide mutexes inside SQLite that request threads would otherwise queue for (and
// wake each other through the kernel) more than they run SQL:
// - allocation statistics, taken on every malloc and free: nothing here reads them, so off;
// - the page cache's page buffers: in WAL mode a connection drops its whole cache whenever
//   another one has committed since its last transaction, so under a steady trickle of writes
//   every read refetches its pages, and each page buffer from the general allocator passes that
//   mutex twice. A bulk of 128 page buffers per connection (about half a megabyte, more than a
//   board read touches) is recycled by the connection alone.
// These are process-wide and can only be set before the library initialises; if something
// else started SQLite first, the calls are refused and everything still works, only slower.
void configureSqliteOnce() {
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 128);
        return true;
    }();
    (void)done;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> writeLock)
    : writeLock_(std::move(writeLock)), writing_(*writeLock_, std::defer_lock) {
    configureSqliteOnce();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbUnavailable("cannot open the SQLite file " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL keeps every committed transaction through a crash of the process; only a
    // power cut can lose the last few, never tear one.
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw DbUnavailable("SQLite is busy: " + why);
        throw std::runtime_error("SQLite: " + why);
    }
}

void SqliteConnection::fail(int rc, std::string_view what) const {
    std::string why = std::string(what) + ": " + sqlite3_errmsg(db_);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw DbUnavailable("SQLite is busy (" + why + ")");
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)
        throw DbUnavailable("SQLite cannot write (" + why + ")");
    throw std::runtime_error("SQLite: " + why);
}

void SqliteConnection::begin(bool writes) {
    if (writes) {
        writing_.lock();
        try {
            exec("BEGIN IMMEDIATE");
        } catch (...) {
            writing_.unlock();
            throw;
        }
    } else {
        exec("BEGIN");
    }
}

void SqliteConnection::commit() {
    try {
        exec("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
    if (writing_.owns_lock()) writing_.unlock();
}

void SqliteConnection::rollback() noexcept {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (writing_.owns_lock()) writing_.unlock();
}

sqlite3_stmt* SqliteConnection::prepared(std::string_view sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    const std::string text = sqliteText(sql);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      nullptr);
    if (rc != SQLITE_OK) fail(rc, "prepare");
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

SqlRows SqliteConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = prepared(sql);
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{stmt};
    for (size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        const SqlValue& p = params[i];
        if (const auto* n = std::get_if<int64_t>(&p)) rc = sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* s = std::get_if<std::string>(&p))
            rc = sqlite3_bind_text64(stmt, at, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else if (const auto* b = std::get_if<Blob>(&p))
            rc = sqlite3_bind_blob64(stmt, at, b->data(), b->size(), SQLITE_TRANSIENT);
        else rc = sqlite3_bind_null(stmt, at);
        if (rc != SQLITE_OK) fail(rc, "bind");
    }
    SqlRows rows;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) fail(rc, "step");
        SqlRow row;
        const int n = sqlite3_column_count(stmt);
        row.cells.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row.cells.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row.cells.emplace_back(static_cast<int64_t>(sqlite3_column_double(stmt, c))); break;
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.cells.emplace_back(std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                break;
            }
            case SQLITE_BLOB: {
                const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, c));
                row.cells.emplace_back(Blob(p, p + sqlite3_column_bytes(stmt, c)));
                break;
            }
            default: row.cells.emplace_back(nullptr);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

}  // namespace services
