// Quit anywhere: one scripted stretch of play (a won can, a treat, a rewarded video, the last
// heart lost on a can, a paid continue) is quit at every 0.1 s of it (every frame in the full
// form). What each quit leaves in the data directory, which is what the next start resumes,
// must be a state the uninterrupted stretch stood in while it waited for the player: a can on the
// counter waiting for its gesture, or the game-over dialog. A saved run that mixes two moments
// (gold paid for a cat that will be dealt again, a new run's gold beside the old run's stage)
// is one the uninterrupted stretch never waits in.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "hardening/Counts.h"
#include "hardening/SaveDir.h"
#include "app/DesktopServices.h"
#include "app/Settings.h"
#include "scenarios/PlayScene.h"
#include "state/SaveCodec.h"

namespace hardening {
namespace {

using playtest::PlayScene;

// What a start resumes: the profile's run and the treat that the stretch spends.
using Resumed = std::tuple<int, int, int, int, int, int, int, int, int, int, int, bool, int>;

std::optional<Resumed> savedRun(const std::string& dir) {
    const auto player = state::decodePlayer(readBytes(dir + state::kPlayerFile));
    const auto items = state::decodeItems(readBytes(dir + state::kItemFile));
    if (!player || !items) return std::nullopt;
    const Player& p = *player.value;
    int chuhr = -1;
    for (const Items& it : *items.value)
        if (it.name && *it.name == "GoldChuhr") chuhr = it.possession;
    return Resumed{p.Gold, p.Dia, p.Life, p.stage, p.catNum, p.maxCatNum, p.curCan, p.totalCan,
                   p.failCan, p.brokenheart, p.awareness, p.resetGameFlag, chuhr};
}

// The stretch, played frame by frame by a player who waits for each moment and then acts.
class Stretch {
public:
    explicit Stretch(const std::string& name) : s_(name, 11, false) {
        Settings settings;
        settings.desktop.adVideoSeconds = 1.f;
        settings.install();
        installDesktopServices(s_.world);
        PlayScene::returningPlayer();
        Player& p = PlayScene::player();
        p.Life = 1;
        p.Gold = 600;
        p.stage = 2;
        p.catNum = 0;
        p.maxCatNum = 5;
        s_.start();
        // Slice cans only: one gesture wins, another spoils.
        for (size_t i = 0; i < PlayScene::cans().size(); ++i) PlayScene::cans()[i].openFlag = i == 1;
        PlayScene::item("GoldChuhr").possession = 1;
        s_.find("ItemButton2")->getComponent<plat::Button>()->interactable = true;
    }
    ~Stretch() { Settings{}.install(); }

    PlayScene& scene() { return s_; }
    const std::string& dir() const { return s_.dataDir(); }

    // A can waits on the counter for its gesture, or the game-over dialog is up.
    bool waiting() {
        MainGameControl& c = s_.control();
        return s_.gameOverShown() || (c.servingOpen() && c.playRunning() && !c.holds.anyShown() && ready_ >= 36);
    }
    bool over() const { return phase_ == kDone; }

    // The player's move for this frame (if any), then the frame.
    void step() {
        MainGameControl& c = s_.control();
        ready_ = c.servingOpen() && c.playRunning() && !c.holds.anyShown() ? ready_ + 1 : 0;
        if (ops_.empty()) plan();
        if (!ops_.empty()) {
            ops_.front()();
            ops_.pop_front();
        }
        s_.backend.runFrames(1);
    }

private:
    enum Phase { kWin, kTreat, kVideo, kLose, kContinue, kRest, kDone };

    void plan() {
        const bool canReady = ready_ >= 36;   // past the lead-in, as a player sees the can
        switch (phase_) {
            case kWin:
                if (!canReady) return;
                gesture(true);
                phase_ = kTreat;
                break;
            case kTreat:
                if (!canReady) return;
                tap("ItemButton2");
                phase_ = kVideo;
                break;
            case kVideo:
                if (!canReady) return;
                tap("RewardAdTV/RewardAdButton");
                wait(80);   // the one-second video plays to its end
                tap("RewardedVideo/AdCloseButton");
                wait(2);
                tap("RewardPopup/RewardCloseButton");
                phase_ = kLose;
                break;
            case kLose:
                if (!canReady) return;
                gesture(false);
                phase_ = kContinue;
                break;
            case kContinue:
                if (!s_.gameOverShown()) return;
                wait(20);
                tap("GameOverPopup/Back/AdButton");
                phase_ = kRest;
                break;
            case kRest:
                if (canReady) phase_ = kDone;
                break;
            case kDone: break;
        }
    }

    void wait(int frames) {
        for (int i = 0; i < frames; ++i) ops_.push_back([] {});
    }
    void tap(const std::string& path) {
        ops_.push_back([this, path] {
            plat::SceneObject* o = s_.find(path);
            ASSERT_NE(o, nullptr) << path;
            s_.backend.press(plat::World::canvasToScreen(o->worldPosition()));
        });
        ops_.push_back([this] { s_.backend.release(); });
    }
    // The slice gesture: from the ring to the end point wins, let go beside it spoils.
    void gesture(bool win) {
        ops_.push_back([this] { s_.backend.pressWorld(s_.tagCenter("CanRing")); });
        ops_.push_back([this, win] { s_.backend.moveWorld({0.f, win ? -5.f : 3.f}); });
        if (win) ops_.push_back([this] { s_.backend.moveWorld(s_.tagCenter("SliceEndPoint")); });
        ops_.push_back([this] { s_.backend.release(); });
    }

    PlayScene s_;
    std::deque<std::function<void()>> ops_;
    Phase phase_ = kWin;
    int ready_ = 0;
};

}  // namespace

TEST(QuitAnywhere, EveryQuitLeavesARunTheUninterruptedStretchWaitedIn) {
    std::set<Resumed> waitedIn;
    int frames = 0;
    {
        Stretch full("quit_anywhere_full");
        waitedIn.insert(*savedRun(full.dir()));   // before the first can
        while (!full.over() && frames < 60 * 120) {
            full.step();
            ++frames;
            if (full.waiting()) waitedIn.insert(*savedRun(full.dir()));
        }
        ASSERT_TRUE(full.over()) << "the stretch did not reach its end";
        // It covered what it set out to: a paid can, the treat, the video, the game over, the continue.
        const Player& p = PlayScene::player();
        EXPECT_EQ(p.brokenheart, 1);
        EXPECT_TRUE(p.resetGameFlag);
        EXPECT_EQ(PlayScene::item("GoldChuhr").possession, 0);
        EXPECT_EQ(p.Life, 5);
    }

    const int every = static_cast<int>(count(6, 1));
    for (int at = 0; at <= frames; at += every) {
        Stretch run("quit_anywhere_at");
        for (int f = 0; f < at && !run.over(); ++f) run.step();
        run.scene().world.notifyApplicationQuit();
        const auto saved = savedRun(run.dir());
        ASSERT_TRUE(saved.has_value()) << "frame " << at;
        EXPECT_TRUE(waitedIn.count(*saved)) << "a quit at frame " << at << " (" << at / 60.0
                                            << " s) saved a run the stretch never waited in";
    }
}

}  // namespace hardening
