#include "play/MainGameControl.h"

#include "guests/GuestCatControl.h"
#include "play/CameraShake.h"
#include "play/CanMechanics.h"
#include "play/MainGameManager.h"
#include "play/PlayFeedback.h"
#include "play/PlayStores.h"
#include "platform/Animator.h"
#include "platform/Bar.h"
#include "platform/Camera.h"
#include "platform/Text.h"
#include "platform/Wiring.h"
#include "platform/World.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"
#include "state/CanData.h"
#include "state/CanTypeData.h"
#include "state/Counter.h"
#include "state/Option.h"
#include "state/Player.h"

#include <algorithm>
#include <string>

namespace {

template <class Refs>
void hideAll(const Refs& refs) {
    for (const plat::ObjectRef& r : refs) plat::setShown(r, false);
}

void playState(const plat::ObjectRef& obj, const char* state) {
    if (plat::SceneObject* o = obj.get())
        if (auto* anim = o->getComponent<plat::Animator>()) anim->play(state);
}

}  // namespace

// --- lookups

std::array<plat::SceneObject*, 5> MainGameControl::canDisplays() const {
    return {can1.get(), sliceImg.get(), dragImg.get(), canGauge.get(), CanPinata.get()};
}

GuestCatControl* MainGameControl::guests() const { return guestControl.get(); }

MainGameManager* MainGameControl::manager() const { return gameManager.get(); }

SoundManager* MainGameControl::sound() { return SoundManager::soundManager.get(); }

plat::Bar* MainGameControl::bar() const {
    plat::SceneObject* s = slider.get();
    return s ? s->getComponent<plat::Bar>() : nullptr;
}

void MainGameControl::remapReferences(const plat::CloneMap& m) {
    m.remap(mainCamera);
    m.remap(cameraShake);
    m.remap(guestControl);
    m.remap(gameManager);
    m.remap(adButtonLabel);
    m.remap(gameOverConfirm);
    m.remap(newRecord);
    m.remap(stageNumText);
    for (auto& r : openCans) m.remap(r);
    for (auto& r : touchGuides) m.remap(r);
    for (auto& r : gaugeCracks) m.remap(r);
    m.remap(sliceStartMark);
    m.remap(sliceCut);
    m.remap(sliceEndMark);
    for (auto& r : dragMarks) m.remap(r);
    m.remap(LifeText);
    m.remap(GoldText);
    m.remap(DiaText);
    m.remap(GameOverPopup);
    m.remap(totalText);
    m.remap(AdButton);
    m.remap(canObject);
    m.remap(can1);
    m.remap(canGauge);
    m.remap(slider);
    m.remap(gaugeCanOpenImg);
    m.remap(sliceImg);
    m.remap(SliceCanRing);
    m.remap(sliceCanOpenImg);
    m.remap(dragImg);
    m.remap(dragCanOpenImg);
    m.remap(CanPinata);
    m.remap(timeText);
    m.remap(succImg);
    m.remap(failImg);
    m.remap(attack);
    holds.remap(m);
    m.remap(feedback);
}

void MainGameControl::listHandles(plat::Wiring& w) const {
    w("mainCamera", mainCamera)("cameraShake", cameraShake)("guestControl", guestControl)("gameManager", gameManager);
    w("LifeText", LifeText)("GoldText", GoldText)("DiaText", DiaText)("totalText", totalText);
    w("GameOverPopup", GameOverPopup)("AdButton", AdButton)("adButtonLabel", adButtonLabel);
    w("gameOverConfirm", gameOverConfirm)("newRecord", newRecord)("stageNumText", stageNumText);
    w("canObject", canObject)("can1", can1)("sliceImg", sliceImg)("dragImg", dragImg)("canGauge", canGauge);
    w("CanPinata", CanPinata)("SliceCanRing", SliceCanRing)("slider", slider)("timeText", timeText);
    for (size_t i = 0; i < openCans.size(); ++i)
        w("openCans[" + std::to_string(i) + "]", openCans[i])("touchGuides[" + std::to_string(i) + "]", touchGuides[i]);
    w("gaugeCanOpenImg", gaugeCanOpenImg)("sliceCanOpenImg", sliceCanOpenImg)("dragCanOpenImg", dragCanOpenImg);
    for (size_t i = 0; i < gaugeCracks.size(); ++i) w("gaugeCracks[" + std::to_string(i) + "]", gaugeCracks[i]);
    w("sliceStartMark", sliceStartMark)("sliceCut", sliceCut)("sliceEndMark", sliceEndMark);
    for (size_t i = 0; i < dragMarks.size(); ++i) w("dragMarks[" + std::to_string(i) + "]", dragMarks[i]);
    w("succImg", succImg)("failImg", failImg)("attack", attack)("feedback", feedback);
}

// --- scene start and every frame

void MainGameControl::start() {
    setLifeText();
    const Player& p = play::player();
    plat::setText(GoldText, std::to_string(p.Gold) + "냥");
    plat::setText(DiaText, std::to_string(p.Dia));
    loopTiming = true;
    if (p.Life <= 0) GameOver();
}

void MainGameControl::update() {
    const Player& p = play::player();
    goldLabel_.show(GoldText, p.Gold);
    diaLabel_.show(DiaText, p.Dia);

    plat::SceneObject* popup = GameOverPopup.get();
    if (popup && popup->activeInHierarchy() && p.Life >= 0) {
        if (MainGameManager* m = manager()) m->stopLoop();
        holdPlay();
    } else if (holds.anyShown()) {
        holdPlay();
    }

    play::saveProfile();
    play::saveItems();
    play::saveQuests();
}

// --- a serving

plat::Sequence MainGameControl::gameSetting(int gameNum) {
    loopTiming = true;
    curGame = gameNum;

    for (plat::SceneObject* d : canDisplays()) plat::setShown(d, false);
    hideAll(openCans);
    plat::setShown(SliceCanRing, false);
    plat::setShown(slider, false);
    if (plat::Text* t = timeText.get()) plat::setShown(&t->object(), false);
    plat::setShown(attack, false);
    plat::setShown(succImg, false);
    plat::setShown(failImg, false);

    stealCanFlag = false;
    chuhrFlag = false;
    successFlag = false;

    hideOverlayChildren();
    playState(canObject, "CanAppear");

    plat::Bar* b = bar();
    switch (gameNum) {
        case touch:
            plat::setShown(can1, true);
            break;
        case slice:
            plat::setShown(SliceCanRing, true);
            plat::setShown(sliceImg, true);
            sliceStartFlag = false;
            sliceEndFlag = false;
            CanMechanics::resetSlide(*this);
            break;
        case drag:
            plat::setShown(dragImg, true);
            dragFlag.fill(false);
            break;
        case gauge:
            plat::setShown(canGauge, true);
            plat::setShown(slider, true);
            if (b) {
                b->setMinValue(0.f);
                b->setMaxValue(static_cast<float>(kGaugeTaps));
                b->setValue(0.f);
            }
            break;
        case pinata:
            plat::setShown(CanPinata, true);
            if (b) {
                b->setMinValue(0.f);
                b->setValue(0.f);
                b->setMaxValue(static_cast<float>(world().random().rangeInclusive(kPinataTaps.least, kPinataTaps.most)));
                b->setValue(0.f);
            }
            pinataDTime = pinataTime;
            plat::setText(timeText, std::to_string(static_cast<int>(pinataTime)));
            pinataTimeFlag = true;
            startSequence(PinataSetting(), "PinataSetting");
            break;
        default:
            break;
    }

    GuestCatControl* g = guests();
    if (loopTiming && g && g->getoutcat) {
        setUIG();
        startLoop();
        catFootFlag = false;
        g->startAppearCatFoot();
    }
    co_return;
}

plat::Sequence MainGameControl::loop() {
    loopTiming = true;
    co_await plat::wait(kLeadInSeconds);
    for (;;) {
        chuhrFlag = true;
        const plat::Input& in = world().input();
        // The can's gestures look for their own targets under whatever lies over them (the
        // paw reaching onto the lid): only the paw check asks what is on top.
        if (in.pointerDown()) {
            const auto target = world().pointQueryTagged(pointerWorld(), CanMechanics::isTarget);
            if (CanMechanics::press(*this, target ? target->tag : std::string{}, pointerWorld())) co_return;
            if (!loopRunning()) co_return;
        }
        if (in.pointerHeld() && !in.pointerUp()) {
            const plat::Vec2 at = pointerWorld();
            const auto hit = world().pointQuery(at);
            pawCheck(hit && hit->tag == "CatFoot", at.y);
            // The paw hit can end the run; nothing more happens in this serving then.
            if (!loopRunning()) co_return;
            const auto target = world().pointQueryTagged(at, CanMechanics::isTarget);
            CanMechanics::hold(*this, hit.has_value(), target ? target->tag : std::string{}, at);
        } else if (in.pointerUp()) {
            if (CanMechanics::release(*this)) co_return;
        }
        co_await plat::nextFrame();
    }
}

plat::Vec2 MainGameControl::pointerWorld() const {
    const plat::Vec2 screen = world().input().pointerPosition();
    if (plat::Camera* cam = mainCamera.get()) return cam->screenToWorld(screen);
    return world().screenToWorld(screen);
}

void MainGameControl::startLoop() {
    // One play loop at a time: a second one would count every press twice.
    stopSequences("loop");
    loopHandle_ = startSequence(loop(), "loop");
    loopTiming = true;
}

void MainGameControl::stopLoop() {
    stopSequences("loop");
    loopTiming = false;
}

plat::Sequence MainGameControl::PinataSetting() {
    co_await plat::wait(kPinataBarDelay);
    if (plat::Text* t = timeText.get()) plat::setShown(&t->object(), true);
    plat::setShown(slider, true);
    for (;;) {
        pinataDTime -= world().time().deltaTime();
        plat::setText(timeText, std::to_string(static_cast<int>(pinataDTime)));
        // While play is held the countdown stands still here.
        co_await plat::until([this] { return pinataTimeFlag; });
        if (pinataDTime <= 1.f) {
            startFailure();
            co_return;
        }
        co_await plat::nextFrame();
    }
}

void MainGameControl::startSuccess() { startSequence(Success(), "Success"); }
void MainGameControl::startFailure() { startSequence(Failure(0), "Failure"); }

// --- outcomes

void MainGameControl::hideGaugeAndTimer() {
    plat::setShown(slider, false);
    if (plat::Text* t = timeText.get()) plat::setShown(&t->object(), false);
}

// A serving won by play and one settled by a treat end the same way: the loop and the can
// set-up stop, the gauge goes, and the flags say the round was a success.
void MainGameControl::endServingAsSuccess() {
    stopLoop();
    stopSequences("PinataSetting");
    hideGaugeAndTimer();
    loopTiming = false;
    successFlag = true;
    chuhrFlag = false;
}

void MainGameControl::hideTouchGuides() { hideAll(touchGuides); }

void MainGameControl::hideOverlayChildren() {
    hideAll(gaugeCracks);
    hideAll(std::array<plat::ObjectRef, 3>{sliceStartMark, sliceCut, sliceEndMark});
    hideAll(dragMarks);
}

void MainGameControl::endPaw() {
    if (GuestCatControl* g = guests()) {
        g->stopAppearCatFoot();
        g->stopMoveCatFoot();
        g->startDisappearCatFoot();
    }
}

plat::Sequence MainGameControl::Success() {
    endServingAsSuccess();
    if (stealCanFlag) {
        co_await plat::nextFrame();
        co_return;
    }

    if (SoundManager* s = sound()) {
        s->UIcan_open();
        s->seCat_Meow();
    }
    // Every display's opened state, as the shown can's is the one that counts.
    for (size_t i = 0; i < openCans.size(); ++i) {
        plat::setShown(openCans[i], true);
        plat::setShown(touchGuides[i], false);
    }
    hideOverlayChildren();

    if (GuestCatControl* g = guests()) {
        g->PlayGuestAni(1, "happy", true, 0.f);
        g->changeCatExp(world().random().rangeInclusive(1, 2), 1);
        g->changeAwa(1);
    }

    Player& p = play::player();
    const int goldBefore = p.Gold;
    counter::addSaturated(p.Gold, play::payout(curGame));
    if (PlayFeedback* f = feedback.get()) f->canPaid(p.Gold - goldBefore);
    counter::addSaturated(p.totalCan, 1);
    if (SoundManager* s = sound()) s->UIget_coin();
    curGame = 0;
    counter::addSaturated(p.curCan, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);

    endPaw();
    play::saveProfile();
    play::saveItems();

    co_await plat::wait(1.0);
    playState(canObject, "CanDisappear");
    co_await plat::wait(1.0);
    if (GuestCatControl* g = guests()) startSequence(g->distroyGuest(1), "distroyGuest");
    co_await plat::wait(1.5);
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

plat::Sequence MainGameControl::Failure(int /*num*/) {
    curGame = 0;
    stopLoop();
    stopSequences("PinataSetting");
    hideGaugeAndTimer();
    chuhrFlag = false;
    loopTiming = false;
    if (SoundManager* s = sound()) {
        s->UIcan_fail();
        s->seCat_Angry();
    }
    hideTouchGuides();
    if (stealCanFlag) co_return;

    plat::setShown(failImg, true);
    Player& p = play::player();
    const bool lastHeart = loseHeart();
    counter::addSaturated(p.failCan, 1);
    // The run is over when the last heart goes, not when its dialog shows 2.5 s later: a quit in
    // between must still count it.
    if (lastHeart) counter::addSaturated(p.brokenheart, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);
    GuestCatControl* g = guests();
    if (g) g->changeAwa(-1);

    endPaw();
    if (g) g->PlayGuestAni(1, "angry", true, 0.f);

    co_await plat::wait(2.5);
    if (play::player().Life <= 0) {
        GameOver();
        co_return;   // the failure picture stays up behind the dialog
    }
    playState(canObject, "CanDisappear");
    if (GuestCatControl* gc = guests()) startSequence(gc->distroyGuest(1), "distroyGuest");
    co_await plat::wait(1.5);
    plat::setShown(failImg, false);
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

plat::Sequence MainGameControl::ChuhrSuccess(int num) {
    endServingAsSuccess();
    if (stealCanFlag) co_return;

    hideAll(openCans);
    hideTouchGuides();
    if (GuestCatControl* g = guests()) g->changeAwa(1);
    curGame = 0;
    counter::addSaturated(play::player().curCan, num);
    if (MainGameManager* m = manager()) m->settleServing(num);
    endPaw();

    co_await plat::wait(1.0);
    playState(canObject, "CanDisappear");
    co_await plat::wait(1.0);
    // The walk-out belongs to the play controller, like every other one.
    if (GuestCatControl* g = guests()) startSequence(g->distroyGuest(num), "distroyGuest");
    co_await plat::until([this] {
        GuestCatControl* g = guests();
        return !g || g->getoutcat;
    });
    if (MainGameManager* m = manager()) m->setGameClear(true, num);
}

// --- the paw

void MainGameControl::startStealCan() { startSequence(StealCan(), "StealCan"); }
void MainGameControl::stopStealCan() { stopSequences("StealCan"); }

plat::Sequence MainGameControl::StealCan() {
    if (successFlag) {
        co_await plat::nextFrame();
        co_return;
    }
    stopSequences("loop");
    chuhrFlag = false;
    loopTiming = false;
    stopSequences("PinataSetting");
    hideGaugeAndTimer();
    stealCanFlag = true;
    Player& p = play::player();
    loseHeart();
    counter::addSaturated(p.failCan, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);
    if (GuestCatControl* g = guests()) g->changeAwa(-1);
    hideTouchGuides();
    playState(canObject, "CanDisappear");
    if (GuestCatControl* g = guests()) startSequence(g->distroyGuest(1), "distroyGuest");

    co_await plat::wait(1.5);
    if (play::player().Life <= 0) {
        GameOver();   // a stolen can ends the run without counting a broken heart
        co_return;
    }
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

plat::Sequence MainGameControl::Attack() {
    plat::setShown(attack, true);
    co_await plat::wait(1.0);
    plat::setShown(attack, false);
}

void MainGameControl::pawCheck(bool hitCatFoot, float worldY) {
    GuestCatControl* g = guests();
    if (!hitCatFoot || !(worldY > kPawHitBand.bottom && worldY < kPawHitBand.top) || catFootFlag || stealCanFlag || !g ||
        !g->catFootAppearFlag)
        return;

    if (SoundManager* s = sound()) s->seCat_Sad();
    if (GameManager* gm = GameManager::gameManager.get(); gm && gm->vibrate) world().app().vibrate();

    startSequence(Attack(), "Attack");
    if (CameraShake* shake = cameraShake.get()) startSequence(shake->Shake(1.f, 0.5f), "Shake");

    g->stopAppearCatFoot();
    stopStealCan();
    g->PlayGuestAni(1, "sad", true, 0.f);
    catFootFlag = true;

    const bool lastHeart = loseHeart();
    g->changeAwa(-1);
    g->startDisappearCatFoot();
    if (lastHeart) {
        counter::addSaturated(play::player().brokenheart, 1);
        GameOver();
    }
}

// --- game over

void MainGameControl::GameOver() {
    stopAllSequences();
    if (MainGameManager* m = manager()) m->stopLoop();
    // The run is over: no serving is open any more, so no treat is taken and nothing resumes
    // until the continue or the restart deals a new can.
    curGame = 0;
    chuhrFlag = false;

    hideGaugeAndTimer();
    plat::SceneObject* popup = GameOverPopup.get();
    plat::setShown(gameOverConfirm, false);

    if (SoundManager* s = sound()) s->UIcat_gameover();

    Player& p = play::player();
    const bool record = p.curCan > p.bestCan;
    if (record) p.bestCan = p.curCan;
    plat::setShown(newRecord, record);
    plat::setText(stageNumText, std::to_string(p.stage));

    plat::setText(totalText, "캔 딴 횟수 " + std::to_string(p.curCan) + "개\n총 " + std::to_string(p.Gold) + "냥");

    plat::setText(adButtonLabel, p.resetGameFlag ? "이어서하기\n다이아 50개" : "이어서하기\n500냥");

    stopLoop();
    stopAllSequences();
    plat::setShown(popup, true);
}

void MainGameControl::resetGame() {
    plat::setShown(attack, false);
    chuhrFlag = false;
    loopTiming = true;
    Player& p = play::player();
    p.Life = kStartingHearts;
    p.maxLife = kStartingHearts;
    setLifeText();
    p.Gold = kRestartGold;
    p.curCan = 0;
    auto& cans = play::canData();
    const size_t types = std::min(play::canTypes().size(), cans.size());
    for (size_t i = 0; i < types; ++i) cans[i].curLevel = 1;
    plat::setShown(succImg, false);
    plat::setShown(failImg, false);
}

// --- texts, guides, resuming

bool MainGameControl::loseHeart() {
    Player& p = play::player();
    const int before = p.Life;
    p.Life = std::max(0, p.Life - 1);
    setLifeText();
    if (p.Life < before)
        if (PlayFeedback* f = feedback.get()) f->heartLost();
    return p.Life == 0;
}

void MainGameControl::setLifeText() {
    const Player& p = play::player();
    plat::setText(LifeText, "♥ " + std::to_string(p.Life) + " / " + std::to_string(p.maxLife));
}

void MainGameControl::setUIG() {
    const bool on = play::option().uiGuide;
    for (const plat::ObjectRef& guide : touchGuides) plat::setShown(guide, on);
}

void MainGameControl::holdPlay() {
    loopTiming = false;
    stopLoop();
    pinataTimeFlag = false;
    if (GuestCatControl* g = guests()) g->holdPaw();
}

void MainGameControl::ContinueGame() {
    // Something else still holds play (a pop-up over a panel, the game-over dialog): play goes
    // on when that closes.
    if (holds.anyShown()) return;
    pinataTimeFlag = true;
    // Between servings the stage loop deals the next can, whose set-up starts the loop and the
    // paw itself.
    if (!servingOpen()) return;
    startLoop();
    catFootFlag = false;
    if (GuestCatControl* g = guests()) g->startAppearCatFoot();
}

plat::Sequence MainGameControl::startChuhr() {
    co_await plat::wait(2.0);
    chuhrFlag = true;
}
