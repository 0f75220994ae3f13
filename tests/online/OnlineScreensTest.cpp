// The game's own screens for an account on the real services server, played through the real
// "GameScene" on the headless backend: the board screen (the top rows, the player's row and
// rank, a name changed there, a refused one), and "기기 연결" in the options joining another
// device's account, with the choice between the two profiles and the game going on with the
// chosen one.
#include "online/ServicesProcess.h"
#include "scenarios/ShellScene.h"

#include "app/OnlineGameServices.h"
#include "app/ServicesProtocol.h"
#include "play/MainGameManager.h"
#include "platform/InputField.h"
#include "scenes/OnlineScreens.h"
#include "services/BoardScreen.h"
#include "services/DeviceLink.h"
#include "state/ProfileFiles.h"
#include "state/SaveFile.h"

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using onlinetest::ServicesProcess;
using shelltest::ShellScene;

namespace {

// Adds the online client to the shell scene. The constructor installs it before a test calls
// load("GameScene"), so the scene comes up with online services already in place. No test signs
// this client in itself: after the load they wait for its results, which leaves the sign-in to the
// game.
struct OnlineScene : ShellScene {
    std::shared_ptr<OnlineGameServices> client;

    OnlineScene(const std::string& name, const std::string& url) : ShellScene("online_" + name) {
        // The callback holds a plain pointer to the world, a member of the base class, so it is
        // usable only while this scene object lives.
        plat::World* w = &world;
        client = std::make_shared<OnlineGameServices>(world, url, [w](const std::string& board) { openBoardScreen(*w, board); });
        world.services().setGameServices(client);
    }

    bool until(const std::function<bool()>& done) { return onlinetest::framesUntil(*client, backend, done); }
    // Empties the field before typing, so a second attempt in the same box does not build on the
    // first one's text. The ASSERT leaves only this helper: with a missing object the test is
    // marked failed but its next lines still run.
    void typeInto(const std::string& path, const std::string& text) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<plat::InputField>()->text.clear();
        type(path, text);
    }
};

// Another player, with no scene: a client of its own on another data directory.
struct OtherPlayer {
    plat::World world;
    plat::HeadlessBackend backend{world};
    std::shared_ptr<OnlineGameServices> client;
    // The directory is emptied before the client is made, because an account kept there by an
    // earlier run would be signed in again and the player would not be new.
    OtherPlayer(const std::string& name, const std::string& url) {
        const std::string dir = ::testing::TempDir() + "/online_other_" + name;
        fs::remove_all(dir);
        world.app().setDataDir(dir);
        client = std::make_shared<OnlineGameServices>(world, url);
        world.services().setGameServices(client);
    }
    // Turns a callback request into a plain return value. Each round gives the worker up to 100 ms
    // and then runs one frame, in which the answer can arrive; after 300 rounds, roughly 30
    // seconds, it records a failure and returns T{}. T has to be default-constructible, and
    // callers name it because it cannot be deduced from a lambda.
    template <class T>
    T ask(const std::function<void(std::function<void(T)>)>& call) {
        std::optional<T> answer;
        call([&](T x) { answer = std::move(x); });
        for (int i = 0; i < 300 && !answer; ++i) {
            client->waitIdle(std::chrono::milliseconds(100));
            backend.runFrames(1);
        }
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(T{});
    }
};

// Mimi's score has to land on the same board that the scene's leaderboard button opens, or the two
// players would not be ranked together.
const std::string kBoard = "catcounter.leaderboard.best_run";

}  // namespace

TEST(OnlineScreens, TheBoardShowsTheTopRowsTheOwnRankAndTakesANewName) {
    ServicesProcess server("screen_board");
    server.start();
    OtherPlayer mimi("board", server.url());
    // No sign-in is requested first, so the change of name has to succeed on a directory that
    // holds no account yet.
    EXPECT_TRUE(mimi.ask<plat::Answer>([&](auto cb) { mimi.client->changeName("Mimi", cb); }).ok);
    EXPECT_TRUE(mimi.ask<bool>([&](auto cb) { mimi.client->reportScore(80, kBoard, cb); }));

    OnlineScene s("board", server.url());
    ShellScene::returningPlayer();
    s.load("GameScene");
    // The test reports no score for this player. The 37 expected in Row2 has to be picked up from
    // here and sent by the game itself.
    ShellScene::player().bestCan = 37;
    s.click("LeaderboardButton");
    // Row2 is the row to wait for: with two players it can only be filled once both runs are on
    // the board.
    ASSERT_TRUE(s.until([&] { return s.shown("LeaderboardScreen/Panel/Rows/Row2"); }));
    const std::string me = s.client->playerName();
    ASSERT_FALSE(me.empty());
    struct Line {
        const char* row;
        std::string rank, name, score;
    };
    // This player appears twice, in the list as second (37 against Mimi's 80) and in the separate
    // own row, where the name carries a prefix.
    for (const Line& l : {Line{"Rows/Row1", "1위", "Mimi", "80개"}, Line{"Rows/Row2", "2위", me, "37개"},
                          Line{"OwnRow", "2위", "나 · " + me, "37개"}}) {
        const std::string row = std::string("LeaderboardScreen/Panel/") + l.row;
        EXPECT_EQ(s.text(row + "/Rank"), l.rank) << l.row;
        EXPECT_EQ(s.text(row + "/Name"), l.name) << l.row;
        EXPECT_EQ(s.text(row + "/Score"), l.score) << l.row;
    }
    EXPECT_FALSE(s.shown("LeaderboardScreen/Panel/Rows/Row3"));
    auto tint = [&](const char* row) { return s.find(std::string("LeaderboardScreen/Panel/Rows/") + row)->getComponent<plat::Image>()->color; };
    EXPECT_EQ(tint("Row2"), BoardScreen::kOwnTint);
    EXPECT_EQ(tint("Row1"), BoardScreen::kPlainTint);
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/PlayerName"), BoardScreen::nameLine(me));
    EXPECT_TRUE(s.world.suspended());

    // A refused name says why, in Korean; an accepted one shows on the board.
    s.click("LeaderboardScreen/Panel/NameButton");
    ASSERT_TRUE(s.shown("LeaderboardScreen/NameBox"));
    s.typeInto("LeaderboardScreen/NameBox/Dialog/NameInput", "냥!!");
    s.click("LeaderboardScreen/NameBox/Dialog/NameConfirmButton");
    ASSERT_TRUE(s.until([&] { return s.text("LeaderboardScreen/NameBox/Dialog/NameMessage").find("한글") != std::string::npos; }))
        << s.text("LeaderboardScreen/NameBox/Dialog/NameMessage");
    // The box stays open after a refusal, so the next name is typed into the same one.
    EXPECT_TRUE(s.shown("LeaderboardScreen/NameBox"));
    s.typeInto("LeaderboardScreen/NameBox/Dialog/NameInput", "치즈냥");
    s.click("LeaderboardScreen/NameBox/Dialog/NameConfirmButton");
    // Waits for the board rather than the box: once the row has the new name, the box must already
    // be closed.
    ASSERT_TRUE(s.until([&] { return s.text("LeaderboardScreen/Panel/Rows/Row2/Name") == "치즈냥"; }));
    EXPECT_FALSE(s.shown("LeaderboardScreen/NameBox"));
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/PlayerName"), BoardScreen::nameLine("치즈냥"));

    // This week's board holds the same two runs.
    s.click("LeaderboardScreen/Panel/WeekTab");
    ASSERT_TRUE(s.until([&] { return s.text("LeaderboardScreen/Panel/Status").empty(); }));
    EXPECT_EQ(s.find("LeaderboardScreen")->getComponent<BoardScreen>()->period(), plat::BoardPeriod::Week);
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/Rows/Row1/Name"), "Mimi");

    // Offline: the last board fetched, with the time it was fetched.
    s.click("LeaderboardScreen/Panel/LeaderboardCloseButton");
    EXPECT_FALSE(s.shown("LeaderboardScreen"));
    EXPECT_FALSE(s.world.suspended());
    // Stopped before the board is reopened, so this fetch gets no answer and the rows and rank
    // below can only come from an earlier one. Status has to begin with the offline word, not
    // merely contain it.
    server.stop();
    s.click("LeaderboardButton");
    ASSERT_TRUE(s.until([&] { return s.text("LeaderboardScreen/Panel/Status").find("오프라인") == 0; }))
        << s.text("LeaderboardScreen/Panel/Status");
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/Rows/Row1/Name"), "Mimi");
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/OwnRow/Rank"), "2위");
}

TEST(OnlineScreens, LinkingInTheOptionsOffersBothProfilesAndPlaysOnWithTheChosenOne) {
    ServicesProcess server("screen_link");
    server.start();
    // The other device: a profile of 500 gold in the cloud, and a code for this one.
    OtherPlayer other("link", server.url());
    {
        // Written before the sign-in so that profileLeaving() has a profile to send. Without a
        // cloud copy the other device would have nothing to choose between.
        Player p;
        p.Gold = 500;
        p.bestCan = 12;
        p.totalCan = 12;
        p.newPlayer = false;
        state::SaveWriter w;
        ASSERT_TRUE(w.write(other.world.app().dataDir() + state::kPlayerFile, state::encodePlayer(p)));
    }
    EXPECT_TRUE(other.ask<bool>([&](auto cb) { other.client->authenticate(cb); }));
    other.client->profileLeaving();
    const plat::LinkCode code = other.ask<plat::LinkCode>([&](auto cb) { other.client->createLinkCode(cb); });
    ASSERT_TRUE(code.ok) << code.message;

    OnlineScene s("link", server.url());
    ShellScene::returningPlayer();
    ShellScene::player().Gold = 900;
    ShellScene::player().bestCan = 40;
    ShellScene::player().totalCan = 40;
    s.load("GameScene");
    // The 900 gold has to be in the save file before linking, since the copy set aside at the end
    // is checked for it.
    s.backend.runFrames(2);   // the profile is saved

    s.click("OptionButton");
    s.click("OptionPopup/Panel/DeviceLinkButton");
    ASSERT_TRUE(s.shown("OptionPopup/DeviceLinkBox"));
    // Entered in the form spaced() produces, not as the bare code, so the dialog has to accept
    // that form.
    s.typeInto("OptionPopup/DeviceLinkBox/Dialog/LinkCodeInput", DeviceLink::spaced(code.code));
    s.click("OptionPopup/DeviceLinkBox/Dialog/LinkConfirmButton");
    ASSERT_TRUE(s.until([&] { return s.shown("CloudChoiceScreen"); }));
    // Gold and best run differ between the profiles, so swapped columns would fail here.
    EXPECT_EQ(s.text("CloudChoiceScreen/Panel/DeviceColumn/Gold"), "골드 900");
    EXPECT_EQ(s.text("CloudChoiceScreen/Panel/CloudColumn/Gold"), "골드 500");
    EXPECT_EQ(s.text("CloudChoiceScreen/Panel/DeviceColumn/BestRun"), "최고 기록 40개");
    EXPECT_EQ(s.text("CloudChoiceScreen/Panel/CloudColumn/BestRun"), "최고 기록 12개");

    s.click("CloudChoiceScreen/Panel/TakeCloudButton");
    ASSERT_TRUE(s.until([&] { return ShellScene::player().Gold == 500; }));
    s.backend.runFrames(3);   // the scene starts over on the profile taken
    EXPECT_FALSE(s.shown("CloudChoiceScreen"));
    EXPECT_FALSE(s.world.suspended());
    // The best run drops from 40 to 12: the cloud profile replaces this one whole, and the higher
    // record is not merged in.
    EXPECT_EQ(ShellScene::player().bestCan, 12);
    const std::string dir = s.world.app().dataDir();
    auto aside = state::readSaveFile(dir + state::kPlayerFile + std::string(".replaced"));
    ASSERT_EQ(aside.status, state::ReadStatus::Read);
    EXPECT_EQ(state::decodePlayer(aside.bytes).value->Gold, 900);
    // What the game saves from now on is the profile taken.
    auto now = state::readSaveFile(dir + state::kPlayerFile);
    // Were the old in-memory state saved over the profile taken, this would read 900.
    EXPECT_EQ(state::decodePlayer(now.bytes).value->Gold, 500);
}

TEST(OnlineScreens, ASettledServingSendsTheProfileUp) {
    ServicesProcess server("screen_settled");
    server.start();
    OnlineScene s("settled", server.url());
    ShellScene::returningPlayer();
    ShellScene::player().Gold = 640;
    s.load("GameScene");
    ASSERT_TRUE(s.until([&] { return s.client->isAuthenticated(); }));
    s.backend.runFrames(2);   // the profile is saved
    auto* manager = s.find("GameManager")->getComponent<MainGameManager>();
    ASSERT_NE(manager, nullptr);
    // The baseline for the count at the end: signing in and saving locally have uploaded nothing,
    // so the one PUT comes from the serving.
    EXPECT_EQ(server.answered("PUT", "/v1/save"), 0);
    manager->settleServing(1);
    s.client->retryNow();   // the upload waits a moment after the serving; not in a test
    std::string token;
    // Asks the server directly whether the save exists. The token is read from the account file
    // once and then kept; while the file gives none, the next round tries again.
    ASSERT_TRUE(s.until([&] {
        if (token.empty()) {
            auto doc = services::readJsonFile(s.world.app().dataDir() + OnlineGameServices::kAccountFile);
            if (doc && doc->find("token")) token = doc->find("token")->asString();
        }
        httplib::Client c(server.url());
        auto r = c.Get("/v1/save", {{"Authorization", "Bearer " + token}});
        return r && r->status == 200;
    }));
    EXPECT_EQ(server.answered("PUT", "/v1/save"), 1);
}

TEST(OnlineScreens, WithoutAnOnlineAccountTheOptionsHaveNoDeviceLink) {
    ShellScene s("online_none");
    ShellScene::returningPlayer();
    s.load("GameScene");
    s.click("OptionButton");
    // Shows that the options really opened, so the null below means the button was never made, not
    // that the popup is missing.
    EXPECT_TRUE(s.shown("OptionPopup/Panel/CouponButton"));
    EXPECT_EQ(s.find("OptionPopup/Panel/DeviceLinkButton"), nullptr);
}
