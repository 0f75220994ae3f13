// Soak: the real game, started as the headless program starts it (a new player over an empty
// data directory), played by random hands for a long run of frames: taps anywhere, taps on the
// visible colliders, drags through them, presses of visible buttons and the back key. When the
// game quits, it is started again over the same directory. After every frame:
//   - hearts within 0 and maxLife; gold, diamonds, every counter, friendship and every
//     inventory count never negative;
//   - the guest queue and catNumber in step (same length, each queued cat the template its
//     number names), at most five cats in the slots;
//   - each of the six save files decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "hardening/Counts.h"
#include "hardening/Invariants.h"
#include "hardening/SaveDir.h"
#include "hardening/SubjectScenes.h"
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/PlayerData.h"

namespace hardening {
namespace {

struct Game {
    plat::World world;
    plat::HeadlessBackend backend{world};
};

std::unique_ptr<Game> startGame(const std::string& dir, uint64_t seed) {
    resetClassStorage();
    auto g = std::make_unique<Game>();
    const std::string seedText = std::to_string(seed);
    const char* argv[] = {"catcounter", "--headless", "--script", "-", "--data-dir", dir.c_str(),
                          "--seed", seedText.c_str()};
    std::string error;
    auto cl = CommandLine::parse(8, argv, error);
    std::ostringstream err;
    if (!cl || !prepareWorld(g->world, *cl, err)) {
        ADD_FAILURE() << "the game does not start: " << error << err.str();
        return nullptr;
    }
    return g;
}

// Why any of the six files does not decode; empty when all do (or are not written yet). Bytes
// already seen to decode are not decoded again.
class SaveWatch {
public:
    explicit SaveWatch(std::string dir) : dir_(std::move(dir)) {}
    std::string undecodable() {
        std::string bad;
        for (size_t i = 0; i < state::kSaveFiles.size(); ++i) {
            const std::string path = dir_ + state::kSaveFiles[i];
            if (!std::filesystem::exists(path)) continue;
            state::Bytes bytes = readBytes(path);
            if (bytes == good_[i]) continue;
            FileState f;
            decodeInto(i, bytes, f);
            if (!f.decodes) bad += f.file + ": " + f.error + "; ";
            else good_[i] = std::move(bytes);
        }
        return bad;
    }

private:
    std::string dir_;
    std::array<state::Bytes, 6> good_;
};

// The random hands.
class Hands {
public:
    explicit Hands(uint64_t seed) : rng_(seed) {}

    // Queues the next gesture on the backend; returns how many frames it needs.
    int next(Game& g) {
        plat::HeadlessBackend& b = g.backend;
        const int kind = below(100);
        if (kind < 30) {   // a press of a visible button
            if (auto* o = pick(buttons(g.world))) {
                tapScreen(b, o->onCanvas() ? plat::World::canvasToScreen(o->worldPosition())
                                           : g.world.worldToScreen(o->worldPosition()));
                ++stats["button"];
                note("button " + o->name());
                return 2;
            }
        }
        if (kind < 55) {   // a tap on a visible collider (a can's ring, its body, the paw, ...)
            if (auto* c = pick(colliders(g.world))) {
                b.tapWorld(c->worldCenter());
                ++stats["collider tap"];
                note("tap on collider " + c->object().name() + " (" + c->object().tag() + ")");
                return 2;
            }
        }
        if (kind < 75) {   // a drag through colliders and points
            const auto cs = colliders(g.world);
            b.press(randomScreen());
            const int steps = 1 + below(12);
            for (int s = 0; s < steps; ++s) {
                auto* c = below(3) ? pick(cs) : nullptr;
                pendingMoves_.push_back(c ? g.world.worldToScreen(c->worldCenter()) : randomScreen());
            }
            ++stats["drag"];
            note("drag of " + std::to_string(steps) + " steps");
            return 1;
        }
        if (kind < 97) {   // a tap anywhere
            const plat::Vec2 p = randomScreen();
            tapScreen(b, p);
            ++stats["tap"];
            note("tap at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
            return 2;
        }
        b.backKey();
        ++stats["back"];
        note("back key");
        return 1;
    }

    // A drag in progress moves one step a frame, then lets go.
    bool dragging() const { return !pendingMoves_.empty(); }
    void continueDrag(plat::HeadlessBackend& b) {
        b.move(pendingMoves_.front());
        pendingMoves_.erase(pendingMoves_.begin());
        if (pendingMoves_.empty()) b.release();
    }
    int idle() { return below(4) == 0 ? below(90) : below(4); }

    std::map<std::string, long long> stats;
    // The last gestures, newest last, for the failure message.
    std::string history() const {
        std::string h;
        for (const auto& e : history_) h += "  " + e + "\n";
        return h;
    }
    long long frame = 0;   // set by the run, for the history

private:
    void note(const std::string& what) {
        history_.push_back("frame " + std::to_string(frame) + ": " + what);
        if (history_.size() > 16) history_.erase(history_.begin());
    }
    std::vector<std::string> history_;

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    plat::Vec2 randomScreen() {
        return {static_cast<float>(below(1080)), static_cast<float>(below(1920))};
    }
    void tapScreen(plat::HeadlessBackend& b, plat::Vec2 p) {
        b.press(p);
        b.release();
    }
    template <class T>
    T* pick(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[static_cast<size_t>(below(static_cast<int>(v.size())))];
    }
    static std::vector<plat::SceneObject*> buttons(plat::World& w) {
        std::vector<plat::SceneObject*> out;
        w.forEachObject([&](plat::SceneObject& o) {
            if (auto* btn = o.getComponent<plat::Button>(); btn && btn->interactable && !o.pendingDestroy())
                out.push_back(&o);
        }, /*includeInactive=*/false);
        return out;
    }
    static std::vector<plat::Collider*> colliders(plat::World& w) {
        std::vector<plat::Collider*> out;
        w.forEachObject([&](plat::SceneObject& o) {
            if (auto* c = o.getComponent<plat::Collider>(); c && !o.pendingDestroy()) out.push_back(c);
        }, /*includeInactive=*/false);
        return out;
    }

    std::mt19937_64 rng_;
    std::vector<plat::Vec2> pendingMoves_;
};

TEST(Soak, RandomHandsOverEveryScene) {
    // The sanitizer build runs the same 50,000 frames as the normal one.
    const long long frames = fullForm() ? 1000000 : 50000;
    const ScratchDir scratch("soak");
    const std::string& dir = scratch.path();
    Hands hands(0x50a6);
    uint64_t gameSeed = 1;
    auto game = startGame(dir, gameSeed++);
    ASSERT_TRUE(game);
    SaveWatch files(dir);
    auto watch = std::make_unique<InvariantWatch>();
    std::set<std::string> scenes;
    long long starts = 1, queued = 0, maxStage = 0;

    for (long long f = 0; f < frames;) {
        int need = 0;
        if (hands.dragging()) {
            hands.continueDrag(game->backend);
            need = 1;
        } else if (queued <= 0) {
            hands.frame = f;
            need = hands.next(*game);
            queued = hands.idle();
        } else {
            --queued;
            need = 1;
        }
        for (int k = 0; k < need && f < frames; ++k, ++f) {
            game->world.step();
            scenes.insert(game->world.activeScene());
            maxStage = std::max<long long>(maxStage, PlayerData::getPlayer().stage);
            const std::string bad = watch->breaks(game->world);
            ASSERT_TRUE(bad.empty()) << "frame " << f << " in " << game->world.activeScene() << ": " << bad
                                     << "\nafter\n" << hands.history();
            const std::string broken = files.undecodable();
            ASSERT_TRUE(broken.empty()) << "frame " << f << ": " << broken << "\nafter\n" << hands.history();
        }
        if (game->world.app().quitRequested()) {
            watch = std::make_unique<InvariantWatch>();
            game.reset();
            game = startGame(dir, gameSeed++);
            ASSERT_TRUE(game);
            ++starts;
        }
    }
    std::ostringstream summary;
    summary << frames << " frames, " << starts << " starts, scenes:";
    for (const auto& s : scenes) summary << ' ' << s;
    summary << "; highest stage " << maxStage << "; gestures:";
    for (const auto& [k, v] : hands.stats) summary << ' ' << k << ' ' << v;
    std::cout << summary.str() << '\n';
}

}  // namespace
}  // namespace hardening
