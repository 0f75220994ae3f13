// One whole headless frame of "GameScene" in the middle of a serving (the can dealt, its lead-in
// over, the paw on its way): input, every per-frame call, the timed sequences, the per-frame save
// of all six files (which skips unchanged bytes) and the headless draw. Then the save alone, and
// the simulation speed of a run that serves every cat of the first stages with its gesture.
#include <benchmark/benchmark.h>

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
BENCHMARK_CAPTURE(frameMidServing, save, true)->Name("Frame/MidServing")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameMidServing, nosave, false)
    ->Name("Frame/MidServingWithoutSave")
    ->UseManualTime()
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

}  // namespace

BENCHMARK_MAIN();
