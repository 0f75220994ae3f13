#pragma once
// The embedded engine: one SQLite file in WAL mode (readers never wait for the writer), one
// connection per pool slot. Writers of one process take turns on a lock of their own before
// SQLite's, so a writer never sleeps in SQLite's busy handler behind another.
#include <map>
#include <memory>
#include <mutex>

#include "SqlEngine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services {

class SqliteConnection final : public SqlConnection {
public:
    // Opens (and creates) the file; throws DbUnavailable when it cannot.
    SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> writeLock);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    void begin(bool writes) override;
    void commit() override;
    void rollback() noexcept override;
    SqlRows query(std::string_view sql, const std::vector<SqlValue>& params) override;
    int64_t changes() const override;
    bool usable() const override { return db_ != nullptr; }
    void lockForMigration() override {}

private:
    sqlite3_stmt* prepared(std::string_view sql);
    void exec(const char* sql);
    [[noreturn]] void fail(int rc, std::string_view what) const;

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::shared_ptr<std::mutex> writeLock_;
    std::unique_lock<std::mutex> writing_;
};

}  // namespace services
