/*
 * Runs SQL over one libpqxx connection and turns the library's errors into the server's own. begin
 * opens a transaction that query then uses until commit or rollback clears it; with none open,
 * each query commits by itself. Parameters go out as text, and rows come back as text, blobs or
 * nulls. Failures in begin, commit and query pass through translate, which also decides whether
 * the connection is broken, the flag the pool reads through usable.
 */
#include "PostgresConnection.h"

#include <optional>
#include <pqxx/pqxx>

namespace services {

// txn refers to conn, so it is declared second and destroyed first.
struct PostgresConnection::Pq {
    std::unique_ptr<pqxx::connection> conn;
    std::unique_ptr<pqxx::work> txn;
};

namespace {

constexpr unsigned kByteaOid = 17;

std::string hexBytea(const Blob& b) {
    static const char* digits = "0123456789abcdef";
    std::string s = "\\x";
    s.reserve(2 + b.size() * 2);
    for (uint8_t c : b) {
        s.push_back(digits[c >> 4]);
        s.push_back(digits[c & 15]);
    }
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses hexBytea: the text \x0aff gives the bytes 10 and 255.
Blob unhexBytea(std::string_view s) {
    if (s.size() < 2 || s[0] != '\\' || s[1] != 'x') throw std::runtime_error("bytea column not in hex form");
    Blob out;
    out.reserve((s.size() - 2) / 2);
    for (size_t i = 2; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bytea column not in hex form");
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : pq_(std::make_unique<Pq>()) {
    try {
        pq_->conn = std::make_unique<pqxx::connection>(url);
        // Run outside a transaction block, so both settings hold for the whole session and no
        // later rollback undoes them.
        pqxx::nontransaction setup(*pq_->conn);
        // A statement stuck behind a lock answers 503 after a while instead of holding a worker.
        setup.exec("SET statement_timeout = 10000");
        setup.exec("SET lock_timeout = 5000");
        setup.commit();
    } catch (const std::exception& e) {
        // libpq's message names the host and port, never the password.
        throw DbUnavailable(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
}

PostgresConnection::~PostgresConnection() {
    pq_->txn.reset();
    try {
        if (pq_->conn) pq_->conn->disconnect();
    } catch (...) {
    }
}

// Call only from inside a catch block: it rethrows the exception in flight to sort it by type. One
// that matches no handler, such as the error from unhexBytea, leaves unchanged.
void PostgresConnection::translate() {
    try {
        throw;
    } catch (const pqxx::broken_connection& e) {
        broken_ = true;
        throw DbUnavailable(std::string("PostgreSQL connection lost: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
        // The connection went away during the commit, which may or may not have taken effect.
        broken_ = true;
        throw DbUnavailable(std::string("PostgreSQL commit in doubt: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        const std::string state = e.sqlstate();
        // A serialization failure or a deadlock; the connection stays usable.
        if (state == "40001" || state == "40P01") throw DbConflict(e.what());
        // 08: connection exceptions; 57: the server shutting down or a statement cancelled;
        // 55P03: a lock not granted in time; 53: out of resources.
        if (state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0 || state.rfind("53", 0) == 0 || state == "55P03") {
            // Only some of these end the connection. A statement timeout is 57014: it throws
            // DbUnavailable, but the connection can go back to the pool for reuse.
            if (state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03") broken_ = true;
            throw DbUnavailable(std::string("PostgreSQL unavailable: ") + e.what());
        }
        throw std::runtime_error(std::string("PostgreSQL: ") + e.what());
    } catch (const pqxx::usage_error& e) {
        broken_ = true;
        throw std::runtime_error(std::string("PostgreSQL usage: ") + e.what());
    }
}

void PostgresConnection::begin(bool) {
    try {
        pq_->txn = std::make_unique<pqxx::work>(*pq_->conn);
    } catch (...) {
        pq_->txn.reset();
        translate();
    }
}

void PostgresConnection::commit() {
    try {
        pq_->txn->commit();
        pq_->txn.reset();
    } catch (...) {
        pq_->txn.reset();
        translate();
    }
}

void PostgresConnection::rollback() noexcept {
    try {
        if (pq_->txn) pq_->txn->abort();
    } catch (...) {
        // A connection whose rollback failed may still be inside the transaction, so it must not
        // be lent again.
        broken_ = true;
    }
    pq_->txn.reset();
}

// The lock is released when its transaction ends, so begin must come first; on its own the
// statement would let go at once.
void PostgresConnection::lockForMigration() { query("SELECT pg_advisory_xact_lock(865001)", {}); }

SqlRows PostgresConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::vector<std::string> storage;
    // args points into these strings. Without the reserve, growing the vector would move them and
    // leave earlier pointers dangling.
    storage.reserve(params.size());
    std::vector<const char*> args;
    args.reserve(params.size());
    for (const SqlValue& p : params) {
        if (std::holds_alternative<std::nullptr_t>(p)) {
            storage.emplace_back();
            args.push_back(nullptr);
            continue;
        }
        if (const auto* n = std::get_if<int64_t>(&p)) storage.push_back(std::to_string(*n));
        else if (const auto* s = std::get_if<std::string>(&p)) storage.push_back(*s);
        else storage.push_back(hexBytea(std::get<Blob>(p)));
        args.push_back(storage.back().c_str());
    }
    try {
        // Nothing is removed from the map, so its size gives unused names: s1, then s2. An entry
        // is added only once prepare has succeeded.
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            const std::string name = "s" + std::to_string(statements_.size() + 1);
            pq_->conn->prepare(name, std::string(sql));
            it = statements_.emplace(std::string(sql), name).first;
        }
        // Outside begin()/commit() a statement runs on its own (autocommit): its own snapshot,
        // and no BEGIN or COMMIT to wait for.
        std::optional<pqxx::nontransaction> alone;
        if (!pq_->txn) alone.emplace(*pq_->conn);
        pqxx::transaction_base& t = pq_->txn ? static_cast<pqxx::transaction_base&>(*pq_->txn) : *alone;
        const pqxx::result r = t.exec_prepared(it->second, pqxx::prepare::make_dynamic_params(args));
        // Overwritten by the next query that succeeds, so changes must be read before it.
        changes_ = static_cast<int64_t>(r.affected_rows());
        SqlRows rows;
        rows.reserve(r.size());
        const auto columns = r.columns();
        for (const auto& pr : r) {
            SqlRow row;
            row.cells.reserve(columns);
            for (pqxx::row::size_type c = 0; c < columns; ++c) {
                const pqxx::field f = pr[c];
                // Integers too arrive as text: 42 becomes the string 42.
                if (f.is_null()) row.cells.emplace_back(nullptr);
                else if (r.column_type(c) == kByteaOid) row.cells.emplace_back(unhexBytea(std::string_view(f.c_str(), f.size())));
                else row.cells.emplace_back(std::string(f.c_str(), f.size()));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (...) {
        translate();
    }
}

}  // namespace services
