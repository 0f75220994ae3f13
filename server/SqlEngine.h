#pragma once
// The two database engines behind one small face: a connection runs parameterised SQL and
// returns rows of text, integers or bytes. Statements are written once, with $1..$N
// placeholders, in the SQL that SQLite and PostgreSQL share; the few words where the two differ
// (the id column, the bytes type, row locks) come from the connection's Dialect. No value ever
// reaches the SQL text itself: every outside value is a bound parameter.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

using Blob = std::vector<uint8_t>;

// A bound parameter or a column's value.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string, Blob>;

struct SqlRow {
    std::vector<SqlValue> cells;
    bool isNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(cells.at(i)); }
    int64_t integer(size_t i) const;          // an integer column (or its decimal text)
    const std::string& text(size_t i) const;
    const Blob& blob(size_t i) const;
};

using SqlRows = std::vector<SqlRow>;

// The database cannot be reached or refused to work (a restart, a lost connection, a lock held
// too long): the request gets 503 and the next one tries again.
struct DbUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Two transactions met on one row (PostgreSQL's serialisation failure or deadlock): retried.
struct DbConflict : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Dialect { Sqlite, Postgres };

// One connection, used by one thread at a time (the pool hands it out).
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual Dialect dialect() const = 0;
    // Starts a transaction that will write (SQLite takes the write lock at once, so two writers
    // never deadlock on an upgrade), or one that only reads several statements.
    virtual void begin(bool writes) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // Inside begin()/commit(), part of that transaction; outside, the statement runs on its own
    // (autocommit), in one snapshot of its own on both engines and without the round trips of a
    // BEGIN and a COMMIT: how the reads that fit in one statement run.
    virtual SqlRows query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // Rows changed by the last statement.
    virtual int64_t changes() const = 0;
    // False once the connection is known to be lost; the pool then opens a new one.
    virtual bool usable() const = 0;
    // Serialises schema migration between processes (PostgreSQL's advisory lock; SQLite's
    // write lock already does it).
    virtual void lockForMigration() = 0;
};

// " FOR UPDATE" where the engine knows row locks, "" for SQLite (whose write transaction
// holds the whole file).
inline std::string_view forUpdate(Dialect d) { return d == Dialect::Postgres ? " FOR UPDATE" : ""; }

}  // namespace services
