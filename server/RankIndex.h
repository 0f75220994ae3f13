#pragma once
// How a rank stays cheap on a board of millions. Entries are ordered by score (higher first),
// then by `tie`: the order in which they reached that score (earlier first), so every entry has
// a rank of its own. The rank of (score, tie) is one plus the entries before it, and those are
// counted in a table of buckets on five levels instead of over the entries themselves:
//   level 0: score >> 16            level 1: score >> 8            level 2: score
//   level 3: score, tie >> 16       level 4: score, tie >> 8
// then the entries of the same score whose tie shares the entry's last level-4 bucket. Each
// part is a range of at most 257 rows on a primary key, so a rank costs the same at the top
// of the board and at the millionth place. An entry that arrives or leaves changes one row per
// level (none where its old and new buckets are the same).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace services::rank {

inline constexpr int64_t kMaxScore = 16777216;   // 2^24: the highest score a float holds exactly
inline constexpr int kLevels = 5;

// The bucket of (score, tie) on each level.
std::array<int64_t, kLevels> buckets(int64_t score, int64_t tie);

// The ranges whose counts add up to the entries before (score, tie): on each level
// [from, to) of buckets, and then ties [tieFrom, tie) among the entries of the same score.
struct Ranges {
    std::array<int64_t, kLevels> from{};
    std::array<int64_t, kLevels> to{};
    int64_t tieFrom = 0;
};
Ranges before(int64_t score, int64_t tie);

// The same ranges as SQL expressions over a score and a tie (column names, say), for a statement
// that finds an entry and counts what comes before it at once. Fully bracketed: the two engines
// rank << >> | and + differently.
struct SqlRanges {
    std::array<std::string, kLevels> from;
    std::array<std::string, kLevels> to;
    std::string tieFrom;
};
SqlRanges beforeSql(const std::string& score, const std::string& tie);

// One change of a count: +1 where an entry arrives, -1 where it leaves.
struct Delta {
    int level;
    int64_t bucket;
    int64_t change;
    bool operator<(const Delta& o) const { return level != o.level ? level < o.level : bucket < o.bucket; }
};
// The changes for an entry moving from (oldScore, oldTie) to (newScore, newTie) (no old one when
// hadOld is false), netted per bucket and in (level, bucket) order: every transaction takes its
// row locks in that one order, so two of them never wait for each other in a cycle.
std::vector<Delta> moves(bool hadOld, int64_t oldScore, int64_t oldTie, int64_t newScore, int64_t newTie);

}  // namespace services::rank
