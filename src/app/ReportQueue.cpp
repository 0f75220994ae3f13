/*
 * Keeps a list of achievement and score reports in memory and mirrors it to a JSON file, so that
 * reports outlive the process. New and loaded reports pass through one merge step, which holds a
 * single entry per kind and id. Callers get back a sequence number and use it later to remove the
 * entry. Adding a report, or removing one that is present, rewrites the whole file.
 */
#include "app/ReportQueue.h"

#include "app/AtomicFile.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "state/SaveFile.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A queue is a few reports; a file this large is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxEntries = 1000;
}  // namespace

void ReportQueue::load() {
    entries_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    auto doc = plat::Json::parse(atomicfile::read(path_, kMaxFileBytes).value_or(std::string()));
    const plat::Json* list = doc ? doc->find("reports") : nullptr;
    if (!list || !list->isArray()) {
        // Reached when the text does not parse as well as when "reports" is absent or not an
        // array; the queue then stays empty.
        state::setAside(path_, "not a readable report queue", "nothing; its reports are not sent");
        return;
    }
    for (const auto& e : list->asArray()) {
        const plat::Json* kind = e.find("kind");
        const plat::Json* id = e.find("id");
        if (!kind || !kind->isString() || !id || !id->isString() || id->asString().empty()) continue;
        QueuedReport r;
        r.id = id->asString();
        if (kind->asString() == "achievement") {
            r.kind = QueuedReport::Kind::Achievement;
        } else if (kind->asString() == "score") {
            const plat::Json* s = e.find("score");
            // An entry without an integer score is skipped alone; the rest of the list still
            // loads.
            if (!s || s->type() != plat::Json::Type::Int) continue;
            r.kind = QueuedReport::Kind::Score;
            r.score = s->asInt();
        } else {
            continue;
        }
        // Calls merge rather than add, so loading does not rewrite the file for each entry.
        // Sequence numbers are not in the file and are handed out afresh here.
        if (entries_.size() < kMaxEntries) merge(std::move(r));
    }
}

uint64_t ReportQueue::merge(QueuedReport r) {
    for (auto& e : entries_) {
        if (e.kind != r.kind || e.id != r.id) continue;
        // With 300 queued, a report of 250 leaves 300 and one of 400 raises it to 400; either way
        // the caller gets the existing entry's number.
        if (e.kind == QueuedReport::Kind::Score) e.score = std::max(e.score, r.score);
        return e.seq;
    }
    r.seq = next_++;
    entries_.push_back(std::move(r));
    return entries_.back().seq;
}

uint64_t ReportQueue::add(QueuedReport r) {
    const uint64_t seq = merge(std::move(r));
    save();
    return seq;
}

void ReportQueue::remove(uint64_t seq) {
    const auto before = entries_.size();
    std::erase_if(entries_, [seq](const QueuedReport& e) { return e.seq == seq; });
    // An unknown number changes nothing and costs no write.
    if (entries_.size() != before) save();
}

bool ReportQueue::save() {
    plat::Json list = plat::Json::array();
    for (const auto& e : entries_) {
        plat::Json o = plat::Json::object();
        o.set("kind", e.kind == QueuedReport::Kind::Achievement ? "achievement" : "score");
        o.set("id", e.id);
        if (e.kind == QueuedReport::Kind::Score) o.set("score", e.score);
        list.push(std::move(o));
    }
    plat::Json doc = plat::Json::object();
    doc.set("reports", std::move(list));
    const std::string text = doc.dump() + "\n";
    // The flag tells of the latest write only; after a failure the entries remain in memory, and
    // the next save writes them all again.
    saveFailed_ = !atomicfile::write(path_, text);
    return !saveFailed_;
}
