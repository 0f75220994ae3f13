// The automation driver: commands, dumps, script errors with line numbers and exit codes.
#include "platform/EngineFixture.h"

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/DumpRegistry.h"
#include "platform/InputField.h"
#include "platform/Random.h"
#include "platform/headless/Driver.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs automation scripts against a small scene and checks their effects, their error text and
// their exit codes. The scene holds a ring to press, a hidden object, a button under a canvas and
// a recorder whose value tells what the game side saw: 1 for the ring, -1 for a press elsewhere,
// 99 for the back key. The recorder looks at input in its update, so a script has to run a frame
// after a press before the value can change. The last tests take the longer way, from command line
// arguments through a script file to the exit code.
class DriverTest : public EngineTest {
protected:
    int clicks = 0;
    void SetUp() override {
        scene("D", [this](plat::World& w) {
            w.createObject("Main Camera").addComponent<plat::Camera>();
            auto& ring = w.createObject("Ring");
            ring.setTag("CanRing");
            ring.setLocalPosition({2, 3});
            // Around (2, 3) this box reaches from 1.5 to 2.5 and from 2.5 to 3.5, so a press at
            // (2.4, 3.4) still hits and one at (0, 0) misses.
            ring.addComponent<plat::BoxCollider>(plat::Vec2{1, 1});
            auto& late = w.createObject("Late");
            late.setTag("Late");
            // The object starts hidden so that commands aimed at its tag fail or wait until
            // something shows it.
            late.setActive(false);
            late.addComponent<plat::BoxCollider>();
            auto& canvas = w.createObject("Canvas");
            canvas.addComponent<plat::Canvas>();
            auto& panel = canvas.createChild("Panel");
            auto& ok = panel.createChild("Ok Button");
            ok.setLocalPosition({100, -200});
            ok.addComponent<plat::Button>().addClickHandler([this] { ++clicks; });
            auto& p = w.createObject("Recorder").addComponent<EngineProbe>();
            p.onUpdate = [&w](EngineProbe& self) {
                if (w.input().pointerDown()) {
                    auto hit = w.pointQuery(w.screenToWorld(w.input().pointerPosition()));
                    // The whole && test decides between the values, so a miss and a hit on
                    // something else both give -1. The value then stays until the next press or
                    // back key.
                    self.value = hit && hit->tag == "CanRing" ? 1 : -1;
                }
                if (w.input().backKeyReleased()) self.value = 99;
            };
        });
    }
    // Every call makes a new driver over the same world and backend, so the frame count, the focus
    // and the objects' state carry over from one script to the next within a test.
    int run(const std::string& script, std::string* out = nullptr, std::string* err = nullptr) {
        std::ostringstream o, e;
        plat::Driver d(world, backend);
        const int rc = d.runScriptText(script, o, e);
        if (out) *out = o.str();
        if (err) *err = e.str();
        return rc;
    }
    int recorded() { return world.find("Recorder")->getComponent<EngineProbe>()->value; }
};

TEST_F(DriverTest, FramesSecondsAndDump) {
    std::string out;
    // Half a second is 30 frames, which with the first 10 makes 40. The comment and the blank line
    // run nothing.
    ASSERT_EQ(run("# warm up\nframes 10\nseconds 0.5\n\ndump\n", &out), 0);
    // A dump is one line of JSON, so the output is cut at the first newline before parsing.
    auto j = plat::Json::parse(out.substr(0, out.find('\n')));
    ASSERT_TRUE(j) << out;
    EXPECT_EQ(j->find("scene")->find("name")->asString(), "D");
    EXPECT_EQ(j->find("frame")->find("index")->asInt(), 39);   // 40 frames: 0..39
}

TEST_F(DriverTest, PressTagAimsAtTheColliderCentre) {
    ASSERT_EQ(run("press-tag CanRing\nframes 1\nrelease\nframes 1\n"), 0);
    EXPECT_EQ(recorded(), 1);
    ASSERT_EQ(run("press 2.4 3.4\nframes 1\nrelease\nframes 1\n"), 0);
    EXPECT_EQ(recorded(), 1);
    ASSERT_EQ(run("press 0 0\nframes 1\nrelease\nframes 1\n"), 0);
    EXPECT_EQ(recorded(), -1);
    // The script has no frames or release of its own: tap-tag must run the frames in which the
    // press is seen and then let go. The recorder stood at -1 before, so a 1 can only come from
    // this tap.
    ASSERT_EQ(run("tap-tag CanRing\n"), 0);
    EXPECT_EQ(recorded(), 1);
    EXPECT_FALSE(backend.pointerIsDown());
}

TEST_F(DriverTest, ClickAndBackKey) {
    // A button can be named by a path or by its bare name, and the name may contain spaces. Both
    // lines reach the same button, hence two clicks.
    ASSERT_EQ(run("click Panel/Ok Button\nclick Ok Button\n"), 0);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(run("key back\nframes 1\n"), 0);
    EXPECT_EQ(recorded(), 99);
}

TEST_F(DriverTest, SeedRestartsTheGamesRandomDraws) {
    world.random().nextU64();   // wherever the source stood before
    // This is 2^64 - 1, the largest seed that fits, so the whole unsigned 64-bit range must be
    // read without loss.
    ASSERT_EQ(run("seed 18446744073709551615\n"), 0);
    plat::Random expected(18446744073709551615ull);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(world.random().nextU64(), expected.nextU64());
}

TEST_F(DriverTest, TypeSendsTheRestOfTheLineToTheFocusedField) {
    auto& o = world.find("Canvas")->createChild("Coupon");
    o.setSize(600, 100);
    auto& f = o.addComponent<plat::InputField>();
    // Text typed while no field has the focus is dropped, not kept for the field that gets it
    // later.
    ASSERT_EQ(run("type ignored\nframes 1\n"), 0);
    EXPECT_EQ(f.text, "") << "nothing has the focus yet";
    ASSERT_EQ(run("press 0 0\nrelease\nframes 2\n"), 0);   // the field sits at the camera's centre
    ASSERT_TRUE(f.focused());
    // One separating space is the command's; the text's own spaces stay, a CR line end does not.
    ASSERT_EQ(run("type  쿠폰 A#1 \r\nframes 1\ntype x\nframes 1\n"), 0);
    // Of the two spaces after the command one remains, and the space before the line end stays
    // ahead of the x. A # inside the text does not start a comment.
    EXPECT_EQ(f.text, " 쿠폰 A#1 x");
}

TEST_F(DriverTest, WaitTagAdvancesUntilTheColliderShows) {
    int64_t shownAt = -1;
    auto* late = world.find("Late");
    // This is a second probe on the Recorder, so the hook set up with the scene stays in place.
    world.find("Recorder")->addComponent<EngineProbe>().onUpdate = [&](EngineProbe&) {
        if (world.time().frameCount() == 20) {
            late->setActive(true);
            shownAt = 20;
        }
    };
    ASSERT_EQ(run("wait-tag Late 1\n"), 0);
    EXPECT_EQ(shownAt, 20);
    // The wait may last a second, or 60 frames, but has to stop with the very frame that shows the
    // object.
    EXPECT_EQ(world.time().frameCount(), 20);
}

// One faulty script, the line its error must name, counted from 1, and a piece of text the message
// must contain.
struct ErrorCase {
    const char* script;
    int line;
    const char* mentions;
};
class ScriptErrors : public DriverTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, NameTheLineAndExitTwo) {
    std::string err;
    EXPECT_EQ(run(GetParam().script, nullptr, &err), plat::Driver::kScriptError);
    EXPECT_NE(err.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().mentions), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrors,
                         ::testing::Values(ErrorCase{"frames 1\njump\n", 2, "unknown command"},
                                           ErrorCase{"# c\n\npress-tag NoSuchTag\n", 3, "NoSuchTag"},
                                           ErrorCase{"tap-tag Late\n", 1, "Late"},   // hidden
                                           ErrorCase{"click Nobody\n", 1, "Nobody"},
                                           ErrorCase{"click Panel\n", 1, "no button"},
                                           ErrorCase{"frames x\n", 1, "bad count"},
                                           ErrorCase{"frames -1\n", 1, "bad count"},
                                           ErrorCase{"press 1\n", 1, "press"},
                                           ErrorCase{"press 1 nan\n", 1, "coordinates"},
                                           ErrorCase{"seconds 1e30\n", 1, "seconds"},
                                           ErrorCase{"key enter\n", 1, "unknown key"},
                                           ErrorCase{"wait-tag Late 0.1\n", 1, "within"},
                                           ErrorCase{"dump extra\n", 1, "dump"},
                                           ErrorCase{"seed\n", 1, "seed takes 1"},
                                           ErrorCase{"seed -3\n", 1, "bad number"},
                                           ErrorCase{"seed 12x\n", 1, "bad number"},
                                           ErrorCase{"seed 99999999999999999999\n", 1, "bad number"},
                                           ErrorCase{"frames 1\ntype\n", 2, "type takes text"},
                                           ErrorCase{"type \r\n", 1, "type takes text"}));

TEST_F(DriverTest, ExtraDumpSectionsAppearInOrder) {
    plat::DumpRegistry::add("zzz_test", [](plat::World&) { return plat::Json(7); });
    // A section that throws must not spoil the dump: the script still exits with 0, and the
    // section holds an object with the exception's text under "error".
    plat::DumpRegistry::add("zzz_throws", [](plat::World&) -> plat::Json { throw std::runtime_error("boom"); });
    std::string out;
    ASSERT_EQ(run("dump\n", &out), 0);
    // The registry is reached through static calls and not through this test's world, so sections
    // left in it would turn up in later dumps.
    plat::DumpRegistry::remove("zzz_test");
    plat::DumpRegistry::remove("zzz_throws");
    auto j = plat::Json::parse(out.substr(0, out.find('\n')));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->find("zzz_test")->asInt(), 7);
    EXPECT_EQ(j->find("zzz_throws")->find("error")->asString(), "boom");
}

// The whole --headless path against the registered scenes, in-process.
TEST(HeadlessRun, RunsAScriptFileAndReportsErrors) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "catcounter-headless-run";
    std::filesystem::create_directories(dir);
    const auto script = dir / "s.txt";
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // run opens it.
    std::ofstream(script) << "frames 2\ndump\n";
    const std::string data = (dir / "data").string();
    // The argument array below holds bare pointers into this string and the data path, so both
    // must stay alive while the arguments are parsed.
    const std::string scriptPath = script.string();
    const char* argv[] = {"catcounter", "--headless", "--data-dir", data.c_str(), "--seed", "5", "--script", scriptPath.c_str()};
    std::string error;
    auto cl = CommandLine::parse(8, argv, error);
    ASSERT_TRUE(cl) << error;
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(*cl, out, err), 0) << err.str();
    auto j = plat::Json::parse(out.str().substr(0, out.str().find('\n')));
    ASSERT_TRUE(j) << out.str();
    EXPECT_TRUE(j->find("scene"));

    // Opening the file again replaces its contents. The same parsed command line is used once
    // more, so the script must be read at each run and not at parsing.
    std::ofstream(script) << "frames 1\nfly away\n";
    std::ostringstream out2, err2;
    EXPECT_EQ(runHeadless(*cl, out2, err2), 2);
    EXPECT_NE(err2.str().find("line 2"), std::string::npos);

    // An unknown scene ends with the same exit code as a script error, and the message names the
    // scene.
    cl->scene = "NoSuchScene";
    std::ostringstream out3, err3;
    EXPECT_EQ(runHeadless(*cl, out3, err3), 2);
    EXPECT_NE(err3.str().find("NoSuchScene"), std::string::npos);
}

TEST(HeadlessRun, CommandLineRefusesBadInput) {
    struct Case { std::vector<const char*> args; const char* mentions; };
    // The four refusals are a headless run without a script, a seed that is no number, an option
    // at the end without its value, and a bare word that follows no option.
    const Case cases[] = {
        {{"catcounter", "--headless"}, "--script"},
        {{"catcounter", "--seed", "abc"}, "--seed"},
        {{"catcounter", "--data-dir"}, "needs a value"},
        {{"catcounter", "stray"}, "unexpected"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(static_cast<int>(c.args.size()), c.args.data(), error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    const char* ok[] = {"catcounter", "--fullscreen", "--bench-frames", "100", "--seed", "3"};
    std::string error;
    auto cl = CommandLine::parse(6, ok, error);
    ASSERT_TRUE(cl) << error;
    // Options the parser does not know are passed on in order, together with the value that
    // follows them: the 100 is kept here, where a bare word on its own is refused. The known
    // --seed after them is still read.
    EXPECT_EQ(cl->extra, (std::vector<std::string>{"--fullscreen", "--bench-frames", "100"}));
    EXPECT_EQ(*cl->seed, 3u);
}

}  // namespace
