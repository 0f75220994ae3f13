/*
 * Runs the servings of the play scene as timed sequences. dealCan clears the last can and sets up
 * the next one, then loop reads the pointer every frame and hands it to CanMechanics, whose rules
 * start a win or a loss; a treat or the cat's paw can settle the serving too. Each outcome books
 * its result first, plays its animations after, and reports to the manager with setGameClear
 * unless the run is over. The flags stolen_ and won_ make an outcome that comes second back out.
 * Open pop-ups hold play through update, and resumePlay takes it up again.
 */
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
#include "options/GameManager.h"
#include "sound/SoundManager.h"
#include "state/CanData.h"
#include "state/CanTypeData.h"
#include "state/Counter.h"
#include "state/Option.h"
#include "state/Player.h"

#include <algorithm>
#include <string>

namespace {

// A template because the handle lists come in different containers, such as the vector of gauge
// cracks and an array built in place.
template <class Refs>
void hideAll(const Refs& refs) {
    for (const plat::ObjectRef& r : refs) plat::setShown(r, false);
}

// Does nothing when the object is gone or carries no Animator, so callers need no check of their
// own.
void playState(const plat::ObjectRef& obj, const char* state) {
    if (plat::SceneObject* o = obj.get())
        if (auto* anim = o->getComponent<plat::Animator>()) anim->play(state);
}

}  // namespace

// --- lookups

std::array<plat::SceneObject*, 5> MainGameControl::canDisplays() const {
    // Entries can be null, as the handles are resolved at each call.
    return {cans.touch.get(), cans.slice.get(), cans.drag.get(), cans.gauge.get(), cans.pinata.get()};
}

GuestCatControl* MainGameControl::guests() const { return guestControl.get(); }

MainGameManager* MainGameControl::manager() const { return gameManager.get(); }

plat::Bar* MainGameControl::bar() const {
    plat::SceneObject* s = progressBar.get();
    return s ? s->getComponent<plat::Bar>() : nullptr;
}

void MainGameControl::listHandles(plat::Wiring& w) const {
    w("mainCamera", mainCamera)("cameraShake", cameraShake)("guestControl", guestControl)("gameManager", gameManager);
    // Each part struct lists its own handles through a static eachHandle; this only passes the
    // part's name along, so a handle added to a part needs no change here.
    auto part = [&w]<class Part>(const char* name, const Part& p) {
        plat::WiringPart named{w, name};
        Part::eachHandle(p, named);
    };
    part("topBar", topBar);
    part("gameOverDialog", gameOverDialog);
    part("cans", cans);
    part("sliceParts", sliceParts);
    part("dragParts", dragParts);
    part("gaugeParts", gaugeParts);
    part("outcomePictures", outcomePictures);
    w("progressBar", progressBar)("pinataTimeText", pinataTimeText)("feedback", feedback);
}

// --- scene start and every frame

void MainGameControl::start() {
    setLifeText();
    const Player& p = play::player();
    plat::setText(topBar.goldText, std::to_string(p.Gold) + "냥");
    plat::setText(topBar.diamondText, std::to_string(p.Dia));
    playLoopOn_ = true;
    // A profile with no hearts left opens on the game-over dialog instead of play.
    if (p.Life <= 0) showGameOver();
}

void MainGameControl::update() {
    const Player& p = play::player();
    goldLabel_.show(topBar.goldText, p.Gold);
    diaLabel_.show(topBar.diamondText, p.Dia);

    // Both branches repeat every frame while something is open, so a play loop started in the
    // meantime is stopped again. The game-over dialog also stops the manager's loop; other holds
    // leave that one running.
    plat::SceneObject* popup = gameOverDialog.popup.get();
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

plat::Sequence MainGameControl::dealCan(int gameNum) {
    playLoopOn_ = true;
    curGame_ = gameNum;

    for (plat::SceneObject* d : canDisplays()) plat::setShown(d, false);
    hideAll(cans.opened);
    plat::setShown(sliceParts.ring, false);
    plat::setShown(progressBar, false);
    if (plat::Text* t = pinataTimeText.get()) plat::setShown(&t->object(), false);
    plat::setShown(outcomePictures.pawHit, false);
    plat::setShown(outcomePictures.success, false);
    plat::setShown(outcomePictures.failure, false);

    // The outcome sequences test these first. A stolen_ left over from the last can would make the
    // next win return before it pays.
    stolen_ = false;
    treatWindow_ = false;
    won_ = false;

    hideOverlayChildren();
    playState(cans.holder, "CanAppear");

    plat::Bar* b = bar();
    switch (gameNum) {
        case touch:
            plat::setShown(cans.touch, true);
            break;
        case slice:
            plat::setShown(sliceParts.ring, true);
            plat::setShown(cans.slice, true);
            sliceStarted_ = false;
            sliceEnded_ = false;
            CanMechanics::resetSlide(*this);
            break;
        case drag:
            plat::setShown(cans.drag, true);
            dragPointsPassed_.fill(false);
            break;
        case gauge:
            plat::setShown(cans.gauge, true);
            plat::setShown(progressBar, true);
            if (b) {
                // pressGauge adds 1 for each tap and wins once the value reaches the maximum, so
                // the maximum is the number of taps needed.
                b->setMinValue(0.f);
                b->setMaxValue(static_cast<float>(kGaugeTaps));
                b->setValue(0.f);
            }
            break;
        case pinata:
            plat::setShown(cans.pinata, true);
            // The bar is only filled in here and stays hidden; pinataCountdown shows it together
            // with the time text after its delay.
            if (b) {
                b->setMinValue(0.f);
                b->setValue(0.f);
                b->setMaxValue(static_cast<float>(world().random().rangeInclusive(kPinataTaps.least, kPinataTaps.most)));
            }
            pinataLeft_ = pinataSeconds;
            plat::setText(pinataTimeText, std::to_string(static_cast<int>(pinataSeconds)));
            // Must be true before the countdown starts: a hold may have left it false, and the
            // countdown would then stand still on its first pass.
            pinataClock_ = true;
            startSequence(pinataCountdown(), "pinataCountdown");
            break;
        default:
            break;
    }

    GuestCatControl* g = guests();
    // Guides, loop and paw start together, and only when the guests report a settled queue;
    // otherwise this call just sets the can up.
    if (g && g->queueSettled()) {
        showTouchGuides();
        startLoop();
        pawHit_ = false;
        g->startPawApproach();
    }
    // Nothing above waits, so the whole set-up happens in one go; the co_return is what makes the
    // function a coroutine.
    co_return;
}

// Ends itself when a gesture settles the serving or loopRunning() turns false, and can be stopped
// from outside by its name. Each start waits the lead-in again, also when play resumes after a
// pop-up.
plat::Sequence MainGameControl::loop() {
    playLoopOn_ = true;
    co_await plat::wait(kLeadInSeconds);
    for (;;) {
        // dealCan cleared this, so for a new can it stays false until the lead-in is over.
        treatWindow_ = true;
        const plat::Input& in = world().input();
        // The can's gestures look for their own targets under whatever lies over them (the
        // paw reaching onto the lid): only the paw check asks what is on top.
        if (in.pointerDown()) {
            const auto target = world().pointQueryTagged(pointerWorld(), CanMechanics::isTarget);
            if (CanMechanics::press(*this, target ? target->tag : std::string{}, pointerWorld())) co_return;
            if (!loopRunning()) co_return;
        }
        // A frame in which the pointer goes up takes the release branch even if it still counts as
        // held. The gesture is then judged by what the last held frame recorded, such as
        // sliceEnded_.
        if (in.pointerHeld() && !in.pointerUp()) {
            const plat::Vec2 at = pointerWorld();
            const auto hit = world().pointQuery(at);
            pawCheck(hit && hit->tag == "CatFoot", at.y);
            // The paw hit can end the run; nothing more happens in this serving then.
            if (!loopRunning()) co_return;
            const auto target = world().pointQueryTagged(at, CanMechanics::isTarget);
            // The two queries answer different questions: the first says whether anything at all
            // lies under the finger, which holdDrag needs for its sound, the second which gesture
            // target does.
            CanMechanics::hold(*this, hit.has_value(), target ? target->tag : std::string{}, at);
        } else if (in.pointerUp()) {
            // False means that the gesture never began, for example a slice whose press missed the
            // ring; the loop goes on and the player can try again.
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
    playLoopOn_ = true;
}

// Leaves the pinata countdown and treatWindow_ as they are: a hold freezes the countdown through
// pinataClock_, while the outcomes stop it by name.
void MainGameControl::stopLoop() {
    stopSequences("loop");
    playLoopOn_ = false;
}

plat::Sequence MainGameControl::pinataCountdown() {
    co_await plat::wait(kPinataBarDelay);
    if (plat::Text* t = pinataTimeText.get()) plat::setShown(&t->object(), true);
    plat::setShown(progressBar, true);
    for (;;) {
        pinataLeft_ -= world().time().deltaTime();
        plat::setText(pinataTimeText, std::to_string(static_cast<int>(pinataLeft_)));
        // While play is held the countdown stands still here.
        co_await plat::until([this] { return pinataClock_; });
        // Time runs out at 1 s left, not at 0: a start value of 10 gives about 9 s of countdown.
        // The text drops the fraction, so 5.9 s reads 5.
        if (pinataLeft_ <= 1.f) {
            startFailure();
            co_return;
        }
        co_await plat::nextFrame();
    }
}

// Outcomes run as sequences of their own because they stop the loop or the countdown that started
// them, and must live on after it.
void MainGameControl::startSuccess() { startSequence(settleAsWon(), "settleAsWon"); }
void MainGameControl::startFailure() { startSequence(settleAsLost(), "settleAsLost"); }

// --- outcomes

void MainGameControl::hideGaugeAndTimer() {
    plat::setShown(progressBar, false);
    if (plat::Text* t = pinataTimeText.get()) plat::setShown(&t->object(), false);
}

// A serving won by play and one settled by a treat end the same way: the loop and the can
// set-up stop, the gauge goes, and the flags say the round was a success.
void MainGameControl::endServingAsSuccess() {
    stopLoop();
    stopSequences("pinataCountdown");
    hideGaugeAndTimer();
    playLoopOn_ = false;
    // settleAsStolen reads this and backs out, so a theft that comes after the win takes no heart.
    won_ = true;
    treatWindow_ = false;
}

void MainGameControl::hideTouchGuides() { hideAll(cans.guides); }

// The cracks must all be hidden before a gauge can is played, since pressGauge reveals one of the
// hidden pieces at each tap.
void MainGameControl::hideOverlayChildren() {
    hideAll(gaugeParts.cracks);
    hideAll(std::array<plat::ObjectRef, 3>{sliceParts.startMark, sliceParts.cut, sliceParts.endMark});
    hideAll(dragParts.marks);
}

// Approach and wiggle are stopped first, so that neither is still running when the withdrawal
// begins.
void MainGameControl::endPaw() {
    if (GuestCatControl* g = guests()) {
        g->stopPawApproach();
        g->stopPawWiggle();
        g->startPawWithdrawal();
    }
}

plat::Sequence MainGameControl::settleAsWon() {
    endServingAsSuccess();
    // The theft has already booked this serving and moves the stage on itself; going further would
    // pay for a stolen can and settle it twice.
    if (stolen_) {
        co_await plat::nextFrame();
        co_return;
    }

    playSound(SoundCue::CanOpened);
    playSound(SoundCue::CatMeow);
    // Every display's opened state, as the shown can's is the one that counts.
    for (size_t i = 0; i < cans.opened.size(); ++i) {
        // One index serves both lists, so guides needs at least as many entries as opened.
        plat::setShown(cans.opened[i], true);
        plat::setShown(cans.guides[i], false);
    }
    hideOverlayChildren();

    if (GuestCatControl* g = guests()) {
        g->playGuestAnimation(1, "happy", true, 0.f);
        g->addCatExp(world().random().rangeInclusive(1, 2), 1);
        g->changeAwareness(1);
    }

    Player& p = play::player();
    const int goldBefore = p.Gold;
    // The payout depends on curGame_, so it has to be added before curGame_ is set to 0 below. The
    // feedback gets the difference in gold, which is what really arrived.
    counter::addSaturated(p.Gold, play::payout(curGame_));
    if (PlayFeedback* f = feedback.get()) f->canPaid(p.Gold - goldBefore);
    counter::addSaturated(p.totalCan, 1);
    playSound(SoundCue::CoinsPaid);
    curGame_ = 0;
    counter::addSaturated(p.curCan, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);

    endPaw();
    // Saved before the waits, so a quit during the 3.5 s of animation keeps the reward.
    play::saveProfile();
    play::saveItems();

    co_await plat::wait(1.0);
    playState(cans.holder, "CanDisappear");
    co_await plat::wait(1.0);
    if (GuestCatControl* g = guests()) startSequence(g->walkOutGuests(1), "walkOutGuests");
    co_await plat::wait(1.5);
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

plat::Sequence MainGameControl::settleAsLost() {
    curGame_ = 0;
    stopLoop();
    stopSequences("pinataCountdown");
    hideGaugeAndTimer();
    treatWindow_ = false;
    playLoopOn_ = false;
    playSound(SoundCue::CanFailed);
    playSound(SoundCue::CatAngry);
    hideTouchGuides();
    // A theft has already taken the heart and counted the failed can, so a loss that follows must
    // not do so again.
    if (stolen_) co_return;

    plat::setShown(outcomePictures.failure, true);
    Player& p = play::player();
    const bool lastHeart = loseHeart();
    counter::addSaturated(p.failCan, 1);
    // The run is over when the last heart goes, not when its dialog shows 2.5 s later: a quit in
    // between must still count it.
    if (lastHeart) counter::addSaturated(p.brokenheart, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);
    GuestCatControl* g = guests();
    if (g) g->changeAwareness(-1);

    endPaw();
    if (g) g->playGuestAnimation(1, "angry", true, 0.f);

    co_await plat::wait(2.5);
    // Life is read afresh after the wait, so a change during those 2.5 s counts.
    if (play::player().Life <= 0) {
        showGameOver();
        co_return;   // the failure picture stays up behind the dialog
    }
    playState(cans.holder, "CanDisappear");
    if (GuestCatControl* gc = guests()) startSequence(gc->walkOutGuests(1), "walkOutGuests");
    co_await plat::wait(1.5);
    plat::setShown(outcomePictures.failure, false);
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

// Not a coroutine itself, so the window closes at the call, whenever the returned sequence first
// runs.
plat::Sequence MainGameControl::treatGiven(int cats) {
    treatWindow_ = false;
    return settleAsFed(cats);
}

// One treat can settle several guests: with num 3, curCan rises by 3 and three guests walk out.
// Unlike a win it pays no gold and leaves totalCan alone.
plat::Sequence MainGameControl::settleAsFed(int num) {
    endServingAsSuccess();
    if (stolen_) co_return;

    hideAll(cans.opened);
    hideTouchGuides();
    if (GuestCatControl* g = guests()) g->changeAwareness(1);
    curGame_ = 0;
    counter::addSaturated(play::player().curCan, num);
    if (MainGameManager* m = manager()) m->settleServing(num);
    endPaw();

    co_await plat::wait(1.0);
    playState(cans.holder, "CanDisappear");
    co_await plat::wait(1.0);
    // The walk-out belongs to the play controller, like every other one.
    if (GuestCatControl* g = guests()) startSequence(g->walkOutGuests(num), "walkOutGuests");
    co_await plat::until([this] {
        GuestCatControl* g = guests();
        // Without guests there is nothing to wait for, and the test for null keeps the sequence
        // from waiting forever.
        return !g || g->queueSettled();
    });
    if (MainGameManager* m = manager()) m->setGameClear(true, num);
}

// --- the paw

void MainGameControl::startCanTheft() { startSequence(settleAsStolen(), "settleAsStolen"); }
void MainGameControl::stopCanTheft() { stopSequences("settleAsStolen"); }

plat::Sequence MainGameControl::settleAsStolen() {
    if (won_) {
        co_await plat::nextFrame();
        co_return;
    }
    stopSequences("loop");
    treatWindow_ = false;
    playLoopOn_ = false;
    stopSequences("pinataCountdown");
    hideGaugeAndTimer();
    // Set before anything is booked, so that a win or loss settling after this backs out.
    stolen_ = true;
    Player& p = play::player();
    loseHeart();
    counter::addSaturated(p.failCan, 1);
    if (MainGameManager* m = manager()) m->settleServing(1);
    if (GuestCatControl* g = guests()) g->changeAwareness(-1);
    hideTouchGuides();
    playState(cans.holder, "CanDisappear");
    if (GuestCatControl* g = guests()) startSequence(g->walkOutGuests(1), "walkOutGuests");

    co_await plat::wait(1.5);
    if (play::player().Life <= 0) {
        showGameOver();   // a stolen can ends the run without counting a broken heart
        co_return;
    }
    if (MainGameManager* m = manager()) m->setGameClear(true, 1);
}

plat::Sequence MainGameControl::showPawHit() {
    plat::setShown(outcomePictures.pawHit, true);
    co_await plat::wait(1.0);
    plat::setShown(outcomePictures.pawHit, false);
}

void MainGameControl::pawCheck(bool hitCatFoot, float worldY) {
    GuestCatControl* g = guests();
    // Both edges of the band are excluded. pawHit_ lets one approach cost one heart, however many
    // frames the finger stays on the paw; dealCan and resumePlay clear it for the next approach.
    if (!hitCatFoot || !(worldY > kPawHitBand.bottom && worldY < kPawHitBand.top) || pawHit_ || stolen_ || !g ||
        !g->pawOut())
        return;

    playSound(SoundCue::CatSad);
    if (GameManager* gm = GameManager::gameManager.get(); gm && gm->vibrate) world().app().vibrate();

    startSequence(showPawHit(), "showPawHit");
    if (CameraShake* shake = cameraShake.get()) startSequence(shake->Shake(1.f, 0.5f), "Shake");

    g->stopPawApproach();
    stopCanTheft();
    g->playGuestAnimation(1, "sad", true, 0.f);
    pawHit_ = true;

    const bool lastHeart = loseHeart();
    g->changeAwareness(-1);
    g->startPawWithdrawal();
    // With hearts left the serving stays open, and the loop goes on with the gesture after the
    // hit.
    if (lastHeart) {
        counter::addSaturated(play::player().brokenheart, 1);
        showGameOver();
    }
}

// --- game over

void MainGameControl::showGameOver() {
    // This also stops the sequence that called it, so callers leave nothing to be done afterwards.
    stopAllSequences();
    if (MainGameManager* m = manager()) m->stopLoop();
    // The run is over: no serving is open any more, so no treat is taken and nothing resumes
    // until the continue or the restart deals a new can.
    curGame_ = 0;
    treatWindow_ = false;

    hideGaugeAndTimer();
    plat::SceneObject* popup = gameOverDialog.popup.get();
    plat::setShown(gameOverDialog.confirm, false);

    playSound(SoundCue::GameOver);

    Player& p = play::player();
    // Only beating the best counts: 12 cans against a best of 12 is no record.
    const bool record = p.curCan > p.bestCan;
    if (record) p.bestCan = p.curCan;
    plat::setShown(gameOverDialog.newRecord, record);
    plat::setText(gameOverDialog.stageText, std::to_string(p.stage));

    plat::setText(gameOverDialog.totals, "캔 딴 횟수 " + std::to_string(p.curCan) + "개\n총 " + std::to_string(p.Gold) + "냥");

    // The prices are written into the label and nothing is charged here, so a changed price has to
    // be changed in this text too.
    plat::setText(gameOverDialog.continueLabel, p.resetGameFlag ? "이어서하기\n다이아 50개" : "이어서하기\n500냥");

    stopLoop();
    stopAllSequences();
    // From the next frame on, update() finds the dialog active and holds play until it closes.
    plat::setShown(popup, true);
}

void MainGameControl::resetGame() {
    // showGameOver may have stopped showPawHit during its wait, which leaves the picture up; the
    // failure picture below also stays behind the dialog.
    plat::setShown(outcomePictures.pawHit, false);
    treatWindow_ = false;
    playLoopOn_ = true;
    Player& p = play::player();
    p.Life = kStartingHearts;
    p.maxLife = kStartingHearts;
    setLifeText();
    p.Gold = kRestartGold;
    p.curCan = 0;
    auto& levels = play::canData();
    // The shorter list sets the bound, so with 5 types and 4 levels only indexes 0 to 3 are
    // touched.
    const size_t types = std::min(play::canTypes().size(), levels.size());
    for (size_t i = 0; i < types; ++i) levels[i].curLevel = 1;
    plat::setShown(outcomePictures.success, false);
    plat::setShown(outcomePictures.failure, false);
}

// --- texts, guides, resuming

bool MainGameControl::loseHeart() {
    Player& p = play::player();
    const int before = p.Life;
    // From 1 heart this gives 0, plays the feedback and returns true. At 0 it stays 0, and the
    // feedback is skipped because no heart went.
    p.Life = std::max(0, p.Life - 1);
    setLifeText();
    if (p.Life < before)
        if (PlayFeedback* f = feedback.get()) f->heartLost();
    return p.Life == 0;
}

void MainGameControl::setLifeText() {
    const Player& p = play::player();
    plat::setText(topBar.lifeText, "♥ " + std::to_string(p.Life) + " / " + std::to_string(p.maxLife));
}

void MainGameControl::showTouchGuides() {
    const bool on = play::option().uiGuide;
    for (const plat::ObjectRef& guide : cans.guides) plat::setShown(guide, on);
}

// Can be called every frame, as update() does. It leaves curGame_, the bar and the drag points
// alone, so resumePlay goes on with the same can as it stood.
void MainGameControl::holdPlay() {
    playLoopOn_ = false;
    stopLoop();
    pinataClock_ = false;
    if (GuestCatControl* g = guests()) g->holdPaw();
}

void MainGameControl::resumePlay() {
    // Something else still holds play (a pop-up over a panel, the game-over dialog): play goes
    // on when that closes.
    if (holds.anyShown()) return;
    pinataClock_ = true;
    // Between servings the stage loop deals the next can, whose set-up starts the loop and the
    // paw itself.
    if (!servingOpen()) return;
    startLoop();
    // The paw starts a fresh approach, so it can be hit again even if it was hit before the hold.
    pawHit_ = false;
    if (GuestCatControl* g = guests()) g->startPawApproach();
}

