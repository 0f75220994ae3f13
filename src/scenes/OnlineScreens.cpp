/*
 * Builds three overlays in code: the leaderboard, the device link dialog and the choice between
 * device and cloud profiles. The leaderboard and the choice each get a root from screenRoot, fill
 * it, and suspend the world as their last step; closeScreen destroys that root and resumes the
 * world. The device link dialog is built once inside an existing popup and is then shown and
 * hidden. Button callbacks that need a screen's component hold a ref and look it up at press time,
 * leaving the logic to BoardScreen, DeviceLink and CloudProfile.
 */
#include "scenes/OnlineScreens.h"

#include "scenes/GameSceneContext.h"
#include "scenes/SceneBuild.h"

#include "platform/Canvas.h"
#include "platform/InputField.h"
#include "platform/World.h"
#include "services/BoardScreen.h"
#include "services/CloudProfile.h"
#include "services/DeviceLink.h"

namespace {

using plat::SceneObject;
using plat::Vec2;

// Over every screen of the game, as the platform's own board would be; the choice between two
// profiles over that.
constexpr int kBoardSortingOrder = 950;
constexpr int kChoiceSortingOrder = 960;
constexpr Vec2 kFullScreen{1080, 1920};

constexpr const char* kSelectedTab = "Images/UI/ButtonLongOrange";
constexpr const char* kPlainTab = "Images/UI/ButtonLongBlue";

// The board's list: rows from the top of the list down.
constexpr float kRowTop = 390.f;
// Row i sits at 390 - 84 * i, so rows 0, 1 and 2 are at 390, 306 and 222; rows 78 high leave a gap
// of 6.
constexpr float kRowSpacing = 84.f;
constexpr Vec2 kRowSize{860.f, 78.f};

// A root over everything that the game waits under until it closes.
SceneObject& screenRoot(plat::World& world, const std::string& name, int order) {
    auto& root = world.createObject(name);
    // Both open functions suspend the world, and without this the overlay would be held with the
    // game and its close button could not resume it.
    root.setRunsWhileSuspended(true);
    root.addComponent<plat::Canvas>().sortingOrder = order;
    world.keepAcrossLoads(root.ref());
    return root;
}

// The returned callback may run long after this call, so it holds the world by pointer and the
// root by ref; the world must outlive it.
std::function<void()> closeScreen(plat::World& world, plat::ObjectRef root) {
    return [w = &world, root] {
        // A second call finds the root dead and does nothing, so it cannot resume a world that
        // something else has suspended since.
        if (!root.alive()) return;
        w->destroy(root);
        w->setSuspended(false);
    };
}

// Builds one empty row and returns refs to its parts for BoardScreen to fill. The columns fit the
// 860 width without touching: rank spans -415 to -285, name -270 to 210 and score 230 to 410,
// within -430 to 430.
BoardScreen::Row boardRow(SceneObject& parent, const std::string& name, float y) {
    BoardScreen::Row r;
    plat::Image& face = build::image(parent, name, {0.f, y}, kRowSize, "Images/UI/Row", build::Presses::PassThrough);
    SceneObject& row = face.object();
    r.object = row.ref();
    r.face = plat::ComponentRef<plat::Image>(&face);
    plat::Text& rank = build::text(row, "Rank", {-350.f, 0.f}, {130.f, 60.f}, "", {.size = palette::text::kHud, .fit = true});
    rank.bold = true;
    r.rank = plat::ComponentRef<plat::Text>(&rank);
    r.name = plat::ComponentRef<plat::Text>(&build::text(
        row, "Name", {-30.f, 0.f}, {480.f, 60.f}, "", {.size = palette::text::kHud, .align = plat::TextAlign::Left, .fit = true}));
    r.score = plat::ComponentRef<plat::Text>(&build::text(
        row, "Score", {320.f, 0.f}, {180.f, 60.f}, "", {.size = palette::text::kHud, .align = plat::TextAlign::Right, .fit = true}));
    return r;
}

}  // namespace

void openBoardScreen(plat::World& world, const std::string& boardId) {
    // The root's name doubles as the already-open test, so a repeated request adds no second
    // board; renaming the root means changing this line too.
    if (world.find("LeaderboardScreen")) return;
    SceneObject& root = screenRoot(world, "LeaderboardScreen", kBoardSortingOrder);
    build::dim(root, "Cover", palette::kDimDeep);
    SceneObject& panel = build::image(root, "Panel", {0.f, 0.f}, {960.f, 1580.f}, "Images/UI/Panel").object();
    build::text(panel, "Title", {0.f, 715.f}, {600.f, 110.f}, "순위표", {.size = palette::text::kTitle, .color = palette::kWhite})
        .bold = true;

    auto& screen = root.addComponent<BoardScreen>();
    screen.boardId = boardId;
    screen.selectedFace = kSelectedTab;
    screen.plainFace = kPlainTab;
    // Callbacks copy this ref instead of a pointer to screen; get() is tested on each press, so a
    // press after the board is gone does nothing.
    const plat::ComponentRef<BoardScreen> ref(&screen);
    // The helper captures by reference because it is used only within this function, but the
    // button's callback outlives the call and copies ref and period. The Image is returned so that
    // the screen can swap the two faces.
    auto tab = [&](const char* name, float x, const char* label, plat::BoardPeriod period) {
        build::LabelledButton b = build::button(panel, name, {x, 575.f}, {300.f, 100.f}, kPlainTab, label,
                                                {.size = palette::text::kLabel, .color = palette::kWhite}, {0.f, 0.f},
                                                [ref, period] { if (BoardScreen* s = ref.get()) s->show(period); });
        return plat::ComponentRef<plat::Image>(b.object().getComponent<plat::Image>());
    };
    screen.allTab = tab("AllTab", -165.f, "전체", plat::BoardPeriod::AllTime);
    screen.weekTab = tab("WeekTab", 165.f, "이번 주", plat::BoardPeriod::Week);
    screen.status = plat::ComponentRef<plat::Text>(
        &build::text(panel, "Status", {0.f, 480.f}, {860.f, 56.f}, "", {.size = palette::text::kDetail, .fit = true}));

    SceneObject& list = build::node(panel, "Rows", {0.f, 0.f}, {860.f, 900.f});
    for (size_t i = 0; i < BoardScreen::kRows; ++i)
        screen.rows.push_back(boardRow(list, "Row" + std::to_string(i + 1), kRowTop - kRowSpacing * static_cast<float>(i)));
    screen.own = boardRow(panel, "OwnRow", -470.f);
    if (auto* f = screen.own.face.get()) f->color = BoardScreen::kOwnTint;
    // The rows show once the board has come.
    for (const auto& r : screen.rows) plat::setShown(r.object, false);
    plat::setShown(screen.own.object, false);

    // The player's name, and the box that changes it.
    screen.playerName = plat::ComponentRef<plat::Text>(&build::text(
        panel, "PlayerName", {-170.f, -580.f}, {520.f, 70.f}, "", {.size = palette::text::kBody, .align = plat::TextAlign::Left, .fit = true}));
    build::button(panel, "NameButton", {290.f, -580.f}, {300.f, 100.f}, "Images/UI/ButtonLong", "이름 바꾸기",
                  {.size = palette::text::kLabel, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] { if (BoardScreen* s = ref.get()) s->openNameBox(); });
    build::button(panel, "LeaderboardCloseButton", {0.f, -705.f}, {440.f, 120.f}, "Images/UI/ButtonLongGrey", "닫기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f}, closeScreen(world, root.ref()));

    // Created after the panel under the same root, so it draws over it, and its full-screen dim
    // covers the board behind.
    SceneObject& box = build::node(root, "NameBox", {0.f, 0.f}, kFullScreen);
    build::dim(box, "Dim", palette::kDim);
    SceneObject& dialog = build::image(box, "Dialog", {0.f, 0.f}, {820.f, 640.f}, "Images/UI/Dialog").object();
    build::text(dialog, "Title", {0.f, 220.f}, {760.f, 90.f}, "새 이름을 입력해 주세요", {.size = palette::text::kSubtitle, .fit = true})
        .bold = true;
    auto& field = build::image(dialog, "NameInput", {0.f, 90.f}, {720.f, 120.f}, "Images/UI/InputBox").object();
    auto& input = field.addComponent<plat::InputField>();
    input.placeholder = "이름";
    input.characterLimit = 12;
    screen.nameInput = plat::ComponentRef<plat::InputField>(&input);
    screen.nameMessage = plat::ComponentRef<plat::Text>(
        &build::text(dialog, "NameMessage", {0.f, -40.f}, {740.f, 110.f}, "", {.size = palette::text::kDetail, .fit = true}));
    build::button(dialog, "NameConfirmButton", {-180.f, -200.f}, {330.f, 130.f}, "Images/UI/ButtonLongOrange", "바꾸기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] { if (BoardScreen* s = ref.get()) s->submitName(); });
    build::button(dialog, "NameCloseButton", {180.f, -200.f}, {330.f, 130.f}, "Images/UI/ButtonLongGrey", "닫기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] { if (BoardScreen* s = ref.get()) s->closeNameBox(); });
    box.setActive(false);
    screen.nameBox = box.ref();

    // The board has the screen, as the platform's own board would: the game is suspended under
    // it (no play, no paw, no countdown) until it closes.
    world.setSuspended(true);
}

void buildDeviceLink(GameSceneContext& ctx, SceneObject& popup, SceneObject& panel) {
    // online() yields null where there is no online service, and then neither the dialog nor its
    // button is created, so the options show no dead entry.
    if (!ctx.world.services().gameServices().online()) return;
    SceneObject& box = popup.createChild("DeviceLinkBox");
    build::dim(box, "Dim", palette::kDim);
    SceneObject& dialog = build::image(box, "Dialog", {0.f, -40.f}, {900.f, 1000.f}, "Images/UI/Dialog").object();
    build::text(dialog, "Title", {0.f, 410.f}, {760.f, 90.f}, "기기 연결", {.size = palette::text::kHeading}).bold = true;
    auto& link = box.addComponent<DeviceLink>();
    const plat::ComponentRef<DeviceLink> ref(&link);
    link.code = plat::ComponentRef<plat::Text>(
        &build::text(dialog, "CodeText", {0.f, 290.f}, {760.f, 110.f}, "", {.size = palette::text::kCountdown * 0.8f, .fit = true}));
    link.code.get()->bold = true;
    link.message = plat::ComponentRef<plat::Text>(&build::text(dialog, "LinkMessage", {0.f, 170.f}, {780.f, 110.f},
                                                               DeviceLink::kHint, {.size = palette::text::kDetail, .fit = true}));
    build::button(dialog, "ShowCodeButton", {0.f, 40.f}, {520.f, 120.f}, "Images/UI/ButtonLongBlue", "이 기기의 코드 받기",
                  {.size = palette::text::kSubtitle, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] { if (DeviceLink* l = ref.get()) l->showCode(); });
    auto& field = build::image(dialog, "LinkCodeInput", {0.f, -110.f}, {720.f, 120.f}, "Images/UI/InputBox").object();
    auto& input = field.addComponent<plat::InputField>();
    input.placeholder = "다른 기기의 코드 8자리";
    input.characterLimit = 9;   // the eight letters, with a space in the middle as shown
    link.codeInput = plat::ComponentRef<plat::InputField>(&input);
    build::button(dialog, "LinkConfirmButton", {-180.f, -300.f}, {330.f, 130.f}, "Images/UI/ButtonLongOrange", "연결",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [ref] { if (DeviceLink* l = ref.get()) l->submitCode(); });
    // Hides the box without destroying it, because DeviceLinkButton shows this same box again.
    build::button(dialog, "LinkCloseButton", {180.f, -300.f}, {330.f, 130.f}, "Images/UI/ButtonLongGrey", "닫기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [b = box.ref()] { plat::setShown(b, false); });
    box.setActive(false);
    // Under the coupon's button, or under the profile's file buttons where the options have them.
    const bool files = ctx.world.services().profileTransfer().available();
    // With file buttons present the button moves down from -450 to -650 and shrinks from 140 to
    // 110 high.
    build::button(panel, "DeviceLinkButton", {0.f, files ? -650.f : -450.f}, {440.f, files ? 110.f : 140.f},
                  "Images/UI/ButtonLongBlue", "기기 연결",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [b = box.ref(), ref] {
                      // reset() comes before the box is shown, so the dialog appears in the state
                      // reset() leaves, not the one from its last use.
                      if (DeviceLink* l = ref.get()) l->reset();
                      plat::setShown(b, true);
                  });
}

// Lays the two profiles side by side and waits for a choice. The conflict c is read only during
// this call: the columns turn its numbers into text and the callbacks keep just a flag, so c need
// not outlive it.
void openCloudChoice(plat::World& world, const plat::CloudConflict& c) {
    if (world.find("CloudChoiceScreen")) return;
    SceneObject& root = screenRoot(world, "CloudChoiceScreen", kChoiceSortingOrder);
    build::dim(root, "Cover", palette::kDimDeep);
    SceneObject& panel = build::image(root, "Panel", {0.f, 0.f}, {960.f, 1240.f}, "Images/UI/Panel").object();
    build::text(panel, "Title", {0.f, 555.f}, {800.f, 110.f}, "어느 기록으로 할까요?", {.size = palette::text::kTitle, .color = palette::kWhite, .fit = true})
        .bold = true;
    build::text(panel, "Lead", {0.f, 420.f}, {840.f, 110.f}, "이 기기와 클라우드에 서로 다른 기록이 있어요.",
                {.size = palette::text::kBody, .fit = true});
    auto column = [&](const char* name, float x, const char* heading, const plat::ProfileSummary& s) {
        SceneObject& col = build::image(panel, name, {x, 60.f}, {420.f, 580.f}, "Images/UI/Popup", build::Presses::PassThrough).object();
        build::text(col, "Heading", {0.f, 215.f}, {380.f, 70.f}, heading, {.size = palette::text::kSubtitle}).bold = true;
        // lines and names pair up by index and the loop below counts five, so a new figure needs
        // all three changed. Line i sits at 120 - 80 * i, from 120 down to -200, inside a column
        // that reaches -290.
        const std::string lines[] = {"골드 " + std::to_string(s.gold), "다이아 " + std::to_string(s.diamonds),
                                     "스테이지 " + std::to_string(s.stage), "최고 기록 " + std::to_string(s.bestRun) + "개",
                                     "친구 고양이 " + std::to_string(s.cats) + "마리"};
        const char* names[] = {"Gold", "Diamonds", "Stage", "BestRun", "Cats"};
        for (size_t i = 0; i < 5; ++i)
            build::text(col, names[i], {0.f, 120.f - 80.f * static_cast<float>(i)}, {380.f, 64.f}, lines[i],
                        {.size = palette::text::kHud, .fit = true});
    };
    column("DeviceColumn", -225.f, "이 기기", c.device);
    column("CloudColumn", 225.f, "클라우드", c.cloud);
    const plat::ObjectRef rootRef = root.ref();
    // choose(flag) makes the callback for one button. It copies the world pointer, the root's ref
    // and the flag, since the locals here are gone by the time of the press.
    auto choose = [w = &world, rootRef](bool keepDevice) {
        return [w, rootRef, keepDevice] {
            // The screen is closed and the world resumed before the choice is handed on.
            // CloudProfile gets it if there is an instance, otherwise the online service is told
            // directly; with neither, the press just closes the screen.
            closeScreen(*w, rootRef)();
            if (CloudProfile* p = CloudProfile::instance.get()) p->choose(keepDevice);
            else if (auto* a = w->services().gameServices().online()) a->resolveConflict(keepDevice);
        };
    };
    // This screen has no close button, so the world it suspends waits until one of these two is
    // pressed; true keeps the device's profile, false takes the cloud's.
    build::button(panel, "KeepDeviceButton", {-225.f, -320.f}, {400.f, 130.f}, "Images/UI/ButtonLongOrange", "이 기기 기록",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f}, choose(true));
    build::button(panel, "TakeCloudButton", {225.f, -320.f}, {400.f, 130.f}, "Images/UI/ButtonLongBlue", "클라우드 기록",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f}, choose(false));
    build::text(panel, "Note", {0.f, -460.f}, {840.f, 100.f}, "고르지 않은 기록은 지우지 않고 따로 보관해요.",
                {.size = palette::text::kDetail, .fit = true});
    world.setSuspended(true);
}
