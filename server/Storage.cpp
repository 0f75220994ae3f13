/*
 * Keeps accounts, leaderboards, achievements, link codes and saves in SQL tables. Work runs on a
 * pooled connection, either through transaction(), which commits, rolls back and retries, or
 * through statement(), for a read that fits in one query. A board holds one best per account and
 * period, and a new best also moves counts in rank_counts, from which ranks are summed instead of
 * walking the board. Scores and their counts must therefore change in the same transaction. The
 * current time comes in from the caller as `now`.
 */
#include "Storage.h"

#include <algorithm>
#include <array>

#include "RankIndex.h"
#include "SeoulWeek.h"

namespace services {

// All-time entries share period 0 and weekly ones are keyed by the start of their week, so a new
// week starts with an empty board and nothing has to be deleted.
int64_t periodKey(Period p, int64_t now) { return p == Period::All ? 0 : seoulWeekStart(now); }

// Runs `work` between begin and commit on a connection borrowed anew for each attempt. After a
// conflict `work` runs again from the top, so it must start from fresh local state and have no
// effect outside the database.
template <class F>
auto Storage::transaction(bool writes, F&& work) {
    // PostgreSQL may refuse one of two transactions that met (a deadlock it broke, a
    // serialisation failure); the work is then done again from the start.
    for (int attempt = 0;; ++attempt) {
        auto c = pool_.borrow();
        // Stands outside the try: SQLite's begin gives its write lock back itself when it fails,
        // so there is nothing to roll back yet.
        c->begin(writes);
        try {
            // A void result cannot be held in a variable across the commit, hence the two
            // branches.
            if constexpr (std::is_void_v<decltype(work(*c))>) {
                work(*c);
                c->commit();
                return;
            } else {
                // Held until the commit succeeds, so the caller gets no id or rank from a
                // transaction that was then refused.
                auto result = work(*c);
                c->commit();
                return result;
            }
        } catch (const DbConflict&) {
            c->rollback();
            // Attempts count from 0, so the fifth conflict in a row gives up.
            if (attempt >= 4) throw DbUnavailable("the database kept refusing a transaction");
        } catch (...) {
            c->rollback();
            throw;
        }
    }
}

// Nothing is retried here: a DbConflict goes straight to the caller. `work` should run a single
// query, since a second one would see a later snapshot.
template <class F>
auto Storage::statement(F&& work) {
    // One statement outside an explicit transaction sees one snapshot on both engines, and
    // costs no BEGIN and COMMIT (on PostgreSQL, two round trips of their own).
    auto c = pool_.borrow();
    return work(*c);
}

namespace {

// The rank of the entry in row `e` of scores, as an SQL expression: one plus the index's counts
// before it (RankIndex.h), summed in the statement's snapshot, so a statement can find entries
// and rank them at once.
std::string rankExpression(const std::string& e) {
    // The alias is pasted into the SQL text, so it must come from this code and not from a
    // request.
    const rank::SqlRanges r = rank::beforeSql(e + ".score", e + ".tie");
    // With 3 entries counted by the levels and 2 by the final count, the rank is 1 + 3 + 2 = 6.
    // COALESCE matters because SUM over no rows is null, and one null term would make the whole
    // sum null.
    std::string s = "(1";
    for (size_t level = 0; level < rank::kLevels; ++level)
        s += " + (SELECT COALESCE(SUM(rc.n), 0) FROM rank_counts rc WHERE rc.board = " + e + ".board AND rc.period = " +
             e + ".period AND rc.level = " + std::to_string(level) + " AND rc.bucket >= " + r.from[level] +
             " AND rc.bucket < " + r.to[level] + ")";
    // The levels count whole buckets only, so the entries of equal score from tieFrom up to this
    // one are counted singly. The strict comparison leaves the entry itself out.
    s += " + (SELECT COUNT(*) FROM scores same WHERE same.board = " + e + ".board AND same.period = " + e +
         ".period AND same.score = " + e + ".score AND same.tie >= " + r.tieFrom + " AND same.tie < " + e + ".tie))";
    return s;
}

}  // namespace

void Storage::ping() {
    statement([](SqlConnection& c) { c.query("SELECT 1", {}); });
}

// Makes writers of one account queue on PostgreSQL. The row lock lasts until the transaction ends,
// so this belongs inside transaction(). SQLite needs nothing here, because its write transactions
// already exclude each other.
void Storage::lockAccount(SqlConnection& c, int64_t account) {
    if (c.dialect() == Dialect::Postgres) c.query("SELECT id FROM accounts WHERE id = $1 FOR UPDATE", {account});
}

// The account and its first token are inserted together: if the token insert fails, the account is
// rolled back too. Only the token's hash is stored.
int64_t Storage::createAccount(const std::string& name, const std::string& tokenHash, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        const int64_t id =
            c.query("INSERT INTO accounts (name, created_at) VALUES ($1, $2) RETURNING id", {name, now})[0].integer(0);
        c.query("INSERT INTO tokens (hash, account, created_at) VALUES ($1, $2, $3)", {tokenHash, id, now});
        return id;
    });
}

// Expects the hash, not the token itself, and gives nullopt for an unknown one. Several tokens may
// lead to one account, since link() adds another.
std::optional<Account> Storage::accountForToken(const std::string& tokenHash) {
    return statement([&](SqlConnection& c) -> std::optional<Account> {
        const SqlRows r = c.query(
            "SELECT a.id, a.name, a.created_at FROM tokens t JOIN accounts a ON a.id = t.account WHERE t.hash = $1",
            {tokenHash});
        if (r.empty()) return std::nullopt;
        return Account{r[0].integer(0), r[0].text(1), r[0].integer(2)};
    });
}

std::optional<Account> Storage::account(int64_t id) {
    return statement([&](SqlConnection& c) -> std::optional<Account> {
        const SqlRows r = c.query("SELECT id, name, created_at FROM accounts WHERE id = $1", {id});
        if (r.empty()) return std::nullopt;
        return Account{r[0].integer(0), r[0].text(1), r[0].integer(2)};
    });
}

void Storage::setName(int64_t account, const std::string& name) {
    transaction(true, [&](SqlConnection& c) { c.query("UPDATE accounts SET name = $1 WHERE id = $2", {name, account}); });
}

// The entry must exist, as the first row is read unchecked. submitOne calls this only after
// finding or writing it, and inside the same transaction, so the rank includes the counts just
// changed.
int64_t Storage::rankOf(SqlConnection& c, const std::string& board, int64_t period, int64_t account) {
    // Built once, and as the text stays identical, SQLite's cache of prepared statements finds it
    // again.
    static const std::string sql =
        "SELECT " + rankExpression("s") + " FROM scores s WHERE s.board = $1 AND s.period = $2 AND s.account = $3";
    return c.query(sql, {board, period, account})[0].integer(0);
}

// Raises one account's best on one board and returns the best and its rank. Must run in a write
// transaction with the account locked: it reads the old best, moves the score counts, receives a
// tie from them, moves the tie counts, then writes the entry.
Standing Storage::submitOne(SqlConnection& c, const std::string& board, int64_t period, int64_t account, int64_t score,
                            int64_t now) {
    const SqlRows old = c.query("SELECT score, tie FROM scores WHERE board = $1 AND period = $2 AND account = $3",
                                {board, period, account});
    const bool had = !old.empty();
    // Without an old entry the zeros are mere fillers; `had` goes along to rank::moves to tell
    // them from a real score of 0.
    const int64_t oldScore = had ? old[0].integer(0) : 0, oldTie = had ? old[0].integer(1) : 0;
    // An equal score changes nothing, so the entry keeps its earlier tie and its place. The check
    // is needed for each board: with bests of 900 all-time and 500 this week, a score of 700
    // rewrites only the weekly entry.
    if (had && oldScore >= score) return {oldScore, rankOf(c, board, period, account)};

    // The count changes of a group of levels as one statement, a row per bucket in (level,
    // bucket) order (the order its row locks are taken in). The new score's own count row also
    // hands out the tie: the number of entries that reached that score before. Returns it.
    const auto apply = [&](const std::vector<rank::Delta>& changes) -> int64_t {
        // An INSERT needs at least one row of VALUES.
        if (changes.empty()) return 0;
        std::string sql = "INSERT INTO rank_counts (board, period, level, bucket, n, arrivals) VALUES ";
        std::vector<SqlValue> p = {board, period};
        for (const rank::Delta& d : changes) {
            // Board and period are $1 and $2, shared by all rows. The first row then takes $3 to
            // $6, the second $7 to $10, and a comma precedes each row after the first.
            const size_t at = p.size() + 1;
            sql += (at > 3 ? ", ($1, $2, $" : "($1, $2, $") + std::to_string(at) + ", $" + std::to_string(at + 1) + ", $" +
                   std::to_string(at + 2) + ", $" + std::to_string(at + 3) + ")";
            // Only this row raises `arrivals`. Unlike `n`, which drops when an entry moves to a
            // higher score, `arrivals` does not go down, so a tie once handed out is not given
            // again for that score.
            const bool handsOutTie = d.level == 2 && d.bucket == score;
            p.insert(p.end(), {int64_t{d.level}, d.bucket, d.change, int64_t{handsOutTie ? 1 : 0}});
        }
        // PostgreSQL refuses to update one row twice in such a statement, so `changes` must name
        // each level and bucket once. The updated row stays locked until commit, which keeps two
        // accounts reaching a score together from getting the same tie.
        sql += " ON CONFLICT (board, period, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n,"
               " arrivals = rank_counts.arrivals + excluded.arrivals RETURNING level, bucket, arrivals";
        int64_t tie = 0;
        // RETURNING gives the value after the addition, hence the minus one: the first arrival
        // gets tie 0, the third gets 2.
        for (const SqlRow& r : c.query(sql, p))
            if (r.integer(0) == 2 && r.integer(1) == score) tie = r.integer(2) - 1;
        return tie;
    };
    // The score's own levels first (they do not depend on the tie, and hand it out), then the
    // tie's levels.
    std::vector<rank::Delta> scoreLevels, tieLevels;
    for (const rank::Delta& d : rank::moves(had, oldScore, oldTie, score, 0))
        if (d.level <= 2) scoreLevels.push_back(d);
    const int64_t tie = apply(scoreLevels);
    // Computed again with the real tie. The levels up to 2 are already applied and are left out,
    // or they would be counted twice.
    for (const rank::Delta& d : rank::moves(had, oldScore, oldTie, score, tie))
        if (d.level > 2) tieLevels.push_back(d);
    apply(tieLevels);
    // Comes before rankOf, which reads the score and tie from this row.
    c.query("INSERT INTO scores (board, period, account, score, tie, reached_at) VALUES ($1, $2, $3, $4, $5, $6)"
            " ON CONFLICT (board, period, account) DO UPDATE SET score = $4, tie = $5, reached_at = $6",
            {board, period, account, score, tie, now});
    return {score, rankOf(c, board, period, account)};
}

// Returns the account's standing on the all-time and weekly boards, whether or not this score
// changed them. A read without locks comes first, and only a score that may raise a best goes on
// to the transaction, which reads the bests afresh.
Submitted Storage::submitScore(const std::string& board, int64_t account, int64_t score, int64_t now) {
    // Most submissions beat neither best: those are answered from one read, without the write
    // lock. Bests only rise, so a score at or below both needs no write whatever runs beside it.
    const int64_t week = periodKey(Period::Week, now);
    static const std::string standings = "SELECT s.period, s.score, " + rankExpression("s") +
                                         " FROM scores s WHERE s.board = $1 AND s.account = $2 AND s.period IN (0, $3)";
    const auto unchanged = statement([&](SqlConnection& c) -> std::optional<Submitted> {
        Submitted s;
        int found = 0;
        for (const SqlRow& r : c.query(standings, {board, account, week})) {
            if (r.integer(1) < score) return std::nullopt;
            (r.integer(0) == 0 ? s.all : s.week) = {r.integer(1), r.integer(2)};
            ++found;
        }
        // Fewer than two rows means one board has no entry for the account yet, as with the first
        // score of a new week, so a write is needed.
        if (found < 2) return std::nullopt;
        return s;
    });
    if (unchanged) return *unchanged;
    return transaction(true, [&](SqlConnection& c) {
        // Taken before submitOne reads the old best. Otherwise two submissions for one account
        // could both see the same old entry and both take it out of the counts.
        lockAccount(c, account);
        Submitted s;
        s.all = submitOne(c, board, 0, account, score, now);
        s.week = submitOne(c, board, week, account, score, now);
        return s;
    });
}

// Ranks are simply positions from 1, which agree with rankExpression because both order by higher
// score, then lower tie. `limit` goes to the query as given, so its range is the caller's concern.
std::vector<BoardEntry> Storage::top(const std::string& board, Period period, int64_t limit, int64_t now) {
    return statement([&](SqlConnection& c) {
        const SqlRows r = c.query(
            "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account"
            " WHERE s.board = $1 AND s.period = $2 ORDER BY s.score DESC, s.tie ASC LIMIT $3",
            {board, periodKey(period, now), limit});
        std::vector<BoardEntry> out;
        out.reserve(r.size());
        for (size_t i = 0; i < r.size(); ++i)
            out.push_back({static_cast<int64_t>(i) + 1, r[i].integer(0), r[i].text(1), r[i].integer(2)});
        return out;
    });
}

// Returns up to five entries above the account, its own, and up to five below, in board order, or
// nullopt when the account has no entry for the period.
std::optional<Neighbourhood> Storage::around(const std::string& board, Period period, int64_t account, int64_t now) {
    constexpr int64_t kEach = 5;
    // One statement, so the rank and the neighbours come from one snapshot, in one round trip:
    // the account's entry with its rank (part 0), then four ranges of the board's index, up to
    // five entries each: the same score reached earlier (1) and higher scores (2) above it; the
    // same score reached later (3) and lower scores (4) below it.
    static const std::string sql = [] {
        // Yields null when the account has no entry. Comparisons with null match nothing, so the
        // neighbour parts then come back empty as well.
        const auto mine = [](const char* column) {
            return std::string("(SELECT m.") + column +
                   " FROM scores m WHERE m.board = $1 AND m.period = $2 AND m.account = $3)";
        };
        // The ORDER BY and LIMIT sit in a subquery so that they apply to this part and not to the
        // whole union. The constant `place` only keeps the columns of the parts alike.
        const auto part = [&](int n, const std::string& where, const char* order) {
            return " UNION ALL SELECT * FROM (SELECT " + std::to_string(n) +
                   " AS part, x.account, a.name, x.score, x.tie, 0 AS place FROM scores x JOIN accounts a ON a.id = x.account"
                   " WHERE x.board = $1 AND x.period = $2 AND " + where + " ORDER BY " + order + " LIMIT " +
                   std::to_string(kEach) + ") AS p" + std::to_string(n);
        };
        // Only the account's own row pays for the rank sums; the neighbours' ranks follow by
        // counting outwards from it.
        return "SELECT 0 AS part, s.account, a.name, s.score, s.tie, " + rankExpression("s") +
               " AS place FROM scores s JOIN accounts a ON a.id = s.account"
               " WHERE s.board = $1 AND s.period = $2 AND s.account = $3" +
               part(1, "x.score = " + mine("score") + " AND x.tie < " + mine("tie"), "x.tie DESC") +
               part(2, "x.score > " + mine("score"), "x.score ASC, x.tie DESC") +
               part(3, "x.score = " + mine("score") + " AND x.tie > " + mine("tie"), "x.tie ASC") +
               part(4, "x.score < " + mine("score"), "x.score DESC, x.tie ASC");
    }();
    const SqlRows rows = statement([&](SqlConnection& c) { return c.query(sql, {board, periodKey(period, now), account}); });
    // The tie is kept beside the entry because the sort needs it and the result does not carry it.
    struct Found {
        BoardEntry entry;
        int64_t tie;
    };
    std::array<std::vector<Found>, 5> parts;
    int64_t rank = 0;
    for (const SqlRow& r : rows) {
        const auto n = static_cast<size_t>(r.integer(0));
        if (n >= parts.size()) continue;
        parts[n].push_back({{0, r.integer(1), r.text(2), r.integer(3)}, r.integer(4)});
        if (n == 0) rank = r.integer(5);
    }
    if (parts[0].empty()) return std::nullopt;
    // Board order (higher score first, then earlier tie); a union keeps no order of its own.
    const auto boardOrder = [](const Found& a, const Found& b) {
        return a.entry.score != b.entry.score ? a.entry.score > b.entry.score : a.tie < b.tie;
    };
    for (auto& p : parts) std::sort(p.begin(), p.end(), boardOrder);
    // Above, nearest first: the same score's (the last ones in board order), then higher scores'.
    std::vector<BoardEntry> above;
    // Read from the back, since the last in board order is the nearest. With 2 entries here, the
    // next loop adds at most 3 higher scores.
    for (size_t i = parts[1].size(); i-- > 0 && above.size() < kEach;) above.push_back(parts[1][i].entry);
    for (size_t i = parts[2].size(); i-- > 0 && above.size() < kEach;) above.push_back(parts[2][i].entry);
    std::vector<BoardEntry> below;
    // Below the account, board order already runs from nearest to farthest, so these are read
    // forwards.
    for (const Found& f : parts[3])
        if (below.size() < kEach) below.push_back(f.entry);
    for (const Found& f : parts[4])
        if (below.size() < kEach) below.push_back(f.entry);
    Neighbourhood n;
    n.me = {parts[0][0].entry.score, rank};
    // above[0] is the nearest, so walking backwards puts the farthest first. At rank 8 with five
    // above, i = 4 gets 8 - 4 - 1 = 3 and i = 0 gets 7; the entries below continue from 9.
    for (size_t i = above.size(); i-- > 0;) {
        above[i].rank = rank - static_cast<int64_t>(i) - 1;
        n.entries.push_back(above[i]);
    }
    n.entries.push_back({rank, account, parts[0][0].entry.name, n.me.best});
    for (size_t i = 0; i < below.size(); ++i) {
        below[i].rank = rank + static_cast<int64_t>(i) + 1;
        n.entries.push_back(below[i]);
    }
    return n;
}

// Returns when the achievement was first unlocked: a repeated call leaves the stored time alone
// and gives it back.
int64_t Storage::unlock(int64_t account, const std::string& id, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        c.query("INSERT INTO achievements (account, id, unlocked_at) VALUES ($1, $2, $3)"
                " ON CONFLICT (account, id) DO NOTHING",
                {account, id, now});
        // A separate SELECT, because RETURNING gives no row when DO NOTHING skips the insert.
        return c.query("SELECT unlocked_at FROM achievements WHERE account = $1 AND id = $2", {account, id})[0].integer(0);
    });
}

std::vector<Achievement> Storage::achievements(int64_t account) {
    return statement([&](SqlConnection& c) {
        std::vector<Achievement> out;
        for (const SqlRow& r :
             c.query("SELECT id, unlocked_at FROM achievements WHERE account = $1 ORDER BY unlocked_at, id", {account}))
            out.push_back({r.text(0), r.integer(1)});
        return out;
    });
}

void Storage::addLinkCode(int64_t account, const std::string& codeHash, int64_t expiresAt) {
    transaction(true, [&](SqlConnection& c) {
        // Spent and expired codes go when a new one is made: the table stays small.
        c.query("DELETE FROM link_codes WHERE expires_at < $1", {expiresAt - 86400});
        c.query("INSERT INTO link_codes (hash, account, expires_at, used) VALUES ($1, $2, $3, 0)",
                {codeHash, account, expiresAt});
    });
}

// Trades a link code for a new token on the code's account. The lockout is checked first, so a
// locked address is refused even with a correct code, and its code is not spent.
LinkOutcome Storage::link(const std::string& codeHash, const std::string& address, const std::string& newTokenHash,
                          int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        LinkOutcome out;
        // On PostgreSQL this holds the address's row, if it has one, until commit, so attempts
        // from one address queue up.
        const SqlRows lock = c.query(
            std::string("SELECT locked_until FROM link_failures WHERE address = $1") + std::string(forUpdate(c.dialect())),
            {address});
        if (!lock.empty() && lock[0].integer(0) > now) {
            out.kind = LinkOutcome::Kind::LockedOut;
            out.retryAfter = lock[0].integer(0) - now;
            return out;
        }
        // Taking the code and marking it used is one statement: two servers given the same code
        // at once cannot both use it.
        const SqlRows used = codeHash.empty() ? SqlRows{}
                                              : c.query("UPDATE link_codes SET used = 1 WHERE hash = $1 AND used = 0"
                                                        " AND expires_at > $2 RETURNING account",
                                                        {codeHash, now});
        // A returned row means the code existed, was unused and had not expired. An empty hash
        // skips the update and counts as a wrong code.
        if (!used.empty()) {
            out.kind = LinkOutcome::Kind::Linked;
            out.account = used[0].integer(0);
            // Shares the transaction with the update above: if this insert fails, the code becomes
            // usable again.
            c.query("INSERT INTO tokens (hash, account, created_at) VALUES ($1, $2, $3)", {newTokenHash, out.account, now});
            return out;
        }
        // Counts failures per address within a window. A window that began kLinkWindow ago or
        // earlier restarts at 1, otherwise the count rises by one. Both CASE expressions see the
        // row as it was before the update, so they judge the same window_start.
        const int64_t failures =
            c.query("INSERT INTO link_failures (address, failures, window_start, locked_until) VALUES ($1, 1, $2, 0)"
                    " ON CONFLICT (address) DO UPDATE SET"
                    " failures = CASE WHEN link_failures.window_start <= $3 THEN 1 ELSE link_failures.failures + 1 END,"
                    " window_start = CASE WHEN link_failures.window_start <= $3 THEN $2 ELSE link_failures.window_start END"
                    " RETURNING failures",
                    {address, now, now - kLinkWindow})[0]
                .integer(0);
        // The attempt that reaches the limit is still answered as a wrong code; the lockout meets
        // the next one. The count restarts at 0 for the time after it.
        if (failures >= kLinkFailures)
            c.query("UPDATE link_failures SET failures = 0, window_start = $2, locked_until = $3 WHERE address = $1",
                    {address, now, now + kLinkLockout});
        // Must return normally: an exception would roll back the failure just counted.
        out.kind = LinkOutcome::Kind::WrongCode;
        return out;
    });
}

// Stores a save only if the caller knows the current one: `ifMatch` is the generation it last saw,
// or nullopt when it expects none. A mismatch writes nothing.
SaveOutcome Storage::putSave(int64_t account, std::optional<int64_t> ifMatch, const Blob& archive,
                             const std::string& summaryJson, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        // Locks the account and not the save, which may not exist yet. Without it, two uploads on
        // PostgreSQL could both match generation 4 and one would overwrite the other.
        lockAccount(c, account);
        const SqlRows r =
            c.query("SELECT generation, updated_at, summary FROM saves WHERE account = $1", {account});
        SaveOutcome out;
        // With generation 4 stored, only `ifMatch` 4 fits, and the new save becomes 5. With
        // nothing stored, only a missing `ifMatch` fits.
        const bool fits = r.empty() ? !ifMatch.has_value() : (ifMatch && *ifMatch == r[0].integer(0));
        if (!fits) {
            // Describes the save that stands in the way, with its archive left empty; the query
            // above does not fetch it.
            if (!r.empty()) out.current = StoredSave{r[0].integer(0), r[0].integer(1), {}, r[0].text(2)};
            return out;
        }
        out.stored = true;
        out.updatedAt = now;
        if (r.empty()) {
            out.generation = 1;
            c.query("INSERT INTO saves (account, generation, updated_at, archive, summary) VALUES ($1, 1, $2, $3, $4)",
                    {account, now, archive, summaryJson});
        } else {
            out.generation = r[0].integer(0) + 1;
            c.query("UPDATE saves SET generation = $2, updated_at = $3, archive = $4, summary = $5 WHERE account = $1",
                    {account, out.generation, now, archive, summaryJson});
        }
        return out;
    });
}

// Fetches the archive along with its generation, which the caller can hand back to putSave as
// `ifMatch`. Gives nullopt when nothing is stored.
std::optional<StoredSave> Storage::getSave(int64_t account) {
    return statement([&](SqlConnection& c) -> std::optional<StoredSave> {
        const SqlRows r =
            c.query("SELECT generation, updated_at, archive, summary FROM saves WHERE account = $1", {account});
        if (r.empty()) return std::nullopt;
        return StoredSave{r[0].integer(0), r[0].integer(1), r[0].blob(2), r[0].text(3)};
    });
}

}  // namespace services
