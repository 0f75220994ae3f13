/*
 * Splits the question of how many entries come before one into short ranges of counted buckets.
 * buckets names the five rows an entry counts in, before and beforeSql give the ranges to add up,
 * and moves gives the row changes that keep the counts true. They must agree on the same shifts,
 * or ranks go wrong.
 */
#include "RankIndex.h"

#include <algorithm>

namespace services::rank {

namespace {
constexpr int64_t kTieBits = 32;   // ties below 2^32 per score: more arrivals than any board sees
int64_t tieKey(int64_t score, int64_t tiePart) { return (score << kTieBits) | tiePart; }
}  // namespace

std::array<int64_t, kLevels> buckets(int64_t score, int64_t tie) {
    return {score >> 16, score >> 8, score, tieKey(score, tie >> 16), tieKey(score, tie >> 8)};
}

// For score 70000, level 0 covers [2, 257), level 1 [274, 512) and level 2 [70001, 70144). Each
// finer range ends where the coarser one begins, so no score is counted twice.
Ranges before(int64_t score, int64_t tie) {
    Ranges r;
    // Higher scores: whole level-0 buckets above, then the level-1 buckets above within the
    // entry's level-0 bucket, then the scores above within its level-1 bucket.
    r.from[0] = (score >> 16) + 1;
    r.to[0] = (kMaxScore >> 16) + 1;
    r.from[1] = (score >> 8) + 1;
    r.to[1] = ((score >> 16) + 1) << 8;
    r.from[2] = score + 1;
    r.to[2] = ((score >> 8) + 1) << 8;
    // The same score, reached earlier.
    r.from[3] = tieKey(score, 0);
    r.to[3] = tieKey(score, tie >> 16);
    r.from[4] = tieKey(score, (tie >> 16) << 8);
    r.to[4] = tieKey(score, tie >> 8);
    // With tie 1000, level 3 is empty, level 4 counts ties 0 to 767, and ties 768 to 999 are left
    // to the entries themselves.
    r.tieFrom = (tie >> 8) << 8;
    return r;
}

SqlRanges beforeSql(const std::string& score, const std::string& tie) {
    // Term by term as before() above.
    const std::string s = "(" + score + ")", t = "(" + tie + ")", bits = std::to_string(kTieBits);
    const auto key = [&](const std::string& tiePart) { return "((" + s + " << " + bits + ") | " + tiePart + ")"; };
    SqlRanges r;
    r.from[0] = "((" + s + " >> 16) + 1)";
    r.to[0] = std::to_string((kMaxScore >> 16) + 1);
    r.from[1] = "((" + s + " >> 8) + 1)";
    r.to[1] = "(((" + s + " >> 16) + 1) << 8)";
    r.from[2] = "(" + s + " + 1)";
    r.to[2] = "(((" + s + " >> 8) + 1) << 8)";
    r.from[3] = key("0");
    r.to[3] = key("(" + t + " >> 16)");
    r.from[4] = key("((" + t + " >> 16) << 8)");
    r.to[4] = key("(" + t + " >> 8)");
    r.tieFrom = "((" + t + " >> 8) << 8)";
    return r;
}

std::vector<Delta> moves(bool hadOld, int64_t oldScore, int64_t oldTie, int64_t newScore, int64_t newTie) {
    std::vector<Delta> d;
    const auto add = [&](const std::array<int64_t, kLevels>& b, int64_t change) {
        for (int level = 0; level < kLevels; ++level) {
            // Merged by bucket: going from score 100 to 101 cancels out on levels 0 and 1 and
            // leaves a -1 and a +1 on each of the others.
            auto it = std::find_if(d.begin(), d.end(), [&](const Delta& x) { return x.level == level && x.bucket == b[level]; });
            if (it != d.end()) it->change += change;
            else d.push_back({level, b[level], change});
        }
    };
    if (hadOld) add(buckets(oldScore, oldTie), -1);
    add(buckets(newScore, newTie), +1);
    d.erase(std::remove_if(d.begin(), d.end(), [](const Delta& x) { return x.change == 0; }), d.end());
    std::sort(d.begin(), d.end());
    return d;
}

}  // namespace services::rank
