#include "Schema.h"

#include <array>
#include <string>

namespace services {

namespace {

// Each step: statements with {ID} (an auto-numbered key) and {BYTES} (a byte string).
const std::vector<std::vector<const char*>>& steps() {
    static const std::vector<std::vector<const char*>> s = {
        {
            "CREATE TABLE accounts (id {ID}, name TEXT NOT NULL, created_at BIGINT NOT NULL)",
            // Only the SHA-256 of a token is kept: a copy of the database signs nobody in.
            "CREATE TABLE tokens (hash TEXT PRIMARY KEY, account BIGINT NOT NULL REFERENCES accounts(id),"
            " created_at BIGINT NOT NULL)",
            // One row per board, period (0: all time; else the week's first second) and account:
            // the best score and `tie`, the order in which its holders reached that score.
            "CREATE TABLE scores (board TEXT NOT NULL, period BIGINT NOT NULL, account BIGINT NOT NULL,"
            " score BIGINT NOT NULL, tie BIGINT NOT NULL, reached_at BIGINT NOT NULL,"
            " PRIMARY KEY (board, period, account))",
            "CREATE INDEX scores_order ON scores (board, period, score DESC, tie)",
            // How many entries fall in each bucket of the rank's levels (RankIndex.h), so a
            // rank is a few short sums, whatever the rank.
            "CREATE TABLE rank_counts (board TEXT NOT NULL, period BIGINT NOT NULL, level BIGINT NOT NULL,"
            " bucket BIGINT NOT NULL, n BIGINT NOT NULL, arrivals BIGINT NOT NULL,"
            " PRIMARY KEY (board, period, level, bucket))",
            "CREATE TABLE achievements (account BIGINT NOT NULL REFERENCES accounts(id), id TEXT NOT NULL,"
            " unlocked_at BIGINT NOT NULL, PRIMARY KEY (account, id))",
            "CREATE TABLE link_codes (hash TEXT PRIMARY KEY, account BIGINT NOT NULL REFERENCES accounts(id),"
            " expires_at BIGINT NOT NULL, used BIGINT NOT NULL)",
            "CREATE TABLE link_failures (address TEXT PRIMARY KEY, failures BIGINT NOT NULL,"
            " window_start BIGINT NOT NULL, locked_until BIGINT NOT NULL)",
            "CREATE TABLE saves (account BIGINT PRIMARY KEY REFERENCES accounts(id), generation BIGINT NOT NULL,"
            " updated_at BIGINT NOT NULL, archive {BYTES} NOT NULL, summary TEXT NOT NULL)",
        },
        {
            // The board's order with the account in it: the top of a board and an entry's
            // neighbours are read from the index alone, without a visit to each entry's row.
            "CREATE INDEX scores_board ON scores (board, period, score DESC, tie, account)",
            "DROP INDEX scores_order",
        },
    };
    return s;
}

std::string dialectText(std::string text, Dialect d) {
    auto replace = [&](std::string_view from, std::string_view to) {
        for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    };
    replace("{ID}", d == Dialect::Postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY");
    replace("{BYTES}", d == Dialect::Postgres ? "BYTEA" : "BLOB");
    return text;
}

int currentVersion(SqlConnection& c) {
    const SqlRows rows = c.query("SELECT version FROM schema_version", {});
    return rows.empty() ? 0 : static_cast<int>(rows[0].integer(0));
}

}  // namespace

int schemaVersion() { return static_cast<int>(steps().size()); }

int migrate(ConnectionPool& pool) {
    auto c = pool.borrow();
    // The version table itself, made by whoever gets there first.
    c->begin(true);
    try {
        c->lockForMigration();
        c->query("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", {});
        if (c->query("SELECT COUNT(*) FROM schema_version", {})[0].integer(0) == 0)
            c->query("INSERT INTO schema_version (version) VALUES (0)", {});
        c->commit();
    } catch (...) {
        c->rollback();
        throw;
    }
    int before = -1;
    for (;;) {
        c->begin(true);
        try {
            c->lockForMigration();   // a second process starting at once waits here, then sees the step done
            const int v = currentVersion(*c);
            if (before < 0) before = v;
            if (v > schemaVersion())
                throw std::runtime_error("the database's schema (version " + std::to_string(v) +
                                         ") is newer than this server's (" + std::to_string(schemaVersion()) + ")");
            if (v == schemaVersion()) {
                c->commit();
                return before;
            }
            for (const char* sql : steps()[static_cast<size_t>(v)]) c->query(dialectText(sql, c->dialect()), {});
            c->query("UPDATE schema_version SET version = $1", {int64_t{v + 1}});
            c->commit();
        } catch (...) {
            c->rollback();
            throw;
        }
    }
}

}  // namespace services
