#include "Storage.h"

#include "RankIndex.h"
#include "SeoulWeek.h"

namespace services {

int64_t periodKey(Period p, int64_t now) { return p == Period::All ? 0 : seoulWeekStart(now); }

template <class F>
auto Storage::transaction(bool writes, F&& work) {
    // PostgreSQL may refuse one of two transactions that met (a deadlock it broke, a
    // serialisation failure); the work is then done again from the start.
    for (int attempt = 0;; ++attempt) {
        auto c = pool_.borrow();
        c->begin(writes);
        try {
            if constexpr (std::is_void_v<decltype(work(*c))>) {
                work(*c);
                c->commit();
                return;
            } else {
                auto result = work(*c);
                c->commit();
                return result;
            }
        } catch (const DbConflict&) {
            c->rollback();
            if (attempt >= 4) throw DbUnavailable("the database kept refusing a transaction");
        } catch (...) {
            c->rollback();
            throw;
        }
    }
}

void Storage::ping() {
    transaction(false, [](SqlConnection& c) { c.query("SELECT 1", {}); });
}

void Storage::lockAccount(SqlConnection& c, int64_t account) {
    if (c.dialect() == Dialect::Postgres) c.query("SELECT id FROM accounts WHERE id = $1 FOR UPDATE", {account});
}

int64_t Storage::createAccount(const std::string& name, const std::string& tokenHash, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        const int64_t id =
            c.query("INSERT INTO accounts (name, created_at) VALUES ($1, $2) RETURNING id", {name, now})[0].integer(0);
        c.query("INSERT INTO tokens (hash, account, created_at) VALUES ($1, $2, $3)", {tokenHash, id, now});
        return id;
    });
}

std::optional<Account> Storage::accountForToken(const std::string& tokenHash) {
    return transaction(false, [&](SqlConnection& c) -> std::optional<Account> {
        const SqlRows r = c.query(
            "SELECT a.id, a.name, a.created_at FROM tokens t JOIN accounts a ON a.id = t.account WHERE t.hash = $1",
            {tokenHash});
        if (r.empty()) return std::nullopt;
        return Account{r[0].integer(0), r[0].text(1), r[0].integer(2)};
    });
}

std::optional<Account> Storage::account(int64_t id) {
    return transaction(false, [&](SqlConnection& c) -> std::optional<Account> {
        const SqlRows r = c.query("SELECT id, name, created_at FROM accounts WHERE id = $1", {id});
        if (r.empty()) return std::nullopt;
        return Account{r[0].integer(0), r[0].text(1), r[0].integer(2)};
    });
}

void Storage::setName(int64_t account, const std::string& name) {
    transaction(true, [&](SqlConnection& c) { c.query("UPDATE accounts SET name = $1 WHERE id = $2", {name, account}); });
}

int64_t Storage::rankOf(SqlConnection& c, const std::string& board, int64_t period, int64_t score, int64_t tie) {
    const rank::Ranges r = rank::before(score, tie);
    // One statement, so the six parts are counted in one snapshot.
    static const std::string sql = [] {
        std::string s = "SELECT ";
        for (int level = 0; level < rank::kLevels; ++level) {
            const std::string from = "$" + std::to_string(3 + level * 2), to = "$" + std::to_string(4 + level * 2);
            s += "(SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND period = $2 AND level = " +
                 std::to_string(level) + " AND bucket >= " + from + " AND bucket < " + to + ") + ";
        }
        s += "(SELECT COUNT(*) FROM scores WHERE board = $1 AND period = $2 AND score = $13 AND tie >= $14 AND tie < $15)";
        return s;
    }();
    std::vector<SqlValue> p = {board, period};
    for (int level = 0; level < rank::kLevels; ++level) {
        p.emplace_back(r.from[static_cast<size_t>(level)]);
        p.emplace_back(r.to[static_cast<size_t>(level)]);
    }
    p.emplace_back(score);
    p.emplace_back(r.tieFrom);
    p.emplace_back(tie);
    return 1 + c.query(sql, p)[0].integer(0);
}

Standing Storage::submitOne(SqlConnection& c, const std::string& board, int64_t period, int64_t account, int64_t score,
                            int64_t now) {
    const SqlRows old = c.query("SELECT score, tie FROM scores WHERE board = $1 AND period = $2 AND account = $3",
                                {board, period, account});
    const bool had = !old.empty();
    const int64_t oldScore = had ? old[0].integer(0) : 0, oldTie = had ? old[0].integer(1) : 0;
    if (had && oldScore >= score) return {oldScore, rankOf(c, board, period, oldScore, oldTie)};

    const auto apply = [&](const rank::Delta& d) {
        c.query("INSERT INTO rank_counts (board, period, level, bucket, n, arrivals) VALUES ($1, $2, $3, $4, $5, 0)"
                " ON CONFLICT (board, period, level, bucket) DO UPDATE SET n = rank_counts.n + $5",
                {board, period, int64_t{d.level}, d.bucket, d.change});
    };
    // The score's own levels first (they do not depend on the tie); the new score's count row
    // also hands out the tie, as the number of entries that reached it before.
    int64_t tie = 0;
    for (const rank::Delta& d : rank::moves(had, oldScore, oldTie, score, 0)) {
        if (d.level > 2) continue;
        if (d.level == 2 && d.bucket == score) {
            tie = c.query("INSERT INTO rank_counts (board, period, level, bucket, n, arrivals) VALUES ($1, $2, 2, $3, 1, 1)"
                          " ON CONFLICT (board, period, level, bucket) DO UPDATE SET n = rank_counts.n + 1,"
                          " arrivals = rank_counts.arrivals + 1 RETURNING arrivals",
                          {board, period, score})[0]
                      .integer(0) -
                  1;
        } else {
            apply(d);
        }
    }
    for (const rank::Delta& d : rank::moves(had, oldScore, oldTie, score, tie))
        if (d.level > 2) apply(d);
    c.query("INSERT INTO scores (board, period, account, score, tie, reached_at) VALUES ($1, $2, $3, $4, $5, $6)"
            " ON CONFLICT (board, period, account) DO UPDATE SET score = $4, tie = $5, reached_at = $6",
            {board, period, account, score, tie, now});
    return {score, rankOf(c, board, period, score, tie)};
}

Submitted Storage::submitScore(const std::string& board, int64_t account, int64_t score, int64_t now) {
    // Most submissions beat neither best: those are answered from a read, without the write
    // lock. Bests only rise, so a score at or below both needs no write whatever runs beside it.
    const int64_t week = periodKey(Period::Week, now);
    const auto unchanged = transaction(false, [&](SqlConnection& c) -> std::optional<Submitted> {
        Submitted s;
        for (const auto& [period, standing] : {std::pair{int64_t{0}, &s.all}, std::pair{week, &s.week}}) {
            const SqlRows r = c.query("SELECT score, tie FROM scores WHERE board = $1 AND period = $2 AND account = $3",
                                      {board, period, account});
            if (r.empty() || r[0].integer(0) < score) return std::nullopt;
            *standing = {r[0].integer(0), rankOf(c, board, period, r[0].integer(0), r[0].integer(1))};
        }
        return s;
    });
    if (unchanged) return *unchanged;
    return transaction(true, [&](SqlConnection& c) {
        lockAccount(c, account);
        Submitted s;
        s.all = submitOne(c, board, 0, account, score, now);
        s.week = submitOne(c, board, week, account, score, now);
        return s;
    });
}

std::vector<BoardEntry> Storage::top(const std::string& board, Period period, int64_t limit, int64_t now) {
    return transaction(false, [&](SqlConnection& c) {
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

std::optional<Neighbourhood> Storage::around(const std::string& board, Period period, int64_t account, int64_t now) {
    constexpr int64_t kEach = 5;
    return transaction(false, [&](SqlConnection& c) -> std::optional<Neighbourhood> {
        const int64_t key = periodKey(period, now);
        const SqlRows mine = c.query(
            "SELECT s.score, s.tie, a.name FROM scores s JOIN accounts a ON a.id = s.account"
            " WHERE s.board = $1 AND s.period = $2 AND s.account = $3",
            {board, key, account});
        if (mine.empty()) return std::nullopt;
        const int64_t score = mine[0].integer(0), tie = mine[0].integer(1);
        Neighbourhood n;
        n.me = {score, rankOf(c, board, key, score, tie)};
        const auto read = [&](const char* sql, std::vector<SqlValue> p) {
            std::vector<BoardEntry> out;
            for (const SqlRow& r : c.query(sql, p)) out.push_back({0, r.integer(0), r.text(1), r.integer(2)});
            return out;
        };
        // Above: the same score reached earlier, then higher scores (nearest first). Each part
        // is one range of the board's index.
        std::vector<BoardEntry> above = read(
            "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account"
            " WHERE s.board = $1 AND s.period = $2 AND s.score = $3 AND s.tie < $4 ORDER BY s.tie DESC LIMIT $5",
            {board, key, score, tie, kEach});
        if (static_cast<int64_t>(above.size()) < kEach) {
            auto more = read(
                "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account"
                " WHERE s.board = $1 AND s.period = $2 AND s.score > $3 ORDER BY s.score ASC, s.tie DESC LIMIT $4",
                {board, key, score, kEach - static_cast<int64_t>(above.size())});
            above.insert(above.end(), more.begin(), more.end());
        }
        std::vector<BoardEntry> below = read(
            "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account"
            " WHERE s.board = $1 AND s.period = $2 AND s.score = $3 AND s.tie > $4 ORDER BY s.tie ASC LIMIT $5",
            {board, key, score, tie, kEach});
        if (static_cast<int64_t>(below.size()) < kEach) {
            auto more = read(
                "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account"
                " WHERE s.board = $1 AND s.period = $2 AND s.score < $3 ORDER BY s.score DESC, s.tie ASC LIMIT $4",
                {board, key, score, kEach - static_cast<int64_t>(below.size())});
            below.insert(below.end(), more.begin(), more.end());
        }
        for (size_t i = above.size(); i-- > 0;) {
            above[i].rank = n.me.rank - static_cast<int64_t>(i) - 1;
            n.entries.push_back(above[i]);
        }
        n.entries.push_back({n.me.rank, account, mine[0].text(2), score});
        for (size_t i = 0; i < below.size(); ++i) {
            below[i].rank = n.me.rank + static_cast<int64_t>(i) + 1;
            n.entries.push_back(below[i]);
        }
        return n;
    });
}

int64_t Storage::unlock(int64_t account, const std::string& id, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        c.query("INSERT INTO achievements (account, id, unlocked_at) VALUES ($1, $2, $3)"
                " ON CONFLICT (account, id) DO NOTHING",
                {account, id, now});
        return c.query("SELECT unlocked_at FROM achievements WHERE account = $1 AND id = $2", {account, id})[0].integer(0);
    });
}

std::vector<Achievement> Storage::achievements(int64_t account) {
    return transaction(false, [&](SqlConnection& c) {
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

LinkOutcome Storage::link(const std::string& codeHash, const std::string& address, const std::string& newTokenHash,
                          int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        LinkOutcome out;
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
        if (!used.empty()) {
            out.kind = LinkOutcome::Kind::Linked;
            out.account = used[0].integer(0);
            c.query("INSERT INTO tokens (hash, account, created_at) VALUES ($1, $2, $3)", {newTokenHash, out.account, now});
            return out;
        }
        const int64_t failures =
            c.query("INSERT INTO link_failures (address, failures, window_start, locked_until) VALUES ($1, 1, $2, 0)"
                    " ON CONFLICT (address) DO UPDATE SET"
                    " failures = CASE WHEN link_failures.window_start <= $3 THEN 1 ELSE link_failures.failures + 1 END,"
                    " window_start = CASE WHEN link_failures.window_start <= $3 THEN $2 ELSE link_failures.window_start END"
                    " RETURNING failures",
                    {address, now, now - kLinkWindow})[0]
                .integer(0);
        if (failures >= kLinkFailures)
            c.query("UPDATE link_failures SET failures = 0, window_start = $2, locked_until = $3 WHERE address = $1",
                    {address, now, now + kLinkLockout});
        out.kind = LinkOutcome::Kind::WrongCode;
        return out;
    });
}

SaveOutcome Storage::putSave(int64_t account, std::optional<int64_t> ifMatch, const Blob& archive,
                             const std::string& summaryJson, int64_t now) {
    return transaction(true, [&](SqlConnection& c) {
        lockAccount(c, account);
        const SqlRows r =
            c.query("SELECT generation, updated_at, summary FROM saves WHERE account = $1", {account});
        SaveOutcome out;
        const bool fits = r.empty() ? !ifMatch.has_value() : (ifMatch && *ifMatch == r[0].integer(0));
        if (!fits) {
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

std::optional<StoredSave> Storage::getSave(int64_t account) {
    return transaction(false, [&](SqlConnection& c) -> std::optional<StoredSave> {
        const SqlRows r =
            c.query("SELECT generation, updated_at, archive, summary FROM saves WHERE account = $1", {account});
        if (r.empty()) return std::nullopt;
        return StoredSave{r[0].integer(0), r[0].integer(1), r[0].blob(2), r[0].text(3)};
    });
}

}  // namespace services
