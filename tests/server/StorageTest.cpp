// The storage layer on both engines, with the clock in the test's hands: ranks against a plain
// sort, the week's boundaries, link codes' expiry and the address lockout's window. And the rank
// index's arithmetic alone, on ties far beyond what a test database would hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "PostgresConnection.h"
#include "RankIndex.h"
#include "Schema.h"
#include "SeoulWeek.h"
#include "ServicesHarness.h"
#include "SqliteConnection.h"
#include "Storage.h"

namespace {

using namespace services;

class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            pg_ = std::make_unique<svtest::Postgres>();
            const std::string url = pg_->newDatabase();
            pool_ = std::make_unique<ConnectionPool>([url] { return std::make_unique<PostgresConnection>(url); }, 4,
                                                     Dialect::Postgres);
        } else {
            const std::string path = (svtest::tempFolder("storage") / "s.db").string();
            auto lock = std::make_shared<std::mutex>();
            pool_ = std::make_unique<ConnectionPool>([path, lock] { return std::make_unique<SqliteConnection>(path, lock); },
                                                     4, Dialect::Sqlite);
        }
        EXPECT_EQ(migrate(*pool_), 0);
        EXPECT_EQ(migrate(*pool_), schemaVersion());   // a second start finds nothing to do
        storage_ = std::make_unique<Storage>(*pool_);
    }
    int64_t newAccount(int i) { return storage_->createAccount("p" + std::to_string(i), "hash" + std::to_string(i), 1000); }

    std::unique_ptr<svtest::Postgres> pg_;
    std::unique_ptr<ConnectionPool> pool_;
    std::unique_ptr<Storage> storage_;
};

// 2024-01-01 was a Monday; 00:00 in Seoul is 2023-12-31 15:00 UTC.
constexpr int64_t kMonday = 1704034800;

TEST_P(StorageTest, RanksMatchASortOfTheBoard) {
    std::mt19937 rng(26);
    // Scores around the level boundaries and a narrow band full of ties.
    const std::vector<int64_t> special = {0, 1, 255, 256, 257, 65535, 65536, 65537, 16777215, 16777216};
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int64_t> any(0, rank::kMaxScore), narrow(40, 45);
    const int players = 120;
    std::vector<int64_t> ids;
    for (int i = 0; i < players; ++i) ids.push_back(newAccount(i));
    struct Best {
        int64_t score = -1;
        int order = 0;   // when that score was reached
    };
    std::map<int64_t, Best> model;
    int64_t t = kMonday + 100;
    for (int step = 0; step < 600; ++step) {
        const int64_t who = ids[rng() % ids.size()];
        const int kind = pick(rng);
        const int64_t score = kind == 0 ? special[rng() % special.size()] : kind == 1 ? any(rng) : narrow(rng);
        const Submitted s = storage_->submitScore("b", who, score, ++t);
        Best& b = model[who];
        if (score > b.score) b = {score, step};
        EXPECT_EQ(s.all.best, b.score);
        // The answer's rank, whether the score was written or only read, is the sort's.
        int64_t ahead = 0;
        for (const auto& [other, o] : model)
            if (o.score > b.score || (o.score == b.score && o.order < b.order)) ++ahead;
        EXPECT_EQ(s.all.rank, ahead + 1) << "step " << step << " score " << score;
        EXPECT_EQ(s.week.rank, ahead + 1) << "step " << step << " score " << score;
    }
    std::vector<std::pair<int64_t, Best>> sorted(model.begin(), model.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
        return x.second.score != y.second.score ? x.second.score > y.second.score : x.second.order < y.second.order;
    });
    const std::vector<BoardEntry> top = storage_->top("b", Period::All, 100, t);
    ASSERT_EQ(top.size(), std::min<size_t>(100, sorted.size()));
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].account, sorted[i].first) << "place " << i + 1;
        EXPECT_EQ(top[i].score, sorted[i].second.score);
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto n = storage_->around("b", Period::All, sorted[i].first, t);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->me.rank, static_cast<int64_t>(i) + 1) << "score " << sorted[i].second.score;
        // The neighbours are the sort's neighbours.
        size_t at = 0;
        while (n->entries[at].account != sorted[i].first) ++at;
        EXPECT_EQ(at, std::min<size_t>(i, 5));
        EXPECT_EQ(n->entries.size(), at + 1 + std::min<size_t>(5, sorted.size() - i - 1));
        for (size_t k = 0; k < n->entries.size(); ++k) {
            EXPECT_EQ(n->entries[k].account, sorted[i - at + k].first);
            EXPECT_EQ(n->entries[k].rank, static_cast<int64_t>(i - at + k) + 1);
            EXPECT_EQ(n->entries[k].score, sorted[i - at + k].second.score);
        }
    }
    // The week's board saw the same submissions (all in one week).
    EXPECT_EQ(storage_->top("b", Period::Week, 100, t)[0].account, sorted[0].first);
}

// The statements count a rank from ranges the database works out from the entry's own score
// and tie; they must be the ranges of the arithmetic the counts are kept by, on both engines.
TEST_P(StorageTest, TheIndexRangesInSqlAreTheArithmeticsRanges) {
    const rank::SqlRanges sql = rank::beforeSql("CAST($1 AS BIGINT)", "CAST($2 AS BIGINT)");
    std::string select = "SELECT ";
    for (size_t l = 0; l < rank::kLevels; ++l) select += sql.from[l] + ", " + sql.to[l] + ", ";
    select += sql.tieFrom;
    auto c = pool_->borrow();
    for (const int64_t score : {int64_t{0}, int64_t{1}, int64_t{255}, int64_t{256}, int64_t{65535}, int64_t{65536},
                                int64_t{9000000}, rank::kMaxScore - 1, rank::kMaxScore})
        for (const int64_t tie : {int64_t{0}, int64_t{255}, int64_t{256}, int64_t{65535}, int64_t{65536},
                                  int64_t{5'000'000}, (int64_t{1} << 32) - 1}) {
            const rank::Ranges want = rank::before(score, tie);
            const SqlRows got = c->query(select, {std::to_string(score), std::to_string(tie)});
            ASSERT_EQ(got.size(), 1u);
            for (size_t l = 0; l < rank::kLevels; ++l) {
                EXPECT_EQ(got[0].integer(2 * l), want.from[l]) << "level " << l << " score " << score << " tie " << tie;
                EXPECT_EQ(got[0].integer(2 * l + 1), want.to[l]) << "level " << l << " score " << score << " tie " << tie;
            }
            EXPECT_EQ(got[0].integer(2 * rank::kLevels), want.tieFrom) << "score " << score << " tie " << tie;
        }
}

// A database made by the first schema, with a board in it, is brought up to date at start and
// its board reads as before.
TEST_P(StorageTest, AFirstSchemaDatabaseIsMigratedWithItsBoard) {
    const int64_t a = newAccount(1), b = newAccount(2);
    storage_->submitScore("b", a, 70, kMonday + 10);
    storage_->submitScore("b", b, 90, kMonday + 20);
    {
        // Back to the first schema's board index and version.
        auto c = pool_->borrow();
        c->begin(true);
        c->query("DROP INDEX scores_board", {});
        c->query("CREATE INDEX scores_order ON scores (board, period, score DESC, tie)", {});
        c->query("UPDATE schema_version SET version = 1", {});
        c->commit();
    }
    EXPECT_EQ(migrate(*pool_), 1);
    EXPECT_EQ(migrate(*pool_), schemaVersion());
    const std::vector<BoardEntry> top = storage_->top("b", Period::All, 10, kMonday + 30);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].account, b);
    EXPECT_EQ(top[1].account, a);
    EXPECT_EQ(storage_->around("b", Period::All, a, kMonday + 30)->me.rank, 2);
}

TEST_P(StorageTest, AWeekStartsOnMondayInSeoul) {
    const int64_t a = newAccount(1), b = newAccount(2);
    storage_->submitScore("b", a, 50, kMonday - 1);   // Sunday 23:59:59 in Seoul
    storage_->submitScore("b", b, 10, kMonday);       // Monday 00:00:00
    storage_->submitScore("b", a, 5, kMonday + 10);
    const auto week = storage_->top("b", Period::Week, 10, kMonday + 20);
    ASSERT_EQ(week.size(), 2u);
    EXPECT_EQ(week[0].account, b);   // 10 beats a's 5 this week
    EXPECT_EQ(week[1].score, 5);
    const auto all = storage_->top("b", Period::All, 10, kMonday + 20);
    EXPECT_EQ(all[0].account, a);
    EXPECT_EQ(all[0].score, 50);
    const auto lastWeek = storage_->top("b", Period::Week, 10, kMonday - 100);
    ASSERT_EQ(lastWeek.size(), 1u);
    EXPECT_EQ(lastWeek[0].score, 50);
}

TEST_P(StorageTest, LinkCodesExpireAndWrongOnesLockTheAddressForTenMinutes) {
    const int64_t a = newAccount(1);
    const int64_t t = 1'000'000;
    storage_->addLinkCode(a, "code1", t + 600);
    storage_->addLinkCode(a, "code2", t + 600);
    EXPECT_EQ(storage_->link("code1", "10.0.0.1", "tok1", t + 599).kind, LinkOutcome::Kind::Linked);
    EXPECT_EQ(storage_->link("code2", "10.0.0.2", "tok2", t + 600).kind, LinkOutcome::Kind::WrongCode);   // expired
    EXPECT_EQ(storage_->accountForToken("tok1")->id, a);
    EXPECT_FALSE(storage_->accountForToken("tok2"));

    // Four wrong codes, then the window passes: the count starts again.
    for (int i = 0; i < 4; ++i) storage_->link("nope", "10.0.0.3", "x", t + i);
    EXPECT_EQ(storage_->link("nope", "10.0.0.3", "x", t + 601).kind, LinkOutcome::Kind::WrongCode);
    storage_->addLinkCode(a, "code3", t + 5000);
    // Four more within ten minutes of that one make five: locked out, whatever the code.
    for (int i = 0; i < 4; ++i) storage_->link("nope", "10.0.0.3", "x", t + 700 + i);
    const LinkOutcome locked = storage_->link("code3", "10.0.0.3", "tok3", t + 710);
    EXPECT_EQ(locked.kind, LinkOutcome::Kind::LockedOut);
    EXPECT_EQ(locked.retryAfter, 600 - 7);
    EXPECT_EQ(storage_->link("code3", "10.0.0.4", "tok4", t + 710).kind, LinkOutcome::Kind::Linked);   // another address
    EXPECT_EQ(storage_->link("nope", "10.0.0.3", "x", t + 703 + 600).kind, LinkOutcome::Kind::WrongCode);   // over
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return std::string(p.param); });

TEST(SeoulWeekTest, WeeksRunFromMondayMidnightInSeoul) {
    struct Case {
        int64_t at, start;
    };
    const Case cases[] = {
        {kMonday, kMonday},
        {kMonday - 1, kMonday - 7 * 86400},
        {kMonday + 7 * 86400 - 1, kMonday},
        {kMonday + 7 * 86400, kMonday + 7 * 86400},
        {kMonday + 9 * 3600, kMonday},    // Monday 09:00 Seoul
        {0, -3 * 86400 - 9 * 3600},       // 1970-01-01 09:00 Seoul, a Thursday
        {-1, -3 * 86400 - 9 * 3600},
    };
    for (const Case& c : cases) EXPECT_EQ(seoulWeekStart(c.at), c.start) << c.at;
}

// The index's ranges against a brute-force count, with ties in the millions.
TEST(RankIndexTest, CountsBeforeAnEntryMatchABruteForceCount) {
    std::mt19937_64 rng(7);
    std::vector<std::pair<int64_t, int64_t>> entries;
    const std::vector<int64_t> scores = {0, 255, 256, 65535, 65536, 9000000, rank::kMaxScore};
    for (int i = 0; i < 3000; ++i) {
        const int64_t s = scores[rng() % scores.size()];
        const int64_t tie = static_cast<int64_t>(rng() % 3 == 0 ? rng() % 300 : rng() % 5'000'000);
        entries.emplace_back(s, tie);
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    std::map<std::pair<int, int64_t>, int64_t> counts;
    for (const auto& [s, t] : entries) {
        const auto b = rank::buckets(s, t);
        for (int l = 0; l < rank::kLevels; ++l) ++counts[{l, b[static_cast<size_t>(l)]}];
    }
    for (size_t probe = 0; probe < entries.size(); probe += 7) {
        const auto [s, t] = entries[probe];
        const rank::Ranges r = rank::before(s, t);
        int64_t counted = 0;
        for (int l = 0; l < rank::kLevels; ++l)
            for (auto it = counts.lower_bound({l, r.from[static_cast<size_t>(l)]});
                 it != counts.end() && it->first.first == l && it->first.second < r.to[static_cast<size_t>(l)]; ++it)
                counted += it->second;
        for (const auto& [s2, t2] : entries)
            if (s2 == s && t2 >= r.tieFrom && t2 < t) ++counted;
        int64_t brute = 0;
        for (const auto& [s2, t2] : entries)
            if (s2 > s || (s2 == s && t2 < t)) ++brute;
        ASSERT_EQ(counted, brute) << "score " << s << " tie " << t;
    }
}

TEST(RankIndexTest, AMoveWithinABucketLeavesThatBucketAlone) {
    const auto d = rank::moves(true, 300, 4, 310, 0);   // same level-0 and level-1 bucket (256..511)
    for (const rank::Delta& x : d) EXPECT_GE(x.level, 2);
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    EXPECT_EQ(rank::moves(false, 0, 0, 70000, 3).size(), static_cast<size_t>(rank::kLevels));
}

}  // namespace
