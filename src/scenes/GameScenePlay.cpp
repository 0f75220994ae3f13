// The play area of "GameScene": the counter, the can holder with the five cans and every gesture
// collider and mark, the heads-up texts, the stage banner, the outcome pictures, the pause pop-up,
// the game-over dialog and the tutorial overlay; and the play components on "GameManager".
//
// World objects (counter, cans) are drawn behind the canvas. The cans sit in a container scaled
// 1/96, so their pictures, colliders and marks are placed in reference pixels (y up) around the
// can's centre; the numbers follow the can art (assets/ART.md).
#include "scenes/DrawingOrders.h"
#include "scenes/GameSceneContext.h"
#include "scenes/PlayDump.h"
#include "scenes/SceneBuild.h"

#include "guests/GuestCatControl.h"
#include "play/CameraShake.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/Animator.h"
#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/ScreenAnchor.h"
#include "platform/ScreenExtension.h"
#include "platform/Squash.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace drawing;

constexpr float kCanWorldY = -490.f / plat::kPixelsPerUnit;   // the can's centre on the counter

// A button label sits inside the face's rim.
constexpr plat::Vec2 kLabelInset{20.f, 10.f};

plat::AnimKey key(float t, float scale, float alpha) {
    plat::AnimKey k;
    k.time = t;
    k.scale = plat::Vec2{scale, scale};
    k.alpha = alpha;
    return k;
}

// The can holder's three states: waiting (nothing on the counter), the can popping up, the can
// fading away once the serving is over.
void addCanStates(plat::Animator& anim) {
    plat::AnimClip wait;
    wait.length = 0.f;
    wait.keys = {key(0.f, 1.f, 0.f)};
    anim.addState("CanWait", wait);

    // The can pops up over the serving's lead-in and is whole (full size, fully opaque) just as
    // presses start to count.
    constexpr float lead = static_cast<float>(MainGameControl::kLeadInSeconds);
    plat::AnimClip appear;
    appear.length = lead;
    appear.keys = {key(0.f, 0.3f, 0.f), key(lead * 0.6f, 1.08f, 0.8f), key(lead, 1.f, 1.f)};
    anim.addState("CanAppear", appear);

    plat::AnimClip disappear;
    disappear.length = 0.5f;
    disappear.keys = {key(0.f, 1.f, 1.f), key(0.5f, 0.6f, 0.f)};
    anim.addState("CanDisappear", disappear);
}

// One can display: the closed can, its opened state "OpenCan" and its gesture guide "TouchUI".
plat::SceneObject& canDisplay(plat::SceneObject& parent, const std::string& name, const std::string& art,
                              float w, float h, plat::ObjectRef& openCan, float y = 0.f) {
    auto& can = build::sprite(parent, name, {0.f, y}, {w, h}, "Images/Can/" + art).object();
    // The opened can covers what the gesture left on the lid (path, marks, the ring).
    auto& open = build::sprite(can, "OpenCan", {0.f, 0.f}, {w, h}, "Images/Can/" + art + "Open").object();
    open.setDrawingOrder(kCanOrder + 1);
    open.setActive(false);
    can.setActive(false);
    openCan = open.ref();
    return can;
}

plat::ObjectRef addGuide(plat::SceneObject& can, const std::string& art, float w, float h) {
    auto& guide = build::sprite(can, "TouchUI", {0.f, 0.f}, {w, h}, "Images/Can/" + art).object();
    guide.setActive(false);
    return guide.ref();
}

// The ten drag points, clockwise from the left of the lid (reference px, y up, from the can's centre).
constexpr plat::Vec2 kDragPoints[10] = {{-172, 20}, {-144, 77}, {-68, 115}, {30, 122},  {118, 96},
                                        {167, 44},  {162, -16}, {103, -63}, {10, -84}, {-86, -70}};

// The can holder and the five can displays with their gesture parts, straight into the play
// controller's part structs. The holder also goes to the stage flow, which shows and hides it.
void buildCans(plat::World& world, MainGameControl& control) {
    MainGameControl::CanDisplays& c = control.cans;
    auto& holder = world.createObject("CanHolder");
    holder.setLocalPosition({0.f, kCanWorldY});
    holder.setDrawingOrder(kCanOrder);
    // The can fades as one picture: its closed lid must not show through the opened can.
    holder.setAlphaGroup(true);
    addCanStates(holder.addComponent<plat::Animator>());
    c.holder = holder.ref();

    auto& art = holder.createChild("CanArt");
    art.setLocalScale(1.f / plat::kPixelsPerUnit);
    // Each gauge and pinata hit squashes the whole can.
    control.gaugeParts.squash = plat::ComponentRef<plat::Squash>(&art.addComponent<plat::Squash>());

    // Touch: tap the ring at the front of the lid.
    auto& touch = canDisplay(art, "TouchCan", "TouchCan", 480, 500, c.opened[0]);
    build::collider(touch, "Ring", {0, -64}, {110, 120}, "CanRing");
    c.guides[0] = addGuide(touch, "TouchGuide", 480, 500);
    c.touch = touch.ref();

    // Slice: from the ring on the left of the lid to the star on the right.
    MainGameControl::SliceParts& sl = control.sliceParts;
    auto& slice = canDisplay(art, "SliceCan", "SliceCan", 480, 500, c.opened[1]);
    build::collider(slice, "SliceEndPoint", {150, 14}, {110, 110}, "SliceEndPoint");
    c.guides[1] = addGuide(slice, "SliceGuide", 480, 500);
    c.slice = slice.ref();
    auto& ring = build::sprite(art, "SliceCanRing", {0.f, 0.f}, {480, 500}, "Images/Can/SliceRing").object();
    build::collider(ring, "Ring", {-170, 14}, {120, 100}, "CanRing");
    ring.setActive(false);
    sl.ring = ring.ref();
    auto& sliceMarks = art.createChild("SliceMarks");
    sl.marks = sliceMarks.ref();
    sl.startMark =
        build::sprite(sliceMarks, "StartMark", {-150, 14}, {120, 120}, "Images/Can/SliceStartMark").object().ref();
    sl.cut = build::sprite(sliceMarks, "Cut", {0.f, 0.f}, {480, 500}, "Images/Can/SliceCut").object().ref();
    sl.endMark = build::sprite(sliceMarks, "EndMark", {150, 14}, {150, 150}, "Images/Can/SliceEndMark").object().ref();
    for (const plat::ObjectRef& mark : {sl.startMark, sl.cut, sl.endMark}) mark->setActive(false);

    // Drag: a curve of ten points around the lid. The lid itself also answers the pointer, so the
    // drag sound runs while the finger travels between points.
    auto& drag = canDisplay(art, "DragCan", "DragCan", 480, 500, c.opened[2]);
    build::sprite(drag, "Path", {0.f, 0.f}, {480, 500}, "Images/Can/DragPath");
    build::collider(drag, "Lid", {0, 20}, {440, 300}, "DragCanLid");
    for (int k = 0; k < 10; ++k)
        build::collider(drag, "DragPoint" + std::to_string(k + 1), {kDragPoints[k].x, kDragPoints[k].y}, {76, 76},
                        "DragPoint" + std::to_string(k + 1))
            .object();
    c.guides[2] = addGuide(drag, "DragGuide", 480, 500);
    c.drag = drag.ref();
    auto& dragMarks = art.createChild("DragMarks");
    control.dragParts.marksHolder = dragMarks.ref();
    for (int k = 0; k < 10; ++k) {
        auto& mark = build::sprite(dragMarks, "Mark" + std::to_string(k + 1), {kDragPoints[k].x, kDragPoints[k].y},
                                   {80, 80}, "Images/Can/DragMark")
                         .object();
        mark.setActive(false);
        control.dragParts.marks[static_cast<size_t>(k)] = mark.ref();
    }

    // Gauge: tap the body ten times; one crack piece shows per tap.
    auto& gauge = canDisplay(art, "GaugeCan", "GaugeCan", 480, 500, c.opened[3]);
    build::collider(gauge, "Body", {0, 0}, {400, 330}, "CanBody");
    c.guides[3] = addGuide(gauge, "GaugeGuide", 480, 500);
    c.gauge = gauge.ref();
    auto& cracks = art.createChild("GaugeCracks");
    control.gaugeParts.cracksHolder = cracks.ref();
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "GaugeCrack%02d", i);
        auto& piece = build::sprite(cracks, name, {0.f, 0.f}, {480, 500}, std::string("Images/Can/") + name).object();
        piece.setActive(false);
        control.gaugeParts.cracks.push_back(piece.ref());
    }

    // Pinata: big, so fast taps land on it easily, and a little higher than the cans, its top
    // still under the front cat's chin.
    auto& pinata = canDisplay(art, "PinataCan", "PinataCan", 560, 620, c.opened[4], 20);
    build::collider(pinata, "Bound", {0, 0}, {440, 500}, "PinataBound");
    c.guides[4] = addGuide(pinata, "PinataGuide", 560, 620);
    c.pinata = pinata.ref();
}

void buildCounter(GameSceneContext& ctx) {
    // Its continuation past the reference screen's sides and below its bottom (the floor in
    // front of the counter), drawn first at the counter's order: 3480 x 1080 px from the
    // counter's top edge down.
    auto& wide = ctx.world.createObject("CounterWide");
    wide.setLocalPosition({0.f, (-240.f - 540.f) / plat::kPixelsPerUnit});
    wide.setDrawingOrder(kCounterOrder);
    wide.addComponent<plat::Sprite>().size = {(plat::kReferenceWidth + 2 * plat::kMaxExtendX) / plat::kPixelsPerUnit,
                                              1080.f / plat::kPixelsPerUnit};
    // 1080 x 720 px standing on the bottom edge, its top 1200 px from the top of the screen.
    auto& counter = ctx.world.createObject("Counter");
    counter.setLocalPosition({0.f, -600.f / plat::kPixelsPerUnit});
    counter.setDrawingOrder(kCounterOrder);
    auto& s = counter.addComponent<plat::Sprite>();
    s.setPicture("Images/Table/Counter");
    s.size = {1080.f / plat::kPixelsPerUnit, 720.f / plat::kPixelsPerUnit};
    counter.addComponent<plat::ScreenExtension>().extension = wide.ref();
    ctx.counter = counter.ref();
}

plat::Text& hudPill(plat::SceneObject& hud, const std::string& name, const std::string& icon, float x,
                    const std::string& textName) {
    auto& pill = build::image(hud, name, {x, 870}, {260, 110}, "Images/UI/HudPill").object();
    // The top bar sits on the top edge of the safe area, however tall the screen.
    pill.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Top;
    // The hearts text carries its own heart, so that pill has no icon.
    if (!icon.empty()) build::image(pill, "Icon", {-88, 0}, {70, 70}, icon).object();
    auto& t = build::text(pill, textName, {icon.empty() ? 0.f : 40.f, 0}, {icon.empty() ? 230.f : 164.f, 90}, "",
                          {.size = palette::text::kHud});
    t.bold = true;
    t.fit = true;   // gold and diamonds run up to ten digits
    return t;
}

void buildTopBar(plat::SceneObject& play, MainGameControl& control) {
    // Hearts, gold and diamonds along the top; the right corner is left for the options button.
    control.topBar.lifeText = &hudPill(play, "LifePill", "", -390, "LifeText");
    control.topBar.goldText = &hudPill(play, "GoldPill", "Images/Item/Gold", -115, "GoldText");
    control.topBar.diamondText = &hudPill(play, "DiaPill", "Images/Item/Diamond", 160, "DiaText");
}

void buildStageBanner(plat::SceneObject& play, MainGameManager& manager) {
    // The stage banner and the progress within the stage.
    auto& ribbon = build::image(play, "StageRibbon", {0, 720}, {560, 162}, "Images/UI/StageRibbon").object();
    auto& stageText = build::text(ribbon, "stageText", {0, 10}, {520, 90}, "",
                                  {.size = palette::text::kStage, .color = palette::kWhite});
    stageText.bold = true;
    stageText.fit = true;
    manager.stageText = &stageText;
    // The count of cats served sits on a pill of its own so it reads over any map.
    build::image(play, "catNumPill", {0, 612}, {210, 76}, "Images/UI/HudPill");
    auto& catNum = build::text(play, "catNumText", {0, 612}, {200, 70}, "", {.size = palette::text::kMedium});
    catNum.bold = true;
    catNum.fit = true;
    manager.catNumText = &catNum;
}

void buildProgressBarAndCountdown(plat::SceneObject& play, MainGameControl& control) {
    // The shared progress bar and the pinata countdown, by the can and clear of the cats' faces
    // above it: the bar across the can's front near its foot, the countdown on a pill at the
    // pinata's upper right, between it and the treat buttons. The bar is the inner track of the
    // progress picture, which lies behind it as a child drawn first, so the two show and hide
    // together.
    auto& slider = play.createChild("Slider");
    slider.setLocalPosition({0, -662});
    slider.setSize(400, 26);
    auto& bar = slider.addComponent<plat::Bar>();
    bar.setMaxValue(10.f);
    bar.backColor = palette::kGaugeBack;
    bar.fillColor = palette::kGaugeFill;
    bar.easeSeconds = 0.15f;   // the fill is seen to rise with each hit
    build::image(slider, "Back", {0, 0}, {440, 50}, "Images/UI/ProgressBack").object().setDrawingOrder(-1);
    slider.setActive(false);
    control.progressBar = slider.ref();
    auto& countdown = build::text(play, "timeText", {228, -262}, {140, 124}, "",
                                  {.size = palette::text::kCountdown, .color = palette::kAlarm});
    countdown.bold = true;
    countdown.fit = true;
    build::image(countdown.object(), "Back", {0, 0}, {150, 130}, "Images/UI/HudPill").object().setDrawingOrder(-1);
    countdown.object().setActive(false);
    control.pinataTimeText = &countdown;
}

void buildOutcomePictures(plat::SceneObject& play, MainGameControl& control) {
    // Outcome stamps over the can, and the flash on the can's lid, where the paw is hit.
    MainGameControl::OutcomePictures& o = control.outcomePictures;
    o.success = build::image(play, "succImg", {0, -490}, {420, 420}, "Images/UI/Success").object().ref();
    o.failure = build::image(play, "failImg", {0, -490}, {420, 420}, "Images/UI/Failure").object().ref();
    o.pawHit = build::image(play, "attack", {0, -413}, {400, 400}, "Images/Effect/Attack").object().ref();
    for (const plat::ObjectRef& picture : {o.success, o.failure, o.pawHit}) picture->setActive(false);
}

void buildPausePopup(GameSceneContext& ctx, plat::SceneObject& play, MainGameManager& manager) {
    plat::SceneObject& canvas = *ctx.mainCanvas;
    // A pause button: the pop-up holds play while it shows; its close button resumes.
    auto& rePopup = canvas.createChild("rePopup");
    rePopup.setDrawingOrder(kPausePopupOrder);
    build::dim(rePopup, "Dim", palette::kDim);
    // The resume button sits inside the box, under its two lines.
    auto& box = build::image(rePopup, "Box", {0, 60}, {820, 500}, "Images/UI/Popup").object();
    build::text(box, "Text", {0, 75}, {760, 220}, "잠깐 쉬어 갈까요?\n고양이들이 기다리고 있어요",
                {.size = palette::text::kStory});
    auto& close = build::button(rePopup, "CloseButton", {0, -75}, {440, 140}, "Images/UI/ButtonLong", "계속하기",
                                {.size = palette::text::kSubtitle, .color = palette::kWhite}, kLabelInset)
                      .object();
    rePopup.setActive(false);
    manager.rePopup = rePopup.ref();
    manager.rePopupClose = close.getComponent<plat::Button>();
    close.getComponent<plat::Button>()->addSceneHandler([popup = rePopup.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(false);
    });
    holdPlayWhileShown(ctx, rePopup, {close.getComponent<plat::Button>()});
    auto& pause = build::button(play, "PauseButton", {-470, 740}, {110, 110}, "Images/UI/ButtonRound", "II",
                                {.size = palette::text::kBody, .color = palette::kWhite}, kLabelInset)
                      .object();
    pause.getComponent<plat::Button>()->addSceneHandler([popup = rePopup.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(true);
    });
}

void buildGameOverDialog(GameSceneContext& ctx, MainGameManager& manager, MainGameControl& control) {
    plat::SceneObject& canvas = *ctx.mainCanvas;
    // The game-over dialog.
    auto& over = canvas.createChild("GameOverPopup");
    over.setDrawingOrder(kGameOverOrder);
    build::dim(over, "Dim", palette::kDimDeep);
    auto& back = build::image(over, "Back", {0, 40}, {900, 1150}, "Images/UI/GameOverFrame").object();
    auto& title = build::text(back, "Title", {0, 480}, {800, 110}, "GAME OVER",
                              {.size = palette::text::kBanner, .color = palette::kWhite});
    title.bold = true;
    build::text(back, "StageLabel", {0, 330}, {400, 70}, "STAGE", {.size = palette::text::kButton});
    auto& stageNum = build::text(back, "StageNumText", {0, 230}, {400, 130}, "", {.size = palette::text::kCountdown});
    stageNum.bold = true;
    stageNum.fit = true;
    manager.gameOverDialog.stageText = &stageNum;
    control.gameOverDialog.stageText = &stageNum;
    // The word goes on the seal's band, below its star: in the 240 px picture the band is
    // 140 x 40, its centre 60 px below the middle, turned 14 degrees with the seal (the word's
    // box a little taller than the band: a line's height is more than its capitals').
    constexpr float kStampSize = 220.f, kStampScale = kStampSize / 240.f;
    auto& record = build::image(back, "New", {300, 250}, {kStampSize, kStampSize}, "Images/UI/ClearStamp").object();
    control.gameOverDialog.newRecord = record.ref();
    build::text(record, "Text", {14.5f * kStampScale, -58.2f * kStampScale}, {120.f * kStampScale, 44.f * kStampScale},
                "NEW", {.size = palette::text::kStamp, .color = palette::kWhite, .fit = true})
        .bold = true;
    control.gameOverDialog.totals =
        &build::text(back, "totalText", {0, 60}, {780, 160}, "", {.size = palette::text::kLead, .fit = true});
    const build::LabelledButton cont =
        build::button(back, "AdButton", {0, -150}, {460, 170}, "Images/UI/ButtonLongOrange", "이어서하기\n500냥",
                      {.size = palette::text::kLabel, .color = palette::kWhite}, kLabelInset);
    control.gameOverDialog.continueButton = cont.object().ref();
    control.gameOverDialog.continueLabel = &cont.label;
    const plat::ComponentRef<MainGameManager> managerRef(&manager);
    const plat::ComponentRef<MainGameControl> controlRef(&control);
    cont.button.addSceneHandler([managerRef] {
        if (MainGameManager* m = managerRef.get()) m->restartGame();
    });
    auto& restart = build::button(back, "RestartButton", {0, -340}, {460, 140}, "Images/UI/ButtonLongBlue", "처음부터",
                                  {.size = palette::text::kSubtitle, .color = palette::kWhite}, kLabelInset)
                        .object();

    // Restarting from scratch resets the can levels and the gold, so it asks first.
    auto& confirm = build::image(back, "Dialog", {0, -40}, {820, 600}, "Images/UI/Dialog").object();
    build::text(confirm, "Text", {0, 90}, {720, 260},
                "처음부터 다시 시작할까요?\n캔 강화 레벨과 골드가 처음으로 돌아가요", {.size = palette::text::kHud});
    auto& yes = build::button(confirm, "Yes", {-180, -170}, {330, 130}, "Images/UI/ButtonLongOrange", "다시 시작",
                              {.size = palette::text::kSubtitle, .color = palette::kWhite}, kLabelInset)
                    .object();
    auto& no = build::button(confirm, "No", {180, -170}, {330, 130}, "Images/UI/ButtonLongGrey", "취소",
                             {.size = palette::text::kSubtitle, .color = palette::kWhite}, kLabelInset)
                   .object();
    confirm.setActive(false);
    control.gameOverDialog.confirm = confirm.ref();
    restart.getComponent<plat::Button>()->addSceneHandler([d = confirm.ref()] {
        if (plat::SceneObject* o = d.get()) o->setActive(true);
    });
    no.getComponent<plat::Button>()->addSceneHandler([d = confirm.ref()] {
        if (plat::SceneObject* o = d.get()) o->setActive(false);
    });
    // The two resetGame operations neither hide the dialog nor empty the queue; the control does
    // both, so the new run starts with an empty line.
    yes.getComponent<plat::Button>()->addSceneHandler([managerRef, controlRef, popup = over.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(false);
        MainGameControl* c = controlRef.get();
        if (!c) return;
        if (GuestCatControl* guests = c->guestControl.get()) guests->resetGame();
        c->resetGame();
        if (MainGameManager* m = managerRef.get()) m->resetGame();
    });
    // The back key over the dialog cancels the confirmation; over the dialog itself it asks
    // whether to quit.
    holdPlayWhileShown(ctx, over, {no.getComponent<plat::Button>()});
    over.setActive(false);
    manager.gameOverDialog.popup = over.ref();
    control.gameOverDialog.popup = over.ref();
    ctx.gameOverPopup = over.ref();
    ctx.gameOverContinue = &cont.button;
    ctx.gameOverRestart = yes.getComponent<plat::Button>();
}

void buildTutorial(GameSceneContext& ctx, MainGameManager& manager) {
    plat::SceneObject& canvas = *ctx.mainCanvas;
    // The tutorial overlay: children 0-18 are the pages (filled by the menus builder), then the
    // question whether to skip it.
    auto& tutorial = canvas.createChild("Tutorial");
    tutorial.setDrawingOrder(kTutorialOrder);
    tutorial.setSize(plat::kReferenceWidth, plat::kReferenceHeight);
    tutorial.addComponent<plat::Image>().color = palette::kDimTutorial;
    tutorial.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Fill;
    for (int i = 0; i < MainGameManager::kTutorialPages; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Page%02d", i);
        auto& page = tutorial.createChild(name);
        page.setSize(1000, 1300);
        page.setActive(false);
        manager.tutorialPages[static_cast<size_t>(i)] = page.ref();
    }
    auto& skip = build::image(tutorial, "SkipPopup", {0, 0}, {820, 600}, "Images/UI/Dialog").object();
    build::text(skip, "Text", {0, 90}, {760, 240}, "처음 오셨네요!\n가게 일을 배워 볼까요?",
                {.size = palette::text::kStory});
    skip.setActive(false);
    manager.skipPopup = skip.ref();
    tutorial.setActive(false);
    manager.tutorial = tutorial.ref();
    ctx.tutorial = tutorial.ref();
}

}  // namespace

void buildPlayArea(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    registerPlayDumpSections();

    plat::SceneObject& gm = *ctx.gameManager;
    auto& manager = gm.addComponent<MainGameManager>();
    auto& control = gm.addComponent<MainGameControl>();
    auto& shake = ctx.mainCamera->addComponent<CameraShake>();
    shake.MainCanvas = ctx.mainCanvas;
    control.cameraShake = &shake;
    control.mainCamera = ctx.mainCamera->getComponentRef<plat::Camera>();
    control.gameManager = &manager;
    manager.gameControl = &control;

    buildCounter(ctx);
    buildCans(world, control);
    manager.canHolder = control.cans.holder;
    control.pinataSeconds = 7.f;

    plat::SceneObject& play = ctx.mainCanvas->createChild("PlayHud");
    buildTopBar(play, control);
    buildStageBanner(play, manager);
    buildProgressBarAndCountdown(play, control);
    buildOutcomePictures(play, control);
    buildPausePopup(ctx, play, manager);
    buildGameOverDialog(ctx, manager, control);
    buildTutorial(ctx, manager);
}
