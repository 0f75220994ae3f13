// One whole headless frame of "GameScene" in each state a player spends time in: the middle of a
// serving (the can dealt, its lead-in over, the paw on its way), a panel open, the game-over
// dialog held, a stage change and the tutorial overlay. A frame is input, every per-frame call,
// the timed sequences, the per-frame save of all six files (which skips unchanged bytes) and the
// headless draw. Then the save alone, and the simulation speed of runs that serve every cat with
// its gesture: the first stages, and one scripted hour that mixes all of those states.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "PlaySession.h"
#include "quests/QuestManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// A serving lasts 5 to 10 s before the paw takes the can; each session is measured for the
// 2 s after the lead-in, then a new one is dealt (outside the timing).
constexpr int kFramesPerServing = 120;

std::unique_ptr<bench::PlaySession> midServing(uint64_t seed) {
    auto s = std::make_unique<bench::PlaySession>("frame", seed, /*allCans=*/false);
    if (!s->waitForServing()) return nullptr;
    return s;
}

// `withSave` false: the stores' instances are hidden while a frame runs, so the play
// controller's per-frame save finds no store and writes nothing; the rest of the frame is the
// same. The difference between the two is what the save costs a frame.
void frameMidServing(benchmark::State& st, bool withSave) {
    std::unique_ptr<bench::PlaySession> s;
    uint64_t seed = 1;
    int left = 0;
    for (auto _ : st) {
        if (left == 0) {
            s.reset();
            s = midServing(seed++);
            if (!s) {
                st.SkipWithError("no serving was dealt");
                return;
            }
            left = kFramesPerServing;
        }
        const auto profile = PlayerData::instance;
        const auto items = ItemData::instance;
        const auto quests = QuestManager::instance;
        if (!withSave) {
            PlayerData::instance.reset();
            ItemData::instance.reset();
            QuestManager::instance.reset();
        }
        const auto t0 = Clock::now();
        s->world.step();
        const auto t1 = Clock::now();
        PlayerData::instance = profile;
        ItemData::instance = items;
        QuestManager::instance = quests;
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        --left;
    }
}
// A fixed count, as for the states below: left to its minimum time, the library would run
// millions of these sub-microsecond frames, and so deal tens of thousands of sessions (each a
// new world and its files), for minutes.
constexpr int kMidServingSessions = 100;
BENCHMARK_CAPTURE(frameMidServing, save, true)
    ->Name("Frame/MidServing")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMidServingSessions * kFramesPerServing);
BENCHMARK_CAPTURE(frameMidServing, nosave, false)
    ->Name("Frame/MidServingWithoutSave")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMidServingSessions * kFramesPerServing);

// The other states: `reach` brings a new session into the state outside the timing (false: it
// could not), then `frames` single frames are timed before the next session is made.
using Reach = bool (*)(bench::PlaySession&);

void frameIn(benchmark::State& st, Reach reach, int frames) {
    std::unique_ptr<bench::PlaySession> s;
    uint64_t seed = 1;
    int left = 0;
    for (auto _ : st) {
        if (left == 0) {
            s.reset();
            s = std::make_unique<bench::PlaySession>("state", seed++, /*allCans=*/false);
            if (!reach(*s)) {
                st.SkipWithError("the state was not reached");
                return;
            }
            left = frames;
        }
        const auto t0 = Clock::now();
        s->world.step();
        const auto t1 = Clock::now();
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        --left;
    }
}

// The enhancement panel open over a serving (play held).
bool reachPanelOpen(bench::PlaySession& s) {
    return s.waitForServing() && s.tap(s.menus().menuBar.enhancement.get()) && s.menus().panels.enhancement &&
           s.menus().panels.enhancement->activeInHierarchy();
}

// The game-over dialog up after the last heart went, and held there.
bool reachGameOver(bench::PlaySession& s) {
    if (!s.waitForServing()) return false;
    s.control().showGameOver();
    s.backend.runFrames(2);
    return s.control().gameOverDialog.popup && s.control().gameOverDialog.popup->activeInHierarchy();
}

// The last cat of stage 1 served: the frames that follow are its walk-out, the next stage's
// announcement, its cats coming in and the first can dealt.
bool reachStageChange(bench::PlaySession& s) {
    if (!s.waitForServing()) return false;   // the first stage is under way
    const int stage = s.manager().curStage;
    for (int guard = 0; guard < 20 && s.manager().curStage == stage; ++guard) {
        if (guard > 0 && !s.waitForServing()) return false;
        const bool last = s.manager().curCatNum + 1 >= s.manager().totalCatNum;
        if (!s.serve()) return false;
        if (last) return true;
    }
    return false;
}

// The tutorial shown again from the help button during a serving, on its first page.
bool reachTutorial(bench::PlaySession& s) {
    return s.waitForServing() && s.tap("MenuBar/TutorialButton") && s.manager().tutorial &&
           s.manager().tutorial->activeInHierarchy();
}

BENCHMARK_CAPTURE(frameIn, panel, reachPanelOpen, 300)
    ->Name("Frame/PanelOpen")
    ->UseManualTime()
    ->Iterations(6000)   // 20 sessions of 300 frames
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameIn, gameover, reachGameOver, 600)
    ->Name("Frame/GameOverHeld")
    ->UseManualTime()
    ->Iterations(12000)   // 20 sessions of 600 frames
    ->Unit(benchmark::kMicrosecond);
// About 6 s: the walk-out, the stage's half-second pause, the announcement and the lead-in.
BENCHMARK_CAPTURE(frameIn, stage, reachStageChange, 360)
    ->Name("Frame/StageChange")
    ->UseManualTime()
    ->Iterations(7200)   // 20 sessions of 360 frames
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameIn, tutorial, reachTutorial, 300)
    ->Name("Frame/TutorialOverlay")
    ->UseManualTime()
    ->Iterations(6000)   // 20 sessions of 300 frames
    ->Unit(benchmark::kMicrosecond);

// The per-frame save on its own: the three stores' Save with nothing changed since the last.
void saveUnchanged(benchmark::State& st) {
    auto s = midServing(1);
    if (!s) {
        st.SkipWithError("no serving was dealt");
        return;
    }
    PlayerData* profile = PlayerData::instance.get();
    ItemData* items = ItemData::instance.get();
    QuestManager* quests = QuestManager::instance.get();
    for (auto _ : st) {
        profile->Save();
        items->Save();
        quests->Save();
    }
}
BENCHMARK(saveUnchanged)->Name("Frame/SaveSixUnchanged")->Unit(benchmark::kMicrosecond);

// What the save's skip of unchanged bytes costs without the encoding: a write of the same bytes
// to each of the six files (the comparison with what was written; a look at each file's stamp
// at most once a second).
void skipUnchanged(benchmark::State& st) {
    const bench::BenchDir scratch("skip");
    const std::string dir = scratch.str();
    state::SaveWriter writer;
    std::vector<std::pair<std::string, state::Bytes>> files;
    for (const char* f : state::kSaveFiles) files.emplace_back(dir + f, state::Bytes(700, 0x2a));
    for (const auto& [path, bytes] : files) writer.write(path, bytes);
    for (auto _ : st)
        for (const auto& [path, bytes] : files) benchmark::DoNotOptimize(writer.write(path, bytes));
}
BENCHMARK(skipUnchanged)->Name("Frame/SkipSixUnchangedWithoutEncoding")->Unit(benchmark::kMicrosecond);

// Game seconds per wall-clock second: stages 1 to 3 served with every gesture (all five can
// types unlocked), frame after frame as fast as the headless backend runs them.
void simulationSpeed(benchmark::State& st) {
    double gameSeconds = 0, wallSeconds = 0;
    uint64_t seed = 14;
    for (auto _ : st) {
        st.PauseTiming();
        auto s = std::make_unique<bench::PlaySession>("sim", seed++, /*allCans=*/true);
        st.ResumeTiming();
        const auto t0 = Clock::now();
        const int64_t f0 = s->world.time().frameCount();
        while (s->manager().curStage < 4) {
            if (!s->waitForServing() || !s->serve()) {
                st.SkipWithError("the run did not reach stage 4");
                return;
            }
        }
        const auto t1 = Clock::now();
        gameSeconds += static_cast<double>(s->world.time().frameCount() - f0) / 60.0;
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        st.PauseTiming();
        s.reset();
        st.ResumeTiming();
    }
    st.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    st.counters["game_s_per_run"] = gameSeconds / static_cast<double>(st.iterations());
}
BENCHMARK(simulationSpeed)->Name("Simulation/Stages1to3")->Unit(benchmark::kMillisecond)->Iterations(5);

// One scripted hour of game time: whole stages served with every gesture (with their stage
// changes), then 20 s in the enhancement panel, 20 s on the tutorial shown from the help button,
// two minutes on the game-over dialog and a continue; again and again until ten minutes are
// left, which the run spends on the game-over dialog, as a player who put the phone down would.
bool scriptedHour(bench::PlaySession& s) {
    constexpr double kHour = 3600.0, kLastHeld = 600.0;
    auto gameTime = [&s] { return static_cast<double>(s.world.time().frameCount()) / 60.0; };
    const double t0 = gameTime();
    while (gameTime() - t0 < kHour - kLastHeld) {
        if (!s.waitForServing()) return false;
        const int stage = s.manager().curStage;
        for (int guard = 0; guard < 100 && s.manager().curStage == stage; ++guard)
            if (!s.waitForServing() || !s.serve()) return false;
        if (!s.waitForServing()) return false;

        if (!s.tap(s.menus().menuBar.enhancement.get())) return false;
        s.backend.runSeconds(20.0);
        if (!s.tap("IntemsionPopup/PanelCloseButton")) return false;

        if (!s.tap("MenuBar/TutorialButton")) return false;
        s.backend.runSeconds(20.0);
        if (!s.tap(s.manager().startButton.get())) return false;

        Player& p = PlayerData::getPlayer();
        p.Gold += MainGameManager::kContinueGold;
        p.Dia += MainGameManager::kContinueDia;
        s.control().showGameOver();
        s.backend.runSeconds(120.0);
        if (!s.tap(s.control().gameOverDialog.continueButton.get())) return false;
    }
    if (!s.waitForServing()) return false;
    s.control().showGameOver();
    s.backend.runSeconds(std::max(0.0, kHour - (gameTime() - t0)));
    return true;
}

void simulationHour(benchmark::State& st) {
    double gameSeconds = 0, wallSeconds = 0;
    uint64_t seed = 21;
    for (auto _ : st) {
        st.PauseTiming();
        auto s = std::make_unique<bench::PlaySession>("hour", seed++, /*allCans=*/true);
        st.ResumeTiming();
        const auto t0 = Clock::now();
        const int64_t f0 = s->world.time().frameCount();
        const bool ok = scriptedHour(*s);
        const auto t1 = Clock::now();
        if (!ok) {
            st.SkipWithError("the scripted hour stopped early");
            return;
        }
        gameSeconds += static_cast<double>(s->world.time().frameCount() - f0) / 60.0;
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        st.PauseTiming();
        s.reset();
        st.ResumeTiming();
    }
    st.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    st.counters["game_s_per_run"] = gameSeconds / static_cast<double>(st.iterations());
}
BENCHMARK(simulationHour)->Name("Simulation/ScriptedHour")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
