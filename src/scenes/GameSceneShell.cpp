// The shell's part of "GameScene": the options panel (volumes, vibration and guide switches, the
// coupon box), the options button, the quit pop-up, the rewarded-video TV with its cool-down and
// reward pop-up, the banner on the game-over dialog, the leaderboard and the achievements.
#include "GameSceneContext.h"
#include "ShellDump.h"
#include "ShellWidgets.h"

#include "play/MainGameControl.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Sequence.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "services/BannerAds.h"
#include "services/GameServices.h"
#include "services/GameSettings.h"
#include "services/RankingBoard.h"
#include "services/RewardAds.h"
#include "services/RewardCoolTime.h"
#include "shell/GameManager.h"
#include "shell/SwitchLook.h"

namespace {

using plat::ComponentRef;
using plat::ObjectRef;
using plat::SceneObject;
using plat::Vec2;

// Over the play screen and under the menu panels' pause cover.
constexpr int kHudOrder = 90;
// Over the game-over dialog and the tutorial, under the menus' pop-up message (the coupon
// message shows on top of the options panel).
constexpr int kRewardPopupOrder = 250;
constexpr int kAchievementOrder = 260;
constexpr int kOptionsOrder = 300;
constexpr int kQuitOrder = 350;

constexpr Vec2 kFullScreen{1080, 1920};
const plat::Color kDim{0.f, 0.f, 0.f, 0.55f};

SceneObject& dim(SceneObject& parent) {
    auto& d = shellui::picture(parent, "Dim", "", {0, 0}, kFullScreen);
    d.getComponent<plat::Image>()->color = kDim;   // also takes the presses meant for what is under it
    return d;
}

MainGameControl* playControl(plat::World& w) {
    SceneObject* gm = w.find("GameManager");
    return gm ? gm->getComponent<MainGameControl>() : nullptr;
}

// The handler of a pop-up's close control: the pop-up goes and play resumes (unless something
// else still holds it).
std::function<void()> closeAndResume(plat::World& world, ObjectRef popup) {
    return [&world, popup] {
        plat::setShown(popup, false);
        if (MainGameControl* c = playControl(world)) c->ContinueGame();
    };
}

// One switch of a pair: a toggle picture, and the "Image" child whose visibility tells how the
// setting stood when the scene started (a soft glow behind the toggle).
ObjectRef switchObject(SceneObject& parent, const char* name, const char* picture, Vec2 pos) {
    auto& b = shellui::button(parent, name, picture, "", pos, {170, 94});
    auto& glow = shellui::picture(b.object(), "Image", "", {0, 0}, {200, 120});
    auto* img = glow.getComponent<plat::Image>();
    img->color = {1.f, 0.95f, 0.7f, 0.35f};
    img->raycastTarget = false;
    return b.object().ref();
}

void buildOptions(GameSceneContext& ctx, GameManager& gm) {
    plat::World& world = ctx.world;
    SceneObject& canvas = *ctx.mainCanvas;

    auto& popup = canvas.createChild("OptionPopup");
    popup.setDrawingOrder(kOptionsOrder);
    dim(popup);
    auto& panel = shellui::picture(popup, "Panel", "Images/UI/Panel", {0, 0}, {960, 1440});
    shellui::label(panel, "Title", "설정", {0, 625}, {600, 110}, 64.f, shellui::kWhite).bold = true;
    gm.optionPopup = popup.ref();

    // Closing the panel lets play go on.
    auto& optionClose = shellui::button(panel, "OptionCloseButton", "Images/UI/Close", "", {420, 660}, {110, 110},
                                        closeAndResume(world, popup.ref()));

    // The sound manager's three volume bars.
    struct Row {
        const char* label;
        ObjectRef bar;
        float y;
    };
    for (const Row& r : {Row{"배경음악", ctx.bgmSlider, 440}, Row{"효과음", ctx.uiSlider, 320},
                         Row{"고양이 소리", ctx.seSlider, 200}}) {
        shellui::label(panel, std::string("Label") + r.label, r.label, {-290, r.y}, {300, 80}, 44.f);
        if (SceneObject* bar = r.bar.get()) {
            bar->setParent(&panel);
            bar->setActive(true);
            bar->setLocalPosition({140, r.y});
            bar->setSize(500, 44);
        }
    }

    // Vibration: the object vibOn stands for "on" and its press switches vibration off.
    shellui::label(panel, "VibrationLabel", "진동", {-290, 60}, {300, 80}, 44.f);
    gm.vibOn = switchObject(panel, "vibOn", "Images/UI/ToggleOn", {140, 60});
    gm.vibOff = switchObject(panel, "vibOff", "Images/UI/ToggleOff", {140, 60});
    auto& vibLook = popup.addComponent<SwitchLook>();
    vibLook.setting = SwitchLook::Setting::Vibration;
    vibLook.shownWhenOn = gm.vibOn;
    vibLook.shownWhenOff = gm.vibOff;

    // The touch guide: uiGuideOn's press switches the guide on, so it stands for "off".
    shellui::label(panel, "GuideLabel", "터치 가이드", {-290, -80}, {300, 80}, 44.f);
    gm.uiGuideOff = switchObject(panel, "uiGuideOff", "Images/UI/ToggleOn", {140, -80});
    gm.uiGuideOn = switchObject(panel, "uiGuideOn", "Images/UI/ToggleOff", {140, -80});
    auto& guideLook = popup.addComponent<SwitchLook>();
    guideLook.setting = SwitchLook::Setting::Guide;
    guideLook.shownWhenOn = gm.uiGuideOff;
    guideLook.shownWhenOff = gm.uiGuideOn;

    // The coupon box, over the panel.
    auto& box = popup.createChild("CouponBox");
    dim(box);
    auto& dialog = shellui::picture(box, "Dialog", "Images/UI/Dialog", {0, -60}, {820, 600});
    plat::fitted(shellui::label(dialog, "Title", "쿠폰 번호를 입력해 주세요", {0, 180}, {760, 90}, 46.f)).bold = true;
    auto& field = shellui::picture(dialog, "CouponInput", "Images/UI/InputBox", {0, 40}, {720, 120});
    auto& input = field.addComponent<plat::InputField>();
    input.placeholder = "쿠폰 번호 20자리";
    input.characterLimit = 40;
    gm.couponInput = ComponentRef<plat::InputField>(&input);
    gm.couponConfirmButton = ComponentRef<plat::Button>(
        &shellui::button(dialog, "CouponConfirmButton", "Images/UI/ButtonLongOrange", "확인", {-180, -170}, {330, 130}));
    gm.couponCloseButton = ComponentRef<plat::Button>(&shellui::button(
        dialog, "CouponCloseButton", "Images/UI/ButtonLongGrey", "닫기", {180, -170}, {330, 130},
        [b = box.ref()] { plat::setShown(b, false); }));
    box.setActive(false);
    shellui::button(panel, "CouponButton", "Images/UI/ButtonLongBlue", "쿠폰 입력", {0, -280}, {440, 140},
                    [b = box.ref()] { plat::setShown(b, true); });

    popup.setActive(false);
    holdPlayWhileShown(ctx, popup, {gm.couponCloseButton.get(), &optionClose});

    auto& open = shellui::button(canvas, "OptionButton", "Images/UI/Gear", "", {445, 870}, {120, 120},
                                 [p = popup.ref()] { plat::setShown(p, true); });
    open.object().setDrawingOrder(kHudOrder);
    gm.OptionButton = open.object().ref();
}

void buildQuitPopup(GameSceneContext& ctx, GameManager& gm) {
    SceneObject& canvas = *ctx.mainCanvas;
    auto& popup = canvas.createChild("QuitPopup");
    popup.setDrawingOrder(kQuitOrder);
    dim(popup);
    auto& dialog = shellui::picture(popup, "Dialog", "Images/UI/Dialog", {0, 0}, {820, 600});
    shellui::label(dialog, "Text", "게임을 종료할까요?\n고양이들이 기다릴 거예요.", {0, 90}, {760, 240}, 48.f);
    auto self = ComponentRef<GameManager>(&gm);
    shellui::button(dialog, "QuitConfirmButton", "Images/UI/ButtonLongOrange", "종료", {-180, -170}, {330, 130},
                    [self] { if (auto* g = self.get()) g->QuitButton(); });
    auto& cancel = shellui::button(dialog, "QuitCancelButton", "Images/UI/ButtonLongGrey", "취소", {180, -170},
                                   {330, 130}, closeAndResume(ctx.world, popup.ref()));
    popup.setActive(false);
    gm.QuitPopup = popup.ref();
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

    auto& tv = shellui::picture(canvas, "RewardAdTV", RewardAds::kTvOn, {420, 560}, {200, 185});
    tv.setTag(RewardAds::kTvTag);
    tv.setDrawingOrder(kHudOrder);
    auto& ads = tv.addComponent<RewardAds>();
    ads.applicationId = settings.adsApplicationId;
    ads.rewardedAdUnitId = settings.rewardedAdUnitId;

    auto& button = shellui::button(tv, "RewardAdButton", "", "", {0, 0}, {200, 185});
    button.object().getComponent<plat::Image>()->color = {1.f, 1.f, 1.f, 0.f};   // the TV itself is the face
    auto& filter = shellui::picture(button.object(), "AdButFilter", "Images/UI/CoolDown", {0, 0}, {190, 190});
    auto* fill = filter.getComponent<plat::Image>();
    fill->filled = true;
    fill->fillMethod = plat::FillMethod::Radial;
    fill->setFillAmount(0.f);
    auto& counter = shellui::label(button.object(), "CoolTimeCounter", "", {0, 0}, {190, 100}, 60.f, shellui::kWhite);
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
    dim(popup);
    auto& box = shellui::picture(popup, "Box", "Images/UI/Popup", {0, 100}, {820, 400});
    auto& text = shellui::label(box, "RewardText", "", {0, 40}, {760, 200}, 56.f);
    text.bold = true;
    auto& thanks = shellui::button(popup, "RewardCloseButton", "Images/UI/ButtonLong", "고마워!", {0, -200},
                                   {440, 140}, closeAndResume(world, popup.ref()));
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
    banner.GameOverPopup = ctx.gameOverPopup;
    banner.applicationId = settings.adsApplicationId;
    banner.bannerAdUnitId = settings.bannerAdUnitId;
}

void buildGameServicesControls(GameSceneContext& ctx) {
    SceneObject& canvas = *ctx.mainCanvas;

    auto& board = shellui::button(canvas, "LeaderboardButton", "Images/UI/Leaderboard", "", {-470, 610}, {110, 110});
    board.object().setDrawingOrder(kHudOrder);
    auto& ranking = board.object().addComponent<RankingBoard>();
    board.addSceneHandler([r = ComponentRef<RankingBoard>(&ranking)] { if (auto* b = r.get()) b->RankingButClick(); });

    auto& popup = canvas.createChild("AchievementPopup");
    popup.setDrawingOrder(kAchievementOrder);
    dim(popup);
    auto& dialog = shellui::picture(popup, "Dialog", "Images/UI/Dialog", {0, 0}, {820, 600});
    shellui::label(dialog, "Title", "업적", {0, 210}, {600, 90}, 56.f).bold = true;
    shellui::button(dialog, "WelcomeAchievementButton", "Images/UI/ButtonLong", "고양이 세상에 어서 와!", {0, 70},
                    {640, 130}, [] { if (auto* g = GameServices::gameServices.get()) g->WelecomeToCatWorldBut(); }, 42.f);
    shellui::button(dialog, "LostTinlarkAchievementButton", "Images/UI/ButtonLongBlue", "길 잃은 틴라크", {0, -80},
                    {640, 130}, [] { if (auto* g = GameServices::gameServices.get()) g->LostTinlarkBut(); }, 42.f);
    auto& close = shellui::button(dialog, "AchievementCloseButton", "Images/UI/Close", "", {370, 260}, {110, 110},
                                  closeAndResume(ctx.world, popup.ref()));
    popup.setActive(false);
    holdPlayWhileShown(ctx, popup, {&close});

    auto& open = shellui::button(canvas, "AchievementButton", "Images/UI/Achievement", "", {-470, 480}, {110, 110},
                                 [p = popup.ref()] { plat::setShown(p, true); });
    open.object().setDrawingOrder(kHudOrder);
}

}  // namespace

void buildShellUi(GameSceneContext& ctx) {
    registerShellDumpSections();
    const GameSettings& settings = GameSettings::current();

    auto& gm = ctx.gameManager->addComponent<GameManager>();
    gm.couponCode = settings.couponCode;

    buildOptions(ctx, gm);
    buildQuitPopup(ctx, gm);
    buildRewardedVideo(ctx, settings);
    buildBanner(ctx, settings);
    buildGameServicesControls(ctx);
}
