// The play area of "GameScene": the counter, the can holder with the five cans and every gesture
// collider and mark, the heads-up texts, the stage banner, the outcome pictures, the pause pop-up,
// the game-over dialog and the tutorial overlay; and the play components on "GameManager".
//
// World objects (counter, cans) are drawn behind the canvas. The cans sit in a container scaled
// 1/96, so their pictures, colliders and marks are placed in reference pixels (y up) around the
// can's centre; the numbers follow the can art (assets/ART.md).
#include "GameSceneContext.h"
#include "PlayDump.h"

#include "guests/GuestCatControl.h"
#include "play/CameraShake.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/Animator.h"
#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Squash.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <cstdio>
#include <string>

namespace {

// Drawing orders of the world objects. The guest cats are drawn at 3 and 4 (their overlay);
// the counter stands in front of them and the can on the counter.
constexpr int kCounterOrder = 5;
constexpr int kCanOrder = 7;
// Canvas layers that must cover the menu bar and the treat buttons.
constexpr int kPausePopupOrder = 150;
constexpr int kGameOverOrder = 160;
constexpr int kTutorialOrder = 200;

constexpr float kCanWorldY = -490.f / plat::kPixelsPerUnit;   // the can's centre on the counter

const plat::Color kInk{0.27f, 0.16f, 0.09f, 1.f};
const plat::Color kWhite{1.f, 1.f, 1.f, 1.f};

plat::SceneObject& worldPicture(plat::SceneObject& parent, const std::string& name, const std::string& path,
                                float w, float h, float x = 0.f, float y = 0.f) {
    auto& o = parent.createChild(name);
    o.setLocalPosition({x, y});
    auto& s = o.addComponent<plat::Sprite>();
    s.setPicture(path);
    s.size = {w, h};
    return o;
}

plat::SceneObject& boxCollider(plat::SceneObject& parent, const std::string& name, const std::string& tag,
                               float w, float h, float x, float y) {
    auto& o = parent.createChild(name);
    o.setTag(tag);
    o.setLocalPosition({x, y});
    o.addComponent<plat::BoxCollider>(plat::Vec2{w, h});
    return o;
}

plat::SceneObject& uiImage(plat::SceneObject& parent, const std::string& name, const std::string& path,
                           float w, float h, float x = 0.f, float y = 0.f) {
    auto& o = parent.createChild(name);
    o.setLocalPosition({x, y});
    o.setSize(w, h);
    auto& img = o.addComponent<plat::Image>();
    if (!path.empty()) img.setPicture(path);
    return o;
}

// A full-screen dim layer that also keeps presses from reaching what lies beneath.
plat::SceneObject& dimLayer(plat::SceneObject& parent, const std::string& name, float alpha) {
    auto& o = uiImage(parent, name, "", plat::kReferenceWidth, plat::kReferenceHeight);
    o.getComponent<plat::Image>()->color = {0.f, 0.f, 0.f, alpha};
    return o;
}

plat::Text& uiText(plat::SceneObject& parent, const std::string& name, const std::string& text, float size,
                   float x, float y, float w, float h, plat::Color color = kInk) {
    auto& o = parent.createChild(name);
    o.setLocalPosition({x, y});
    o.setSize(w, h);
    auto& t = o.addComponent<plat::Text>(text, size);
    t.color = color;
    return t;
}

plat::SceneObject& uiButton(plat::SceneObject& parent, const std::string& name, const std::string& face,
                            float w, float h, float x, float y, const std::string& label, float labelSize = 46.f) {
    auto& o = uiImage(parent, name, face, w, h, x, y);
    o.addComponent<plat::Button>();
    if (!label.empty()) {
        auto& t = uiText(o, "Text", label, labelSize, 0.f, 0.f, w - 20.f, h - 10.f, kWhite);
        t.bold = true;
        t.fit = true;
    }
    return o;
}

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
                              float w, float h, float y = 0.f) {
    auto& can = worldPicture(parent, name, "Images/Can/" + art, w, h, 0.f, y);
    // The opened can covers what the gesture left on the lid (path, marks, the ring).
    auto& open = worldPicture(can, "OpenCan", "Images/Can/" + art + "Open", w, h);
    open.setDrawingOrder(kCanOrder + 1);
    open.setActive(false);
    can.setActive(false);
    return can;
}

void addGuide(plat::SceneObject& can, const std::string& art, float w, float h) {
    worldPicture(can, "TouchUI", "Images/Can/" + art, w, h).setActive(false);
}

// The ten drag points, clockwise from the left of the lid (reference px, y up, from the can's centre).
constexpr plat::Vec2 kDragPoints[10] = {{-172, 20}, {-144, 77}, {-68, 115}, {30, 122},  {118, 96},
                                        {167, 44},  {162, -16}, {103, -63}, {10, -84}, {-86, -70}};

struct Cans {
    plat::SceneObject* holder;
    plat::Squash* squash;
    plat::SceneObject* touch;
    plat::SceneObject* slice;
    plat::SceneObject* sliceRing;
    plat::SceneObject* sliceMarks;
    plat::SceneObject* drag;
    plat::SceneObject* dragMarks;
    plat::SceneObject* gauge;
    plat::SceneObject* gaugeCracks;
    plat::SceneObject* pinata;
};

Cans buildCans(plat::World& world) {
    Cans c{};
    auto& holder = world.createObject("CanHolder");
    holder.setLocalPosition({0.f, kCanWorldY});
    holder.setDrawingOrder(kCanOrder);
    // The can fades as one picture: its closed lid must not show through the opened can.
    holder.setAlphaGroup(true);
    addCanStates(holder.addComponent<plat::Animator>());
    c.holder = &holder;

    auto& art = holder.createChild("CanArt");
    art.setLocalScale(1.f / plat::kPixelsPerUnit);
    c.squash = &art.addComponent<plat::Squash>();   // each gauge and pinata hit squashes the whole can

    // Touch: tap the ring at the front of the lid.
    c.touch = &canDisplay(art, "TouchCan", "TouchCan", 480, 500);
    boxCollider(*c.touch, "Ring", "CanRing", 110, 120, 0, -64);
    addGuide(*c.touch, "TouchGuide", 480, 500);

    // Slice: from the ring on the left of the lid to the star on the right.
    c.slice = &canDisplay(art, "SliceCan", "SliceCan", 480, 500);
    boxCollider(*c.slice, "SliceEndPoint", "SliceEndPoint", 110, 110, 150, 14);
    addGuide(*c.slice, "SliceGuide", 480, 500);
    c.sliceRing = &worldPicture(art, "SliceCanRing", "Images/Can/SliceRing", 480, 500);
    boxCollider(*c.sliceRing, "Ring", "CanRing", 120, 100, -170, 14);
    c.sliceRing->setActive(false);
    c.sliceMarks = &art.createChild("SliceMarks");
    worldPicture(*c.sliceMarks, "StartMark", "Images/Can/SliceStartMark", 120, 120, -150, 14).setActive(false);
    worldPicture(*c.sliceMarks, "Cut", "Images/Can/SliceCut", 480, 500).setActive(false);
    worldPicture(*c.sliceMarks, "EndMark", "Images/Can/SliceEndMark", 150, 150, 150, 14).setActive(false);

    // Drag: a curve of ten points around the lid. The lid itself also answers the pointer, so the
    // drag sound runs while the finger travels between points.
    c.drag = &canDisplay(art, "DragCan", "DragCan", 480, 500);
    worldPicture(*c.drag, "Path", "Images/Can/DragPath", 480, 500);
    boxCollider(*c.drag, "Lid", "DragCanLid", 440, 300, 0, 20);
    for (int k = 0; k < 10; ++k)
        boxCollider(*c.drag, "DragPoint" + std::to_string(k + 1), "DragPoint" + std::to_string(k + 1), 76, 76,
                    kDragPoints[k].x, kDragPoints[k].y);
    addGuide(*c.drag, "DragGuide", 480, 500);
    c.dragMarks = &art.createChild("DragMarks");
    for (int k = 0; k < 10; ++k)
        worldPicture(*c.dragMarks, "Mark" + std::to_string(k + 1), "Images/Can/DragMark", 80, 80, kDragPoints[k].x,
                     kDragPoints[k].y)
            .setActive(false);

    // Gauge: tap the body ten times; one crack piece shows per tap.
    c.gauge = &canDisplay(art, "GaugeCan", "GaugeCan", 480, 500);
    boxCollider(*c.gauge, "Body", "CanBody", 400, 330, 0, 0);
    addGuide(*c.gauge, "GaugeGuide", 480, 500);
    c.gaugeCracks = &art.createChild("GaugeCracks");
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "GaugeCrack%02d", i);
        worldPicture(*c.gaugeCracks, name, std::string("Images/Can/") + name, 480, 500).setActive(false);
    }

    // Pinata: big, a little higher than the cans, so fast taps land on it easily.
    c.pinata = &canDisplay(art, "PinataCan", "PinataCan", 560, 620, 60);
    boxCollider(*c.pinata, "Bound", "PinataBound", 440, 500, 0, 0);
    addGuide(*c.pinata, "PinataGuide", 560, 620);
    return c;
}

void buildCounter(GameSceneContext& ctx) {
    // 1080 x 720 px standing on the bottom edge, its top 1200 px from the top of the screen.
    auto& counter = ctx.world.createObject("Counter");
    counter.setLocalPosition({0.f, -600.f / plat::kPixelsPerUnit});
    counter.setDrawingOrder(kCounterOrder);
    auto& s = counter.addComponent<plat::Sprite>();
    s.setPicture("Images/Table/Counter");
    s.size = {1080.f / plat::kPixelsPerUnit, 720.f / plat::kPixelsPerUnit};
    ctx.counter = counter.ref();
}

plat::Text& hudPill(plat::SceneObject& hud, const std::string& name, const std::string& icon, float x,
                    const std::string& textName) {
    auto& pill = uiImage(hud, name, "Images/UI/HudPill", 260, 110, x, 870);
    // The hearts text carries its own heart, so that pill has no icon.
    if (!icon.empty()) uiImage(pill, "Icon", icon, 70, 70, -88, 0);
    auto& t = uiText(pill, textName, "", 40, icon.empty() ? 0.f : 40.f, 0, icon.empty() ? 230.f : 164.f, 90);
    t.bold = true;
    t.fit = true;   // gold and diamonds run up to ten digits
    return t;
}

GuestCatControl* guestsOf(plat::World& w) {
    plat::SceneObject* gm = w.find("GameManager");
    return gm ? gm->getComponent<GuestCatControl>() : nullptr;
}

}  // namespace

void buildPlayArea(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    registerPlayDumpSections();

    plat::SceneObject& gm = *ctx.gameManager;
    auto& manager = gm.addComponent<MainGameManager>();
    auto& control = gm.addComponent<MainGameControl>();
    ctx.mainCamera->addComponent<CameraShake>().MainCanvas = ctx.mainCanvas;
    control.mainCamera = ctx.mainCamera->getComponentRef<plat::Camera>();

    buildCounter(ctx);
    const Cans cans = buildCans(world);
    manager.canObj = cans.holder->ref();
    control.canObject = cans.holder->ref();
    control.canSquash = plat::ComponentRef<plat::Squash>(cans.squash);
    control.can1 = cans.touch->ref();
    control.sliceImg = cans.slice->ref();
    control.SliceCanRing = cans.sliceRing->ref();
    control.sliceCanOpenImg = cans.sliceMarks->ref();
    control.dragImg = cans.drag->ref();
    control.dragCanOpenImg = cans.dragMarks->ref();
    control.canGauge = cans.gauge->ref();
    control.gaugeCanOpenImg = cans.gaugeCracks->ref();
    control.CanPinata = cans.pinata->ref();
    control.pinataTime = 7.f;

    plat::SceneObject& canvas = *ctx.mainCanvas;
    auto& play = canvas.createChild("PlayHud");

    // Hearts, gold and diamonds along the top; the right corner is left for the options button.
    control.LifeText = &hudPill(play, "LifePill", "", -390, "LifeText");
    control.GoldText = &hudPill(play, "GoldPill", "Images/Item/Gold", -115, "GoldText");
    control.DiaText = &hudPill(play, "DiaPill", "Images/Item/Diamond", 160, "DiaText");

    // The stage banner and the progress within the stage.
    auto& ribbon = uiImage(play, "StageRibbon", "Images/UI/StageRibbon", 560, 162, 0, 720);
    auto& stageText = uiText(ribbon, "stageText", "", 60, 0, 10, 520, 90, kWhite);
    stageText.bold = true;
    stageText.fit = true;
    manager.stageText = &stageText;
    // The count of cats served sits on a pill of its own so it reads over any map.
    uiImage(play, "catNumPill", "Images/UI/HudPill", 210, 76, 0, 612);
    auto& catNum = uiText(play, "catNumText", "", 42, 0, 612, 200, 70);
    catNum.bold = true;
    catNum.fit = true;
    manager.catNumText = &catNum;

    // The shared progress bar and the pinata countdown, just above the can (and the pinata's
    // top). The bar is the inner track of the progress picture, which lies behind it as a child
    // drawn first, so the two show and hide together.
    auto& slider = play.createChild("Slider");
    slider.setLocalPosition({0, -160});
    slider.setSize(560, 34);
    auto& bar = slider.addComponent<plat::Bar>();
    bar.setMaxValue(10.f);
    bar.backColor = {0.36f, 0.23f, 0.18f, 1.f};
    bar.fillColor = {1.f, 0.79f, 0.24f, 1.f};
    bar.easeSeconds = 0.15f;   // the fill is seen to rise with each hit
    uiImage(slider, "Back", "Images/UI/ProgressBack", 600, 64).setDrawingOrder(-1);
    slider.setActive(false);
    control.slider = slider.ref();
    auto& timeText = uiText(play, "timeText", "", 110, 0, -60, 300, 130, {0.85f, 0.2f, 0.15f, 1.f});
    timeText.bold = true;
    timeText.fit = true;
    timeText.object().setActive(false);
    control.timeText = &timeText;

    // Outcome stamps over the can, and the flash where the paw is hit.
    control.succImg = uiImage(play, "succImg", "Images/UI/Success", 420, 420, 0, -490).ref();
    control.succImg->setActive(false);
    control.failImg = uiImage(play, "failImg", "Images/UI/Failure", 420, 420, 0, -490).ref();
    control.failImg->setActive(false);
    control.attack = uiImage(play, "attack", "Images/Effect/Attack", 400, 400, 50, 100).ref();
    control.attack->setActive(false);

    // A pause button: the pop-up holds play while it shows; its close button resumes.
    auto& rePopup = canvas.createChild("rePopup");
    rePopup.setDrawingOrder(kPausePopupOrder);
    dimLayer(rePopup, "Dim", 0.55f);
    // The resume button sits inside the box, under its two lines.
    auto& box = uiImage(rePopup, "Box", "Images/UI/Popup", 820, 500, 0, 60);
    uiText(box, "Text", "잠깐 쉬어 갈까요?\n고양이들이 기다리고 있어요", 50, 0, 75, 760, 220);
    auto& close = uiButton(rePopup, "CloseButton", "Images/UI/ButtonLong", 440, 140, 0, -75, "계속하기");
    rePopup.setActive(false);
    manager.rePopup = rePopup.ref();
    close.getComponent<plat::Button>()->addSceneHandler([popup = rePopup.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(false);
    });
    holdPlayWhileShown(ctx, rePopup, {close.getComponent<plat::Button>()});
    auto& pause = uiButton(play, "PauseButton", "Images/UI/ButtonRound", 110, 110, -470, 740, "II", 44);
    pause.getComponent<plat::Button>()->addSceneHandler([popup = rePopup.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(true);
    });

    // The game-over dialog.
    auto& over = canvas.createChild("GameOverPopup");
    over.setDrawingOrder(kGameOverOrder);
    dimLayer(over, "Dim", 0.6f);
    auto& back = uiImage(over, "Back", "Images/UI/GameOverFrame", 900, 1150, 0, 40);
    auto& title = uiText(back, "Title", "GAME OVER", 80, 0, 480, 800, 110, kWhite);
    title.bold = true;
    uiText(back, "StageLabel", "STAGE", 48, 0, 330, 400, 70);
    auto& stageNum = uiText(back, "StageNumText", "", 110, 0, 230, 400, 130);
    stageNum.bold = true;
    stageNum.fit = true;
    manager.StageNumText = &stageNum;
    auto& record = uiImage(back, "New", "Images/UI/ClearStamp", 190, 190, 300, 260);
    uiText(record, "Text", "NEW", 46, 0, -5, 160, 70, {0.8f, 0.1f, 0.1f, 1.f}).bold = true;
    control.totalText = &uiText(back, "totalText", "", 52, 0, 60, 780, 160);
    control.totalText->fit = true;
    auto& cont = uiButton(back, "AdButton", "Images/UI/ButtonLongOrange", 460, 170, 0, -150, "이어서하기\n500냥", 38);
    control.AdButton = cont.ref();
    cont.getComponent<plat::Button>()->addSceneHandler([&world] {
        plat::SceneObject* g = world.find("GameManager");
        if (auto* m = g ? g->getComponent<MainGameManager>() : nullptr) m->restartGame();
    });
    auto& restart = uiButton(back, "RestartButton", "Images/UI/ButtonLongBlue", 460, 140, 0, -340, "처음부터", 46);

    // Restarting from scratch resets the can levels and the gold, so it asks first.
    auto& confirm = uiImage(back, "Dialog", "Images/UI/Dialog", 820, 600, 0, -40);
    uiText(confirm, "Text", "처음부터 다시 시작할까요?\n캔 강화 레벨과 골드가 처음으로 돌아가요", 40, 0, 90, 720, 260);
    auto& yes = uiButton(confirm, "Yes", "Images/UI/ButtonLongOrange", 330, 130, -180, -170, "다시 시작");
    auto& no = uiButton(confirm, "No", "Images/UI/ButtonLongGrey", 330, 130, 180, -170, "취소");
    confirm.setActive(false);
    restart.getComponent<plat::Button>()->addSceneHandler([d = confirm.ref()] {
        if (plat::SceneObject* o = d.get()) o->setActive(true);
    });
    no.getComponent<plat::Button>()->addSceneHandler([d = confirm.ref()] {
        if (plat::SceneObject* o = d.get()) o->setActive(false);
    });
    // The two resetGame operations neither hide the dialog nor empty the queue; the control does
    // both, so the new run starts with an empty line.
    yes.getComponent<plat::Button>()->addSceneHandler([&world, popup = over.ref()] {
        if (plat::SceneObject* p = popup.get()) p->setActive(false);
        plat::SceneObject* g = world.find("GameManager");
        if (!g) return;
        if (GuestCatControl* guests = guestsOf(world)) guests->resetGame();
        if (auto* c = g->getComponent<MainGameControl>()) c->resetGame();
        if (auto* m = g->getComponent<MainGameManager>()) m->resetGame();
    });
    // The back key over the dialog cancels the confirmation; over the dialog itself it asks
    // whether to quit.
    holdPlayWhileShown(ctx, over, {no.getComponent<plat::Button>()});
    over.setActive(false);
    manager.GameOverPopup = over.ref();
    control.GameOverPopup = over.ref();
    ctx.gameOverPopup = over.ref();

    // The tutorial overlay: children 0-18 are the pages (filled by the menus builder), then the
    // question whether to skip it.
    auto& tutorial = canvas.createChild("Tutorial");
    tutorial.setDrawingOrder(kTutorialOrder);
    tutorial.setSize(plat::kReferenceWidth, plat::kReferenceHeight);
    tutorial.addComponent<plat::Image>().color = {0.f, 0.f, 0.f, 0.75f};
    for (int i = 0; i < MainGameManager::kTutorialPages; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Page%02d", i);
        auto& page = tutorial.createChild(name);
        page.setSize(1000, 1300);
        page.setActive(false);
    }
    auto& skip = uiImage(tutorial, "SkipPopup", "Images/UI/Dialog", 820, 600, 0, 0);
    uiText(skip, "Text", "처음 오셨네요!\n가게 일을 배워 볼까요?", 50, 0, 90, 760, 240);
    skip.setActive(false);
    tutorial.setActive(false);
    manager.tutorial = tutorial.ref();
    ctx.tutorial = tutorial.ref();
}
