/*
 * Keeps one local player's achievement progress and best score per board in memory, backed by a
 * JSON file in the data directory. Loading happens once, at initialize() or the first
 * authenticate(), and signing in opens the way for reports and the leaderboard screen. A report is
 * merged into the maps so that a stored value never drops, then the whole file is rewritten.
 * Results reach the caller through the world's event queue. The leaderboard screen suspends the
 * world until its close button is pressed.
 */
#include "app/DesktopGameServices.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/ScreenAnchor.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
constexpr int kBoardSortingOrder = 950;
// A stored file larger than this is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
}  // namespace

DesktopGameServices::DesktopGameServices(plat::World& world, DesktopServiceSettings settings)
    : world_(world), settings_(settings) {}

void DesktopGameServices::initialize() { load(); }

// Sets `loaded_` before looking at the file, so a missing or unreadable one is not tried again,
// and a later authenticate() cannot read old values over newer ones.
void DesktopGameServices::load() {
    if (loaded_) return;
    loaded_ = true;
    const std::string path = world_.app().dataPath(kFileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    const auto size = fs::file_size(path, ec);
    std::string text;
    // A file over the limit is not read: `text` stays empty and goes through the same parse check
    // as any other content.
    if (!ec && size <= kMaxFileBytes) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        text = buf.str();
    }
    std::string err;
    auto doc = plat::Json::parse(text, &err);
    if (!doc || !doc->isObject()) {
        // Keep the unreadable file for a look, start the local account afresh.
        fs::rename(path, path + ".corrupt", ec);
        plat::logWarning("game services (desktop): " + path + " is not a readable account file (" +
                         (err.empty() ? std::string("wrong shape") : err) + "); moved aside as .corrupt");
        return;
    }
    // Entries that are not finite numbers are skipped and the rest are clamped, so 130 in the file
    // loads as 100; reportProgress() keeps the same range.
    if (const auto* a = doc->find("achievements"); a && a->isObject())
        for (const auto& [id, v] : a->asObject())
            if (v.isNumber() && std::isfinite(v.asNumber())) achievements_[id] = std::clamp(v.asNumber(), 0.0, 100.0);
    // A board's scores are a list; files of earlier builds hold several entries of the one
    // player, of which the best is the player's row.
    if (const auto* s = doc->find("scores"); s && s->isObject())
        for (const auto& [board, list] : s->asObject()) {
            if (!list.isArray()) continue;
            // With 3, 9, 5 in the list, 3 is added, 9 replaces it and 5 is dropped. Values that
            // are not integers are passed over.
            for (const auto& v : list.asArray())
                if (v.type() == plat::Json::Type::Int) keepBest(board, v.asInt());
        }
}

// Writes both maps in full and returns whether the file was replaced. Each best goes out as a list
// of one, the shape load() expects.
bool DesktopGameServices::save() {
    plat::Json doc = plat::Json::object();
    plat::Json a = plat::Json::object();
    for (const auto& [id, p] : achievements_) a.set(id, p);
    plat::Json s = plat::Json::object();
    for (const auto& [board, best] : best_) {
        plat::Json arr = plat::Json::array();
        arr.push(best);
        s.set(board, arr);
    }
    doc.set("achievements", a);
    doc.set("scores", s);

    // Written beside the file and renamed over it, so a crash never leaves half an account.
    const std::string path = world_.app().dataPath(kFileName);
    const std::string tmp = path + ".tmp";
    bool ok = false;
    {
        // The inner block closes the stream before the rename; the flush inside it brings a late
        // write error into `ok`.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump() << '\n';
        ok = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    ok = ok && !ec;
    if (!ok) {
        fs::remove(tmp, ec);
        // Logged for the first failure only, since with an unwritable directory each stored report
        // would repeat it.
        if (!saveFailureLogged_)
            plat::logWarning("game services (desktop): cannot write " + path + "; reports are not kept");
        saveFailureLogged_ = true;
    }
    return ok;
}

// Posts the result instead of calling back here, so the caller's own code is not re-entered during
// its request. The closure holds the callback and the flag but not `this`, so it does not depend
// on this object still existing. An empty callback is allowed.
void DesktopGameServices::answer(std::function<void(bool)> cb, bool ok) {
    world_.events().post([cb = std::move(cb), ok] { if (cb) cb(ok); });
}

// Loads first, so that reports made after signing in are merged with the stored values. A refused
// sign-in leaves `signedIn_` as it was.
void DesktopGameServices::authenticate(std::function<void(bool)> callback) {
    load();
    const bool ok = !settings_.signInFails;
    if (ok) signedIn_ = true;
    if (debugLog_) plat::logInfo(ok ? "game services (desktop): signed in to the local account"
                                    : "game services (desktop): sign-in refused (game_services.sign_in_fails is set)");
    answer(std::move(callback), ok);
}

// Progress only rises: after 40, a report of 25 leaves 40, and 130 is stored as 100. The checks
// come before the map lookup, because operator[] would create an entry for a refused id.
void DesktopGameServices::reportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    bool ok = signedIn_ && !id.empty() && std::isfinite(percent);
    if (ok) {
        double& p = achievements_[id];
        p = std::max(p, std::clamp(percent, 0.0, 100.0));
        ok = save();
    }
    if (debugLog_) plat::logInfo(std::string("game services (desktop): achievement progress ") + (ok ? "stored" : "refused"));
    answer(std::move(callback), ok);
}

void DesktopGameServices::reportScore(int64_t score, const std::string& board, std::function<void(bool)> callback) {
    bool ok = signedIn_ && !board.empty();
    // A report that does not beat the stored best is accepted and changes nothing, as a service
    // answers it; only a new best is written.
    const bool better = ok && keepBest(board, score);
    if (better) ok = save();
    if (debugLog_)
        plat::logInfo("game services (desktop): score " + std::to_string(score) +
                      (!ok ? " refused" : better ? " stored as the best" : " kept below the stored best"));
    answer(std::move(callback), ok);
}

void DesktopGameServices::showLeaderboardUI(const std::string& board) {
    // Being signed in implies the file has been loaded. A live board blocks a second one, which
    // would otherwise stack on the first and share the world's single suspension.
    if (!signedIn_ || board_.alive()) return;
    auto& root = world_.createObject("LeaderboardScreen");
    // The board has the screen, as the platform's own board would: the game is suspended under
    // it (no play, no paw, no countdown) until it closes.
    root.setRunsWhileSuspended(true);
    root.addComponent<plat::Canvas>().sortingOrder = kBoardSortingOrder;
    auto& cover = root.createChild("Cover");
    cover.setSize(1080, 1920);
    cover.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Fill;
    cover.addComponent<plat::Image>().color = {0.f, 0.f, 0.f, 0.6f};
    auto& panel = root.createChild("Panel");
    panel.setSize(820, 600);
    panel.addComponent<plat::Image>().setPicture("Images/UI/Dialog");
    auto& title = panel.createChild("Title");
    title.setLocalPosition({0, 190});
    title.setSize(800, 110);
    title.addComponent<plat::Text>("리더보드 · 최고 기록", 60.f).bold = true;

    const auto best = bestScores(board);
    auto& list = panel.createChild("Scores");
    if (best.empty()) {
        auto& row = list.createChild("Empty");
        row.setSize(800, 80);
        row.addComponent<plat::Text>("아직 기록이 없어요", 44.f);
    }
    for (size_t i = 0; i < best.size(); ++i) {
        auto& row = list.createChild("Row" + std::to_string(i + 1));
        // Rows are 80 high and 84 apart going down: the first sits at y 40, a second would sit at
        // -44.
        row.setLocalPosition({0, 40.f - 84.f * static_cast<float>(i)});
        row.setSize(800, 80);
        row.addComponent<plat::Text>(std::to_string(i + 1) + "위   " + std::to_string(best[i]) + "개", 44.f);
    }

    auto& close = panel.createChild("LeaderboardCloseButton");
    // A dialog of the game's own size, clear of the can on the counter below it.
    close.setLocalPosition({0, -170});
    close.setSize(440, 140);
    close.addComponent<plat::Image>().setPicture("Images/UI/ButtonLong");
    auto& label = close.createChild("Text");
    label.setSize(440, 140);
    label.addComponent<plat::Text>("닫기", 48.f).color = {1, 1, 1, 1};
    plat::World* w = &world_;
    plat::ObjectRef rootRef = root.ref();
    // Captures the world and the board's reference rather than `this`, so closing does not need
    // the service. The alive check makes a second press do nothing, so it cannot lift a suspension
    // set after the board closed.
    close.addComponent<plat::Button>().addSceneHandler([w, rootRef] {
        if (!rootRef.alive()) return;
        w->destroy(rootRef);
        w->setSuspended(false);
    });
    // The close button is what ends the suspension set below, so the board has to outlast a scene
    // change; losing it would leave the game suspended.
    world_.keepAcrossLoads(rootRef);
    board_ = rootRef;
    world_.setSuspended(true);
}

double DesktopGameServices::achievementProgress(const std::string& id) const {
    auto it = achievements_.find(id);
    return it == achievements_.end() ? 0.0 : it->second;
}

// Gives a list of at most one score, empty for a board without a record, which the leaderboard
// screen shows as its empty row.
std::vector<int64_t> DesktopGameServices::bestScores(const std::string& board) const {
    auto it = best_.find(board);
    return it == best_.end() ? std::vector<int64_t>{} : std::vector<int64_t>{it->second};
}

// Returns true when the stored best changed, which tells reportScore() to write the file. A
// board's first score is kept whatever its value, even 0; after a best of 5, another 5 returns
// false and 7 returns true.
bool DesktopGameServices::keepBest(const std::string& board, int64_t score) {
    auto [it, added] = best_.try_emplace(board, score);
    if (added) return true;
    if (score <= it->second) return false;
    it->second = score;
    return true;
}
