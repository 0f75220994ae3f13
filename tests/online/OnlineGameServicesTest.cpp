// The desktop's online game-services client against the real services server on 127.0.0.1:
// sign-in and the two achievements, the board with two data directories as two players, a name
// change, a second data directory joined by a link code getting the profile back byte for byte,
// a conflict between two devices and the player's choice, and the server away at start and
// coming back (the queue drains, nothing is sent twice). Every answer arrives between frames.
#include "online/ServicesProcess.h"

#include "app/OnlineGameServices.h"
#include "platform/Canvas.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/ProfileFiles.h"
#include "state/SaveCodec.h"
#include "state/SaveFile.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using onlinetest::ServicesProcess;

namespace {

const std::string kBoard = "catcounter.leaderboard.best_run";
const std::string kFirst = "catcounter.achievement.welcome_to_cat_world";
const std::string kSecond = "catcounter.achievement.lost_tinlark";

// One device: a data directory of its own, a world on the headless backend and the client.
struct Device {
    plat::World world;
    plat::HeadlessBackend backend{world};
    std::string dir;
    std::shared_ptr<OnlineGameServices> client;

    Device(const std::string& name, const std::string& url, bool keep = false)
        : dir(::testing::TempDir() + "/online_" + name) {
        if (!keep) fs::remove_all(dir);
        world.app().setDataDir(dir);
        world.registerScene("Empty", [](plat::World& w) { w.createObject("Canvas").addComponent<plat::Canvas>(); });
        world.loadSceneNow("Empty");
        client = std::make_shared<OnlineGameServices>(world, url);
        world.services().setGameServices(client);
        client->enableDebugLog(true);   // as the game has it
        client->initialize();
    }

    // Frames run, with the worker let finish between them, until `done` holds.
    bool until(const std::function<bool()>& done) { return onlinetest::framesUntil(*client, backend, done); }
    // Whether a log line of this device holds `text` (a token, a code, an identifier).
    bool logged(const std::string& text) const { return backend.logged(text); }
    // Everything the worker can do now is done and its answers have arrived.
    void settle() {
        client->waitIdle(std::chrono::seconds(20));
        backend.runFrames(2);
    }

    bool signIn() {
        std::optional<bool> ok;
        client->authenticate([&](bool b) { ok = b; });
        EXPECT_TRUE(until([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    std::optional<bool> report(const std::string& achievement) {
        std::optional<bool> ok;
        client->reportProgress(achievement, 100.0, [&](bool b) { ok = b; });
        until([&] { return ok.has_value(); });
        return ok;
    }
    std::optional<bool> score(int64_t s) {
        std::optional<bool> ok;
        client->reportScore(s, kBoard, [&](bool b) { ok = b; });
        until([&] { return ok.has_value(); });
        return ok;
    }
    plat::Board board(plat::BoardPeriod period = plat::BoardPeriod::AllTime) {
        std::optional<plat::Board> b;
        client->fetchBoard(kBoard, period, [&](plat::Board x) { b = std::move(x); });
        EXPECT_TRUE(until([&] { return b.has_value(); }));
        return b.value_or(plat::Board{});
    }
    std::string token() const {
        std::ifstream in(dir + OnlineGameServices::kAccountFile);
        std::stringstream s;
        s << in.rdbuf();
        auto doc = plat::Json::parse(s.str());
        const plat::Json* t = doc ? doc->find("token") : nullptr;
        return t && t->isString() ? t->asString() : std::string();
    }

    // A profile of the six files as the game saves them.
    void writeProfile(int gold, int bestCan, int friends) {
        fs::create_directories(dir);
        Player p;
        p.Gold = gold;
        p.bestCan = bestCan;
        p.totalCan = bestCan;
        p.stage = 3;
        p.newPlayer = false;
        std::vector<Cats> cats(20);
        for (int i = 0; i < friends; ++i) cats[static_cast<size_t>(i)].openFlag = true;
        state::SaveWriter w;
        ASSERT_TRUE(w.write(dir + state::kPlayerFile, state::encodePlayer(p)));
        ASSERT_TRUE(w.write(dir + state::kOptionFile, state::encodeOption(Option{})));
        ASSERT_TRUE(w.write(dir + state::kCatsFile, state::encodeCats(cats)));
        ASSERT_TRUE(w.write(dir + state::kCanFile, state::encodeCans(std::vector<CanData>(5))));
        ASSERT_TRUE(w.write(dir + state::kItemFile, state::encodeItems({})));
        ASSERT_TRUE(w.write(dir + state::kQuestFile, state::encodeQuests({})));
    }
    plat::ProfileSummary summary() const { return state::summarizeProfile(state::readProfileFiles(dir)); }
};

httplib::Result get(const ServicesProcess& s, const std::string& path, const std::string& token) {
    httplib::Client c(s.url());
    return c.Get(path, {{"Authorization", "Bearer " + token}});
}

}  // namespace

TEST(OnlineGameServices, SignsInReportsBothAchievementsAndKeepsTheTokenPrivate) {
    ServicesProcess server("signin");
    server.start();
    Device a("signin", server.url());
    ASSERT_TRUE(a.signIn());
    EXPECT_TRUE(a.client->isAuthenticated());
    EXPECT_EQ(a.client->playerName().rfind("냥집사", 0), 0u) << a.client->playerName();

    const std::string token = a.token();
    ASSERT_EQ(token.size(), 64u);
    struct stat st{};
    ASSERT_EQ(::stat((a.dir + OnlineGameServices::kAccountFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(a.report(kFirst), true);
    EXPECT_EQ(a.report(kSecond), true);
    EXPECT_EQ(a.report(kFirst), true);   // again: the server keeps the first unlock
    auto r = get(server, "/v1/achievements", token);
    ASSERT_TRUE(r);
    auto doc = plat::Json::parse(r->body);
    ASSERT_TRUE(doc);
    std::vector<std::string> ids;
    for (const auto& x : doc->find("achievements")->asArray()) ids.push_back(x.find("id")->asString());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{kSecond, kFirst}));
    EXPECT_EQ(a.client->queuedReports(), 0u);

    // A second start on the same data directory signs in with the kept account.
    a.client.reset();
    Device again("signin", server.url(), /*keep=*/true);
    ASSERT_TRUE(again.signIn());
    EXPECT_EQ(again.token(), token);
    EXPECT_EQ(server.answered("POST", "/v1/accounts"), 1);
    EXPECT_FALSE(again.logged(token));

    // An account file that does not read is kept aside, and the device gets a new account.
    again.client.reset();
    {
        std::ofstream damaged(a.dir + OnlineGameServices::kAccountFile, std::ios::trunc);
        damaged << "{\"token\": ";
    }
    Device third("signin", server.url(), /*keep=*/true);
    ASSERT_TRUE(third.signIn());
    EXPECT_NE(third.token(), token);
    EXPECT_TRUE(fs::exists(a.dir + OnlineGameServices::kAccountFile + std::string(".corrupt")));
    EXPECT_TRUE(again.logged("game services (online)"));
}

TEST(OnlineGameServices, TwoDataDirectoriesAreTwoPlayersOnOneBoard) {
    ServicesProcess server("board");
    server.start();
    Device a("board_a", server.url());
    Device b("board_b", server.url());
    ASSERT_TRUE(a.signIn());
    ASSERT_TRUE(b.signIn());
    EXPECT_EQ(a.score(37), true);
    EXPECT_EQ(b.score(50), true);
    EXPECT_EQ(a.score(20), true);   // lower than its best: changes nothing

    for (plat::BoardPeriod period : {plat::BoardPeriod::AllTime, plat::BoardPeriod::Week}) {
        const plat::Board board = a.board(period);
        ASSERT_TRUE(board.ok && board.fresh);
        ASSERT_EQ(board.top.size(), 2u);
        EXPECT_EQ(board.top[0], (plat::BoardEntry{1, b.client->playerName(), 50}));
        EXPECT_EQ(board.top[1], (plat::BoardEntry{2, a.client->playerName(), 37}));
        ASSERT_TRUE(board.own);
        EXPECT_EQ(board.own->rank, 2);
    }
    // Each score report went out once.
    EXPECT_EQ(server.answered("POST", "/v1/leaderboards/" + kBoard + "/scores"), 3);

    // Offline the last board fetched is shown, with the time it was fetched.
    server.stop();
    const plat::Board offline = a.board();
    EXPECT_TRUE(offline.ok);
    EXPECT_FALSE(offline.fresh);
    EXPECT_GT(offline.fetchedAt, 0);
    EXPECT_EQ(offline.top.size(), 2u);
    EXPECT_EQ(offline.own->rank, 2);
}

TEST(OnlineGameServices, NameChangeIsKeptAndARefusedNameGetsAKoreanMessage) {
    ServicesProcess server("name");
    server.start();
    Device a("name", server.url());
    ASSERT_TRUE(a.signIn());
    EXPECT_EQ(a.score(12), true);
    struct Case {
        std::string name;
        bool ok;
    };
    for (const Case& c : {Case{"  고양이 집사 ", true}, Case{"", false}, Case{"열세글자가넘는아주긴이름이에요", false},
                          Case{"cat<script>", false}, Case{"Neko 7", true}}) {
        std::optional<plat::Answer> answer;
        a.client->changeName(c.name, [&](plat::Answer x) { answer = x; });
        ASSERT_TRUE(a.until([&] { return answer.has_value(); })) << c.name;
        EXPECT_EQ(answer->ok, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(answer->message.find("한글"), std::string::npos) << answer->message;
        }
    }
    EXPECT_EQ(a.client->playerName(), "Neko 7");
    const plat::Board board = a.board();
    ASSERT_EQ(board.top.size(), 1u);
    EXPECT_EQ(board.top[0].name, "Neko 7");
}

TEST(OnlineGameServices, ASecondDirectoryLinkedByACodeGetsTheProfileBackByteForByte) {
    ServicesProcess server("link");
    server.start();
    Device a("link_a", server.url());
    a.writeProfile(1234, 37, 4);
    ASSERT_TRUE(a.signIn());
    a.client->profileLeaving();
    a.settle();

    std::optional<plat::LinkCode> code;
    a.client->createLinkCode([&](plat::LinkCode c) { code = c; });
    ASSERT_TRUE(a.until([&] { return code.has_value(); }));
    ASSERT_TRUE(code->ok) << code->message;
    EXPECT_EQ(code->code.size(), 8u);

    Device c("link_c", server.url());
    ASSERT_TRUE(c.signIn());   // a new account of its own first, as a fresh device gets
    bool replaced = false;
    c.client->setProfileReplacedHandler([&] { replaced = true; });
    std::optional<plat::Answer> linked;
    c.client->redeemLinkCode(code->code, [&](plat::Answer x) { linked = x; });
    ASSERT_TRUE(c.until([&] { return linked.has_value() && replaced; }));
    EXPECT_TRUE(linked->ok) << linked->message;
    EXPECT_EQ(c.client->playerName(), a.client->playerName());

    const auto mine = state::readProfileFiles(a.dir);
    const auto theirs = state::readProfileFiles(c.dir);
    ASSERT_EQ(mine.size(), 6u);
    ASSERT_EQ(theirs.size(), mine.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(theirs[i].name, mine[i].name);
        EXPECT_EQ(theirs[i].bytes, mine[i].bytes) << mine[i].name;
    }
    // A code works once.
    std::optional<plat::Answer> reused;
    Device d("link_d", server.url());
    d.client->redeemLinkCode(code->code, [&](plat::Answer x) { reused = x; });
    ASSERT_TRUE(d.until([&] { return reused.has_value(); }));
    EXPECT_FALSE(reused->ok);
    EXPECT_FALSE(reused->message.empty());
    for (const Device* x : {&a, &c, &d}) {
        EXPECT_FALSE(x->logged(code->code));
        EXPECT_FALSE(x->logged(a.token()));
    }
}

namespace {

// Two devices on one account, each with progress of its own: the second one's upload meets the
// first one's newer cloud copy.
struct Conflict {
    ServicesProcess server;
    Device a, c;
    std::optional<plat::CloudConflict> seen;
    bool replaced = false;

    explicit Conflict(const std::string& name)
        : server(name), a(name + "_a", (server.start(), server.url())), c(name + "_c", server.url()) {
        a.writeProfile(500, 10, 1);
        EXPECT_TRUE(a.signIn());
        a.client->profileLeaving();
        a.settle();
        std::optional<plat::LinkCode> code;
        a.client->createLinkCode([&](plat::LinkCode x) { code = x; });
        EXPECT_TRUE(a.until([&] { return code.has_value(); }));

        c.writeProfile(900, 40, 6);
        c.client->setConflictHandler([this](plat::CloudConflict x) { seen = x; });
        c.client->setProfileReplacedHandler([this] { replaced = true; });
        std::optional<plat::Answer> linked;
        c.client->redeemLinkCode(code->code, [&](plat::Answer x) { linked = x; });
        EXPECT_TRUE(c.until([&] { return linked.has_value() && seen.has_value(); }));
    }
};

}  // namespace

TEST(OnlineGameServices, BothProfilesAreShownAndTheOneNotChosenIsKeptAside) {
    for (const bool keepDevice : {false, true}) {
        SCOPED_TRACE(keepDevice ? "keep this device's" : "take the cloud's");
        Conflict k(keepDevice ? "keep" : "take");
        ASSERT_TRUE(k.seen);
        EXPECT_EQ(k.seen->device.gold, 900);
        EXPECT_EQ(k.seen->device.bestRun, 40);
        EXPECT_EQ(k.seen->device.cats, 6);
        EXPECT_EQ(k.seen->cloud.gold, 500);
        EXPECT_EQ(k.seen->cloud.bestRun, 10);
        EXPECT_EQ(k.seen->cloud.cats, 1);
        EXPECT_TRUE(k.c.client->conflictPending());
        const auto before = state::readProfileFiles(k.c.dir);

        k.c.client->resolveConflict(keepDevice);
        k.c.settle();
        EXPECT_FALSE(k.c.client->conflictPending());
        EXPECT_EQ(k.replaced, !keepDevice);
        EXPECT_EQ(k.c.summary().gold, keepDevice ? 900 : 500);
        // The copy not chosen, whole, beside the profile.
        ASSERT_TRUE(fs::exists(k.c.dir + state::kPlayerFile + std::string(".replaced")));
        auto aside = state::readSaveFile(k.c.dir + state::kPlayerFile + std::string(".replaced"));
        EXPECT_EQ(state::decodePlayer(aside.bytes).value->Gold, keepDevice ? 500 : 900);
        if (!keepDevice) {
            EXPECT_EQ(aside.bytes, before[0].bytes);
        }

        // The cloud holds the chosen one now.
        auto r = get(k.server, "/v1/save", k.c.token());
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
        auto doc = plat::Json::parse(r->body);
        EXPECT_EQ(doc->find("summary")->find("gold")->asInt(), keepDevice ? 900 : 500);
    }
}

TEST(OnlineGameServices, AnUploadOverANewerCloudCopyOffersTheChoiceInsteadOfOverwriting) {
    ServicesProcess server("stale");
    server.start();
    Device a("stale_a", server.url());
    a.writeProfile(300, 5, 0);
    ASSERT_TRUE(a.signIn());
    a.client->profileLeaving();
    a.settle();
    std::optional<plat::LinkCode> code;
    a.client->createLinkCode([&](plat::LinkCode x) { code = x; });
    ASSERT_TRUE(a.until([&] { return code.has_value(); }));

    // The second device, without progress, takes the cloud's profile when it joins.
    Device c("stale_c", server.url());
    std::optional<plat::Answer> linked;
    c.client->redeemLinkCode(code->code, [&](plat::Answer x) { linked = x; });
    ASSERT_TRUE(c.until([&] { return linked.has_value() && c.summary().gold == 300; }));
    c.settle();

    // Both play on. A settled serving within a minute of the last upload sends nothing yet;
    // the game's end does.
    auto cloudGold = [&] {
        auto r = get(server, "/v1/save", a.token());
        return r && r->status == 200 ? plat::Json::parse(r->body)->find("summary")->find("gold")->asInt() : -1;
    };
    a.writeProfile(700, 30, 2);
    a.client->profileSettled();
    a.settle();
    EXPECT_EQ(cloudGold(), 300);
    a.client->profileLeaving();
    ASSERT_TRUE(a.until([&] {
        auto r = get(server, "/v1/save", a.token());
        return r && r->status == 200 && plat::Json::parse(r->body)->find("summary")->find("gold")->asInt() == 700;
    }));
    std::optional<plat::CloudConflict> seen;
    c.client->setConflictHandler([&](plat::CloudConflict x) { seen = x; });
    c.writeProfile(450, 12, 1);
    c.client->profileLeaving();
    ASSERT_TRUE(c.until([&] { return seen.has_value(); }));
    EXPECT_EQ(seen->device.gold, 450);
    EXPECT_EQ(seen->cloud.gold, 700);
    // Neither side was overwritten while the choice waits.
    EXPECT_EQ(c.summary().gold, 450);
    auto r = get(server, "/v1/save", a.token());
    EXPECT_EQ(plat::Json::parse(r->body)->find("summary")->find("gold")->asInt(), 700);

    c.client->resolveConflict(/*keepDevice=*/true);
    ASSERT_TRUE(c.until([&] {
        auto now = get(server, "/v1/save", a.token());
        return now && plat::Json::parse(now->body)->find("summary")->find("gold")->asInt() == 450;
    }));
    auto aside = state::readSaveFile(c.dir + state::kPlayerFile + std::string(".replaced"));
    EXPECT_EQ(state::decodePlayer(aside.bytes).value->Gold, 700);
}

TEST(OnlineGameServices, TheServerAwayAtStartGetsTheQueuedReportsOnceWhenItComesBack) {
    ServicesProcess server("away");
    bool awayLogged = false;
    {
        Device d("away", server.url());
        EXPECT_FALSE(d.signIn());   // no account yet and nobody to make one
        EXPECT_FALSE(d.client->isAuthenticated());
        EXPECT_EQ(d.report(kFirst), false);
        EXPECT_EQ(d.score(25), false);
        EXPECT_EQ(d.score(30), false);   // waits with the other one as the board's best
        EXPECT_EQ(d.client->queuedReports(), 2u);
        EXPECT_TRUE(fs::exists(d.dir + OnlineGameServices::kQueueFile));
        awayLogged = d.logged("POST /v1/accounts -> no answer");
        EXPECT_FALSE(d.logged(kFirst));
        EXPECT_FALSE(d.logged(kBoard));
    }
    // The game ended with the reports unsent; the next start finds them in the queue file.
    server.start();
    Device d("away", server.url(), /*keep=*/true);
    EXPECT_EQ(d.client->queuedReports(), 2u);
    d.client->retryNow();
    ASSERT_TRUE(d.until([&] { return d.client->queuedReports() == 0; }));
    d.settle();
    EXPECT_TRUE(d.client->isAuthenticated());
    EXPECT_EQ(server.answered("POST", "/v1/accounts"), 1);
    EXPECT_EQ(server.answered("POST", "/v1/achievements/" + kFirst), 1);
    EXPECT_EQ(server.answered("POST", "/v1/leaderboards/" + kBoard + "/scores"), 1);
    const plat::Board board = d.board();
    ASSERT_EQ(board.top.size(), 1u);
    EXPECT_EQ(board.top[0].score, 30);

    // Further retries find nothing to send.
    d.client->retryNow();
    d.settle();
    EXPECT_EQ(server.answered("POST", "/v1/achievements/" + kFirst), 1);
    EXPECT_EQ(server.answered("POST", "/v1/leaderboards/" + kBoard + "/scores"), 1);
    // The failures were logged, without the identifiers (settings) or the token.
    EXPECT_TRUE(d.logged("POST /v1/achievements/... -> no answer") || awayLogged);
    EXPECT_FALSE(d.logged(kFirst));
    EXPECT_FALSE(d.logged(kBoard));
    EXPECT_FALSE(d.logged(d.token()));
}
