#pragma once
// The reports to the services server that have not been answered yet (achievements unlocked,
// best runs), kept in a file beside the saves so that a report made offline, or just before the
// game ended, goes out later, once. A report leaves the queue only when the server accepted it
// (or refused it for good); one the server never answered is sent again, which is harmless: an
// achievement unlocks once and a board keeps the best score. Two reports that stand for the
// same thing wait as one (an achievement once, a board's highest score). Not thread-safe: its
// owner guards it, and it logs nothing (its owner's worker thread uses it).
#include <cstdint>
#include <deque>
#include <string>

struct QueuedReport {
    enum class Kind { Achievement, Score };
    uint64_t seq = 0;
    Kind kind = Kind::Achievement;
    std::string id;      // the achievement's or the board's identifier
    int64_t score = 0;   // Score only
};

class ReportQueue {
public:
    explicit ReportQueue(std::string path) : path_(std::move(path)) {}

    // Reads the file; a missing one is an empty queue, an unreadable one is moved aside.
    void load();
    // Queues a report and writes the file; the number is the one of the entry that carries it
    // (an earlier one, when the report joined it).
    uint64_t add(QueuedReport report);
    void remove(uint64_t seq);
    const std::deque<QueuedReport>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // False when the file could not be written (the queue still holds the reports in memory).
    bool save();
    // Whether the last save failed (the owner logs it).
    bool saveFailed() const { return saveFailed_; }

private:
    uint64_t merge(QueuedReport report);

    std::string path_;
    std::deque<QueuedReport> entries_;
    uint64_t next_ = 1;
    bool saveFailed_ = false;
};
