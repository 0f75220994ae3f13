// The shell's part of "GameScene": the options panel (volumes, vibration and guide switches, the
// coupon box), the options button, the quit pop-up, the rewarded-video TV with its cool-down and
// reward pop-up, the banner on the game-over dialog, the leaderboard and the achievements.
#include "scenes/DrawingOrders.h"
#include "scenes/GameSceneContext.h"
#include "scenes/OnlineScreens.h"
#include "scenes/ShellDump.h"
#include "scenes/SceneBuild.h"

#include "menus/SystemManager.h"
#include "play/MainGameControl.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Sequence.h"
#include "platform/ScreenAnchor.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "services/BannerAds.h"
#include "services/GameServices.h"
#include "services/GameSettings.h"
#include "services/RankingBoard.h"
#include "services/RewardAds.h"
#include "services/RewardCoolTime.h"
#include "options/GameManager.h"
#include "options/SwitchLook.h"

namespace {

using plat::ComponentRef;
using plat::ObjectRef;
using plat::SceneObject;
using plat::Vec2;

using namespace drawing;

constexpr Vec2 kFullScreen{1080, 1920};

// How many letters the coupon field takes: the length of a code.
constexpr size_t kCouponLetters = 20;

// The handler of a pop-up's close control: the pop-up goes and play resumes (unless something
// else still holds it).
std::function<void()> closeAndResume(const GameSceneContext& ctx, ObjectRef popup) {
    const ComponentRef<MainGameControl> control =
        ctx.gameManager ? ctx.gameManager->getComponentRef<MainGameControl>() : ComponentRef<MainGameControl>();
    return [control, popup] {
        plat::setShown(popup, false);
        if (MainGameControl* c = control.get()) c->resumePlay();
    };
}

// One switch of a pair: a toggle picture, and the "Image" child whose visibility tells how the
// setting stood when the scene started (a soft glow behind the toggle).
struct Switch {
    ObjectRef button;
    ObjectRef glow;
};
Switch switchObject(SceneObject& parent, const char* name, const char* picture, Vec2 pos) {
    auto& b = build::iconButton(parent, name, pos, {170, 94}, picture);
    auto& glow = build::image(b.object(), "Image", {0, 0}, {200, 120}, "").object();
    auto* img = glow.getComponent<plat::Image>();
    img->color = {1.f, 0.95f, 0.7f, 0.35f};
    img->raycastTarget = false;
    return {b.object().ref(), glow.ref()};
}

// Where the platform lets the player keep and pick files (the browser), the profile moves in and
// out from the options panel: the page downloads the export, and opens its file picker for an
// import, while the panel stays open and play stays held.
void buildProfileButtons(GameSceneContext& ctx, SceneObject& panel) {
    plat::World& world = ctx.world;
    if (!world.services().profileTransfer().available()) return;
    build::text(panel, "ProfileLabel", {0, -420}, {800, 70}, "내 기록을 파일로 옮기기", {.size = palette::text::kBody});
    build::button(panel, "ExportButton", {-200, -530}, {360, 130}, "Images/UI/ButtonLong", "내보내기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [&world] { world.services().profileTransfer().exportProfile(); });
    build::button(panel, "ImportButton", {200, -530}, {360, 130}, "Images/UI/ButtonLongOrange", "가져오기",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [&world] { world.services().profileTransfer().importProfile(); });
}

void buildOptions(GameSceneContext& ctx, GameManager& gm) {
    SceneObject& canvas = *ctx.mainCanvas;

    auto& popup = canvas.createChild("OptionPopup");
    popup.setDrawingOrder(kOptionsOrder);
    // A tap beside the panel closes it, as its close button does.
    auto& outside = build::dim(popup, "Dim", palette::kDim).object().addComponent<plat::Button>();
    outside.showsPress = false;
    outside.addSceneHandler(closeAndResume(ctx, popup.ref()));
    auto& panel = build::image(popup, "Panel", {0, 0}, {960, 1440}, "Images/UI/Panel").object();
    build::text(panel, "Title", {0, 625}, {600, 110}, "설정", {.size = palette::text::kTitle, .color = palette::kWhite})
        .bold = true;
    gm.optionPopup = popup.ref();

    // Closing the panel lets play go on.
    auto& optionClose = build::iconButton(panel, "OptionCloseButton", {420, 660}, {110, 110}, "Images/UI/Close",
                                          closeAndResume(ctx, popup.ref()));

    // The sound manager's three volume bars.
    struct Row {
        const char* label;
        ObjectRef bar;
        float y;
    };
    for (const Row& r : {Row{"배경음악", ctx.bgmSlider, 440}, Row{"효과음", ctx.uiSlider, 320},
                         Row{"고양이 소리", ctx.seSlider, 200}}) {
        build::text(panel, std::string("Label") + r.label, {-290, r.y}, {300, 80}, r.label,
                    {.size = palette::text::kBody});
        if (SceneObject* bar = r.bar.get()) {
            bar->setParent(&panel);
            bar->setActive(true);
            bar->setLocalPosition({140, r.y});
            bar->setSize(500, 44);
        }
    }

    // Vibration: the object vibOn stands for "on" and its press switches vibration off.
    build::text(panel, "VibrationLabel", {-290, 60}, {300, 80}, "진동", {.size = palette::text::kBody});
    const Switch vibOn = switchObject(panel, "vibOn", "Images/UI/ToggleOn", {140, 60});
    const Switch vibOff = switchObject(panel, "vibOff", "Images/UI/ToggleOff", {140, 60});
    gm.vibOn = vibOn.button;
    gm.vibOnGlow = vibOn.glow;
    gm.vibOff = vibOff.button;
    gm.vibOffGlow = vibOff.glow;
    auto& vibLook = popup.addComponent<SwitchLook>();
    vibLook.setting = SwitchLook::Setting::Vibration;
    vibLook.shownWhenOn = gm.vibOn;
    vibLook.shownWhenOff = gm.vibOff;

    // The touch guide: uiGuideOn's press switches the guide on, so it stands for "off".
    build::text(panel, "GuideLabel", {-290, -80}, {300, 80}, "터치 가이드", {.size = palette::text::kBody});
    const Switch guideOff = switchObject(panel, "uiGuideOff", "Images/UI/ToggleOn", {140, -80});
    const Switch guideOn = switchObject(panel, "uiGuideOn", "Images/UI/ToggleOff", {140, -80});
    gm.uiGuideOff = guideOff.button;
    gm.uiGuideOffGlow = guideOff.glow;
    gm.uiGuideOn = guideOn.button;
    gm.uiGuideOnGlow = guideOn.glow;
    auto& guideLook = popup.addComponent<SwitchLook>();
    guideLook.setting = SwitchLook::Setting::Guide;
    guideLook.shownWhenOn = gm.uiGuideOff;
    guideLook.shownWhenOff = gm.uiGuideOn;

    // The coupon box, over the panel.
    auto& box = popup.createChild("CouponBox");
    build::dim(box, "Dim", palette::kDim);
    auto& dialog = build::image(box, "Dialog", {0, -60}, {820, 600}, "Images/UI/Dialog").object();
    build::text(dialog, "Title", {0, 180}, {760, 90}, "쿠폰 번호를 입력해 주세요",
                {.size = palette::text::kSubtitle, .fit = true})
        .bold = true;
    auto& field = build::image(dialog, "CouponInput", {0, 40}, {720, 120}, "Images/UI/InputBox").object();
    auto& input = field.addComponent<plat::InputField>();
    input.placeholder = "쿠폰 번호 20자리";
    // The code is 20 letters: a longer paste keeps its first 20, so a code pasted with
    // something after it still redeems, and the line never outgrows the box.
    input.characterLimit = kCouponLetters;
    gm.couponInput = ComponentRef<plat::InputField>(&input);
    gm.couponConfirmButton = ComponentRef<plat::Button>(
        &build::button(dialog, "CouponConfirmButton", {-180, -170}, {330, 130}, "Images/UI/ButtonLongOrange", "확인",
                       {.size = palette::text::kButton, .color = palette::kWhite})
             .button);
    gm.couponCloseButton = ComponentRef<plat::Button>(
        &build::button(dialog, "CouponCloseButton", {180, -170}, {330, 130}, "Images/UI/ButtonLongGrey", "닫기",
                       {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                       [b = box.ref()] { plat::setShown(b, false); })
             .button);
    box.setActive(false);
    build::button(panel, "CouponButton", {0, -280}, {440, 140}, "Images/UI/ButtonLongBlue", "쿠폰 입력",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [b = box.ref()] { plat::setShown(b, true); });

    buildProfileButtons(ctx, panel);
    buildDeviceLink(ctx, popup, panel);

    popup.setActive(false);
    holdPlayWhileShown(ctx, popup, {gm.couponCloseButton.get(), &optionClose});

    auto& open = build::iconButton(canvas, "OptionButton", {445, 870}, {120, 120}, "Images/UI/Gear",
                                   [p = popup.ref()] { plat::setShown(p, true); });
    open.object().setDrawingOrder(kHudOrder);
    open.object().addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Top;
    gm.optionButton = open.object().ref();
}

void buildQuitPopup(GameSceneContext& ctx, GameManager& gm) {
    SceneObject& canvas = *ctx.mainCanvas;
    auto& popup = canvas.createChild("QuitPopup");
    popup.setDrawingOrder(kQuitOrder);
    build::dim(popup, "Dim", palette::kDim);
    auto& dialog = build::image(popup, "Dialog", {0, 0}, {820, 600}, "Images/UI/Dialog").object();
    build::text(dialog, "Text", {0, 90}, {760, 240}, "게임을 종료할까요?\n고양이들이 기다릴 거예요.",
                {.size = palette::text::kButton});
    auto self = ComponentRef<GameManager>(&gm);
    build::button(dialog, "QuitConfirmButton", {-180, -170}, {330, 130}, "Images/UI/ButtonLongOrange", "종료",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [self] {
                      if (auto* g = self.get()) g->quit();
                  })
        .button;
    auto& cancel = build::button(dialog, "QuitCancelButton", {180, -170}, {330, 130}, "Images/UI/ButtonLongGrey",
                                 "취소", {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                                 closeAndResume(ctx, popup.ref()))
                       .button;
    popup.setActive(false);
    gm.quitPopup = popup.ref();
    holdPlayWhileShown(ctx, popup, {&cancel});
}

// After a cool-down: the TV wakes up again and the counter goes away.
plat::Sequence wakeTvWhenReady(ComponentRef<RewardCoolTime> cool, ComponentRef<RewardAds> ads) {
    // A frame-by-frame check rather than a condition holding a handle: the handle stays in this
    // sequence's own frame.
    for (;;) {
        const RewardCoolTime* c = cool.get();
        if (!c || c->canShowAD) break;
        co_await plat::nextFrame();
    }
    if (auto* a = ads.get()) a->ChanegeTV();
    if (auto* c = cool.get())
        if (auto* t = c->coolTimeCounter.get()) t->object().setActive(false);
}

void buildRewardedVideo(GameSceneContext& ctx, const GameSettings& settings) {
    plat::World& world = ctx.world;
    SceneObject& canvas = *ctx.mainCanvas;

    auto& tv = build::image(canvas, "RewardAdTV", {420, 560}, {200, 185}, RewardAds::kTvOn).object();
    tv.setTag(RewardAds::kTvTag);
    tv.setDrawingOrder(kHudOrder);
    auto& ads = tv.addComponent<RewardAds>();
    ads.applicationId = settings.adsApplicationId;
    ads.rewardedAdUnitId = settings.rewardedAdUnitId;

    auto& button = build::iconButton(tv, "RewardAdButton", {0, 0}, {200, 185}, "");
    button.object().getComponent<plat::Image>()->color = {1.f, 1.f, 1.f, 0.f};   // the TV itself is the face
    auto& filter = build::image(button.object(), "AdButFilter", {0, 0}, {190, 190}, "Images/UI/CoolDown").object();
    auto* fill = filter.getComponent<plat::Image>();
    fill->filled = true;
    fill->fillMethod = plat::FillMethod::Radial;
    fill->setFillAmount(0.f);
    auto& counter = build::text(button.object(), "CoolTimeCounter", {0, 0}, {190, 100}, "",
                                {.size = palette::text::kStage, .color = palette::kWhite});
    counter.bold = true;
    counter.fit = true;
    counter.object().setActive(false);

    auto& cool = button.object().addComponent<RewardCoolTime>();
    cool.adButFilter = ComponentRef<plat::Image>(fill);
    cool.coolTimeCounter = ComponentRef<plat::Text>(&counter);
    cool.coolTime = settings.coolTime;

    // A press while cooling down is refused (the cool-down logs it); with no video loaded it
    // does nothing; otherwise the video plays, the cool-down starts and the TV goes to sleep.
    auto coolRef = ComponentRef<RewardCoolTime>(&cool);
    auto adsRef = ComponentRef<RewardAds>(&ads);
    button.addSceneHandler([&world, coolRef, adsRef] {
        RewardCoolTime* c = coolRef.get();
        RewardAds* a = adsRef.get();
        if (!c || !a) return;
        if (!c->canShowAD) {
            c->UseSkill();
            return;
        }
        const bool loaded = world.services().ads().isRewardedLoaded();
        a->ShowRewardAD_Click();
        if (!loaded) return;
        c->UseSkill();
        if (auto* t = c->coolTimeCounter.get()) t->object().setActive(true);
        a->ChanegeTV();
        c->startSequence(wakeTvWhenReady(coolRef, adsRef), "WakeTv");
    });

    // The reward pop-up.
    auto& popup = canvas.createChild("RewardPopup");
    popup.setDrawingOrder(kRewardPopupOrder);
    build::dim(popup, "Dim", palette::kDim);
    auto& box = build::image(popup, "Box", {0, 100}, {820, 400}, "Images/UI/Popup").object();
    auto& text = build::text(box, "RewardText", {0, 0}, {740, 300}, "", {.size = palette::text::kHeading, .fit = true});
    text.bold = true;
    auto& thanks = build::button(popup, "RewardCloseButton", {0, -200}, {440, 140}, "Images/UI/ButtonLong", "고마워!",
                                 {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                                 closeAndResume(ctx, popup.ref()))
                       .button;
    popup.setActive(false);
    holdPlayWhileShown(ctx, popup, {&thanks});
    ads.checkPopup = popup.ref();
    ads.rewardText = ComponentRef<plat::Text>(&text);
}

void buildBanner(GameSceneContext& ctx, const GameSettings& settings) {
    SceneObject* over = ctx.gameOverPopup.get();
    if (!over) return;
    // On the dialog itself: closing the dialog switches the banner's component off, which hides it.
    auto& banner = over->addComponent<BannerAds>();
    banner.gameOverPopup = ctx.gameOverPopup;
    banner.applicationId = settings.adsApplicationId;
    banner.bannerAdUnitId = settings.bannerAdUnitId;
}

void buildGameServicesControls(GameSceneContext& ctx) {
    SceneObject& canvas = *ctx.mainCanvas;

    auto& board = build::iconButton(canvas, "LeaderboardButton", {-470, 610}, {110, 110}, "Images/UI/Leaderboard");
    board.object().setDrawingOrder(kHudOrder);
    auto& ranking = board.object().addComponent<RankingBoard>();
    board.addSceneHandler([r = ComponentRef<RankingBoard>(&ranking)] { if (auto* b = r.get()) b->RankingButClick(); });

    auto& popup = canvas.createChild("AchievementPopup");
    popup.setDrawingOrder(kAchievementOrder);
    build::dim(popup, "Dim", palette::kDim);
    auto& dialog = build::image(popup, "Dialog", {0, 0}, {820, 600}, "Images/UI/Dialog").object();
    build::text(dialog, "Title", {0, 210}, {600, 90}, "업적", {.size = palette::text::kHeading}).bold = true;
    build::button(dialog, "WelcomeAchievementButton", {0, 70}, {640, 130}, "Images/UI/ButtonLong",
                  "고양이 세상에 어서 와!", {.size = palette::text::kMedium, .color = palette::kWhite}, {0.f, 0.f},
                  [] {
                      if (auto* g = GameServices::gameServices.get()) g->welcomeToCatWorldPressed();
                  })
        .button;
    build::button(dialog, "LostTinlarkAchievementButton", {0, -80}, {640, 130}, "Images/UI/ButtonLongBlue",
                  "길 잃은 틴라크", {.size = palette::text::kMedium, .color = palette::kWhite}, {0.f, 0.f},
                  [] {
                      if (auto* g = GameServices::gameServices.get()) g->lostTinlarkPressed();
                  })
        .button;
    auto& close = build::iconButton(dialog, "AchievementCloseButton", {370, 260}, {110, 110}, "Images/UI/Close",
                                    closeAndResume(ctx, popup.ref()));
    popup.setActive(false);
    holdPlayWhileShown(ctx, popup, {&close});

    auto& open = build::iconButton(canvas, "AchievementButton", {-470, 480}, {110, 110}, "Images/UI/Achievement",
                                   [p = popup.ref()] { plat::setShown(p, true); });
    open.object().setDrawingOrder(kHudOrder);
}

}  // namespace

void buildShellUi(GameSceneContext& ctx) {
    registerShellDumpSections();
    const GameSettings& settings = GameSettings::current();

    auto& gm = ctx.gameManager->addComponent<GameManager>();
    gm.couponSalt = settings.couponSalt;
    gm.couponHash = settings.couponHash;
    gm.couponListener = ctx.systemManager;

    buildOptions(ctx, gm);
    buildQuitPopup(ctx, gm);
    buildRewardedVideo(ctx, settings);
    buildBanner(ctx, settings);
    buildGameServicesControls(ctx);
}
