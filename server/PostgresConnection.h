#pragma once
// The shared engine: one libpqxx connection per pool slot. Statements are prepared once per
// connection; a lost connection marks itself unusable so the pool opens a fresh one, and the
// request that saw it fails with 503 rather than waiting.
#include <map>
#include <memory>

#include "SqlEngine.h"

namespace services {

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);   // throws DbUnavailable
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Dialect dialect() const override { return Dialect::Postgres; }
    void begin(bool writes) override;
    void commit() override;
    void rollback() noexcept override;
    SqlRows query(std::string_view sql, const std::vector<SqlValue>& params) override;
    int64_t changes() const override { return changes_; }
    bool usable() const override { return !broken_; }
    void lockForMigration() override;

private:
    [[noreturn]] void translate();

    struct Pq;   // the libpqxx connection and its open transaction
    std::unique_ptr<Pq> pq_;
    std::map<std::string, std::string, std::less<>> statements_;   // SQL -> prepared name
    int64_t changes_ = 0;
    bool broken_ = false;
};

}  // namespace services
