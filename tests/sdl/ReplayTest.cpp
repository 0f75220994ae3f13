// A session played in the SDL window with --record's recorder, replayed by the automation
// driver on the headless backend, ends in the same state.
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/DumpRegistry.h"
#include "platform/InputField.h"
#include "platform/Json.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/InputRecorder.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

using namespace plat;

namespace {

// Notes every press with where it landed and a draw from the game's random source, and every
// back key: what a replay must reproduce exactly.
class PressProbe : public Component {
    PLAT_COMPONENT(PressProbe)
public:
    std::vector<std::string> log;
    void update() override {
        const Input& in = world().input();
        const Vec2 w = world().screenToWorld(in.pointerPosition());
        char buf[96];
        if (in.pointerDown() || in.pointerUp()) {
            std::snprintf(buf, sizeof buf, "%lld %s %.3f %.3f %d", static_cast<long long>(world().time().frameCount()),
                          in.pointerDown() ? "down" : "up", w.x, w.y, world().random().rangeExclusive(0, 1000));
            log.push_back(buf);
        }
        if (in.backKeyReleased()) log.push_back(std::to_string(world().time().frameCount()) + " back");
        // The camera drifts, so world positions depend on when a press was read.
        if (SceneObject* cam = world().find("Main Camera"))
            cam->setLocalPosition({std::sin(static_cast<float>(world().time().time())) * 0.5f, 0.f});
    }
};

// A draw from the game's random source every frame: a replay must draw the same.
class DrawProbe : public Component {
    PLAT_COMPONENT(DrawProbe)
public:
    std::vector<int> draws;
    void update() override { draws.push_back(world().random().rangeExclusive(0, 1000000)); }
};

void probeScene(World& world) {
    world.registerScene("Probe", [](World& w) {
        w.createObject("Main Camera").addComponent<Camera>();
        w.createObject("Probe").addComponent<PressProbe>();
    });
}

// Under a directory of this process's own, removed when the tests end: two test runs on one
// machine (two checkouts, or the default and the sanitizer build at once) must never record into
// each other's files.
std::string tempPath(const std::string& name) {
    static const struct Scratch {
        std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("sdl_replay_" + std::to_string(::getpid()));
        Scratch() { std::filesystem::create_directories(dir); }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } scratch;
    return (scratch.dir / name).string();
}

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The SDL window (offscreen driver) with the recorder between its input and the world.
struct RecordedSession {
    World world;
    sdl::SdlBackend sdl;
    sdl::InputRecorder recorder;

    RecordedSession() : sdl(world, options()), recorder(world, sdl.input()) {}
    static sdl::SdlOptions options() {
        sdl::SdlOptions o;
        o.hidden = true;
        o.sound = false;
        o.capFrameRate = false;
        o.fixedStep = true;
        return o;
    }
    void startRecording(const std::string& file, uint64_t seed, const std::string& scene) {
        ASSERT_TRUE(recorder.open(file, seed, scene));
        Devices d = world.devices();
        d.input = &recorder;
        world.setDevices(d);
    }
    // A real mouse event at a reference-screen point, through SDL's queue.
    void mouse(Uint32 type, Vec2 screen) {
        const Vec2 w = sdl.letterbox().toWindow(screen);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(std::lround(w.x));
            e.motion.y = static_cast<int>(std::lround(w.y));
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(std::lround(w.x));
            e.button.y = static_cast<int>(std::lround(w.y));
        }
        SDL_PushEvent(&e);
    }
    void escape() {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    void tap(Vec2 screen) {
        mouse(SDL_MOUSEBUTTONDOWN, screen);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, screen);
        frames(1);
    }
};

}  // namespace

TEST(SdlReplay, PressesAndBackKeysReplayOnTheSameFramesAndPlaces) {
    const std::string script = tempPath("probe.txt");
    std::vector<std::string> recorded;
    {
        RecordedSession s;
        ASSERT_TRUE(s.sdl.ok()) << s.sdl.error();
        s.sdl.install();
        s.world.random().setSeed(11);
        probeScene(s.world);
        ASSERT_TRUE(s.world.loadSceneNow("Probe"));
        s.startRecording(script, 11, "");
        s.frames(3);
        s.tap({100, 200});
        s.frames(7);
        // A drag, a quick double click inside one frame, and the back key.
        s.mouse(SDL_MOUSEBUTTONDOWN, {500, 1500});
        s.frames(2);
        for (int i = 1; i <= 5; ++i) {
            s.mouse(SDL_MOUSEMOTION, {500.f + 60.f * static_cast<float>(i), 1500.f - 40.f * static_cast<float>(i)});
            s.frames(1);
        }
        s.mouse(SDL_MOUSEBUTTONUP, {820, 1300});
        s.mouse(SDL_MOUSEBUTTONDOWN, {40, 60});
        s.mouse(SDL_MOUSEBUTTONUP, {40, 60});
        s.escape();
        s.frames(6);
        s.recorder.finish();
        recorded = s.world.find("Probe")->getComponent<PressProbe>()->log;
    }
    ASSERT_GE(recorded.size(), 7u);   // two taps, the drag's ends, the back key

    World replay;
    HeadlessBackend backend(replay);
    replay.random().setSeed(11);
    probeScene(replay);
    ASSERT_TRUE(replay.loadSceneNow("Probe"));
    std::ifstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(Driver(replay, backend).runScript(in, out, err), Driver::kOk) << err.str() << readAll(script);
    EXPECT_EQ(replay.find("Probe")->getComponent<PressProbe>()->log, recorded) << readAll(script);
}

TEST(SdlReplay, ARecordedGameSessionReplaysHeadlessToTheSameState) {
    const std::string dirA = tempPath("game_a"), dirB = tempPath("game_b"), script = tempPath("game.txt");
    std::filesystem::remove_all(dirA);
    std::filesystem::remove_all(dirB);
    CommandLine cl;
    cl.dataDir = dirA;
    cl.seed = 5;
    cl.scene = "GameScene";
    std::string recordedDump;
    {
        RecordedSession s;
        ASSERT_TRUE(s.sdl.ok()) << s.sdl.error();
        s.sdl.install();
        Devices d = s.world.devices();
        d.input = nullptr;   // nothing reaches the world before the recording runs
        s.world.setDevices(d);
        std::ostringstream err;
        ASSERT_TRUE(prepareWorld(s.world, cl, err)) << err.str();
        s.startRecording(script, 5, "GameScene");
        s.frames(20);
        // Whatever greets a new player, then the first can of the first serving.
        auto canvasPoint = [&](const char* name) -> std::optional<Vec2> {
            SceneObject* o = s.world.find(name);
            if (!o || !o->activeInHierarchy() || !o->getComponent<Button>()) return std::nullopt;
            return World::canvasToScreen(o->worldPosition());
        };
        if (auto p = canvasPoint("SkipButton")) s.tap(*p);
        for (int i = 0; i < 1200 && s.world.findAllWithTag("CanRing").empty(); ++i) s.frames(1);
        s.frames(40);
        for (SceneObject* ring : s.world.findAllWithTag("CanRing")) {
            if (!ring->activeInHierarchy()) continue;
            if (auto* c = ring->getComponent<Collider>()) {
                const Vec2 at = s.world.worldToScreen(c->worldCenter());
                s.tap(at);
                break;
            }
        }
        s.frames(90);
        s.mouse(SDL_MOUSEBUTTONDOWN, {540, 1300});
        s.frames(1);
        s.mouse(SDL_MOUSEMOTION, {700, 1300});
        s.frames(1);
        s.mouse(SDL_MOUSEBUTTONUP, {800, 1250});
        s.frames(30);
        s.escape();
        s.frames(30);
        s.recorder.finish();
        Driver::registerBuiltInSections();
        recordedDump = DumpRegistry::dump(s.world).dump();
    }
    // The session got somewhere: the can was opened and paid.
    ASSERT_EQ(recordedDump.find("\"Gold\":0,"), std::string::npos) << recordedDump.substr(0, 600);

    // The replay in its own process, as a player's bug report would be replayed.
    std::ofstream(script, std::ios::app) << "dump\n";
    const std::string out = tempPath("game_out.txt");
    const std::string cmd = std::string("\"") + CATCOUNTER_BIN + "\" --headless --seed 5 --scene GameScene --data-dir \"" + dirB +
                            "\" --script \"" + script + "\" > \"" + out + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(script);
    std::string replayed = readAll(out);
    while (!replayed.empty() && replayed.back() == '\n') replayed.pop_back();
    replayed = replayed.substr(replayed.rfind('\n') + 1);
    // Section by section: the order of the sections follows registration, which differs
    // between processes.
    const auto a = Json::parse(recordedDump), b = Json::parse(replayed);
    ASSERT_TRUE(a && b) << replayed;
    ASSERT_GE(a->size(), 3u);
    // The driver's dump adds its "log" (the run's warnings) to the registry's sections; it is not
    // part of the state the two runs must share.
    ASSERT_TRUE(b->find("log"));
    EXPECT_EQ(a->size() + 1, b->size());
    for (const auto& [section, value] : a->asObject()) {
        const Json* other = b->find(section);
        ASSERT_TRUE(other) << section;
        EXPECT_EQ(other->dump(), value.dump()) << section << "\n" << readAll(script);
    }
}

namespace {
// A player's input, frame by frame, for the recorder to pass on.
struct ScriptedSource : InputSource {
    std::vector<InputState> frames;
    size_t next = 0;
    InputState poll() override { return next < frames.size() ? frames[next++] : InputState{}; }
};

// A coupon box and a probe that draws from the random source every frame.
void couponScene(World& world) {
    world.registerScene("Coupon", [](World& w) {
        w.createObject("Main Camera").addComponent<Camera>();
        auto& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& box = canvas.createChild("Coupon Field");
        box.setSize(800, 120);
        box.addComponent<InputField>();
        w.createObject("Draws").addComponent<DrawProbe>();
    });
}
}  // namespace

TEST(SdlRecorder, TypedTextBecomesTheDriversTypeCommand) {
    InputState s;
    s.textTyped = "쿠폰 코드\nAB";
    EXPECT_EQ(sdl::InputRecorder::commandsFor(s, {}, {0, 0}), "type 쿠폰 코드 AB\n");
    s.backspaces = 2;
    s.textTyped.clear();
    s.submit = true;
    EXPECT_EQ(sdl::InputRecorder::commandsFor(s, {}, {0, 0}), "# erase 2\n# submit\n");
}

TEST(SdlRecorder, ACouponEntryReplaysWithoutTheSeedOption) {
    const std::string script = tempPath("coupon.txt");
    std::string typed;
    std::vector<int> draws;
    {
        World world;
        HeadlessBackend backend(world);
        world.random().setSeed(123);   // the recording's start ran on another seed
        couponScene(world);
        ASSERT_TRUE(world.loadSceneNow("Coupon"));
        ScriptedSource player;
        InputState press;
        press.pointerDown = press.pointerHeld = true;
        press.pointerScreen = World::canvasToScreen({0, 0});
        InputState release;
        release.pointerUp = true;
        release.pointerScreen = press.pointerScreen;
        InputState text1, text2;
        text1.textTyped = "MEOW 냥";
        text2.textTyped = " TREATS";
        player.frames = {InputState{}, press, release, InputState{}, text1, InputState{}, InputState{}, text2};
        sdl::InputRecorder recorder(world, player);
        ASSERT_TRUE(recorder.open(script, 987654321, "Coupon"));
        Devices d = world.devices();
        d.input = &recorder;
        world.setDevices(d);
        for (int i = 0; i < 12; ++i) world.step();
        recorder.finish();
        typed = world.find("Canvas/Coupon Field")->getComponent<InputField>()->text;
        draws = world.find("Draws")->getComponent<DrawProbe>()->draws;
    }
    ASSERT_EQ(typed, "MEOW 냥 TREATS");
    const std::string text = readAll(script);
    EXPECT_NE(text.find("\nseed 987654321\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("--seed"), std::string::npos) << "the start ran on the default seed: " << text;

    World replay;
    HeadlessBackend backend(replay);
    couponScene(replay);
    ASSERT_TRUE(replay.loadSceneNow("Coupon"));
    std::ifstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(Driver(replay, backend).runScript(in, out, err), Driver::kOk) << err.str() << text;
    EXPECT_EQ(replay.find("Canvas/Coupon Field")->getComponent<InputField>()->text, typed) << text;
    EXPECT_EQ(replay.find("Draws")->getComponent<DrawProbe>()->draws, draws) << text;
}
