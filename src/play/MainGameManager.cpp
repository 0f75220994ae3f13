/*
 * Runs the stages of a game: it announces a stage, has its guests queued, and deals one can after
 * another until the stage's cats are served, then moves to the next. A per-frame loop does this,
 * steered by two shared flags: gameClear lets the next can be dealt, and stageComplete makes the
 * loop raise the stage. Each deal clears gameClear, so the loop idles until setGameClear raises it
 * again. Continues and restarts set the same flags and start the loop afresh. Stage and cat counts
 * are kept here and copied to the player record when they change, which is where start() picks
 * them up.
 */
#include "play/MainGameManager.h"

#include "guests/GuestCatControl.h"
#include "play/MainGameControl.h"
#include "play/MapManager.h"
#include "play/PlayStores.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "platform/Wiring.h"
#include "platform/World.h"
#include "sound/SoundManager.h"
#include "state/CanData.h"
#include "state/Counter.h"
#include "state/Player.h"

#include <string>

void MainGameManager::listHandles(plat::Wiring& w) const {
    w("canHolder", canHolder)("stageText", stageText)("catNumText", catNumText);
    plat::WiringPart dialog{w, "gameOverDialog"};
    GameOverParts::eachHandle(gameOverDialog, dialog);
    w("tutorial", tutorial)("skipPopup", skipPopup);
    for (size_t i = 0; i < tutorialPages.size(); ++i) w("tutorialPages[" + std::to_string(i) + "]", tutorialPages[i]);
    w("tutorialButton", tutorialButton)("startButton", startButton)("rePopup", rePopup)("rePopupClose", rePopupClose);
    w("gameControl", gameControl)("guestControl", guestControl)("mapManager", mapManager);
}

// nextPage() and rewardTutorial() index the pages by kTutorialPages while other code walks them by
// size(), so the two must agree or an index would run past the array.
static_assert(std::tuple_size_v<decltype(MainGameManager::tutorialPages)> == MainGameManager::kTutorialPages);

GuestCatControl* MainGameManager::guests() const { return guestControl.get(); }

MainGameControl* MainGameManager::control() const { return gameControl.get(); }

void MainGameManager::hideCan() {
    if (plat::SceneObject* can = canHolder.get()) {
        can->setActive(false);
        if (auto* anim = can->getComponent<plat::Animator>()) anim->play("CanWait");
    }
}

// --- scene start and every frame

void MainGameManager::start() {
    // Neither flag lets a can out yet: stageComplete stays true until announceStage() clears it,
    // and the loop is not running before setting() or a restart begins it.
    gameClear = false;
    hideCan();
    stageComplete = true;

    const Player& p = play::player();
    curStage = p.stage;
    curCatNum = p.catNum;
    totalCatNum = p.maxCatNum;

    if (p.newPlayer) {
        plat::setShown(tutorial.get(), true);
        plat::setShown(skipPopup, true);
    } else {
        plat::setShown(tutorial.get(), false);
        // With no hearts left no stage is set up here; restartGame() and resetGame() start the
        // loop themselves.
        if (p.Life > 0) startSetting();
    }

    if (plat::Button* button = rePopupClose.get()) {
        button->removeProgramHandlers();
        button->addClickHandler([ctrl = gameControl] {
            if (MainGameControl* c = ctrl.get()) c->resumePlay();
        });
    }
}


// --- stages

void MainGameManager::writePosition() {
    Player& p = play::player();
    p.stage = curStage;
    p.catNum = curCatNum;
    p.maxCatNum = totalCatNum;
}

// Saves the count as it will stand after this serving but leaves curCatNum alone, since
// setGameClear() adds the cats later. With curCatNum 4 and one cat fed, the record says 5 while
// the field still says 4; calling it twice still saves 5.
void MainGameManager::settleServing(int cats) {
    Player& p = play::player();
    p.stage = curStage;
    p.catNum = counter::saturatingSum(curCatNum, cats);
    p.maxCatNum = totalCatNum;
    // A point worth keeping in the cloud, when the account has one.
    if (plat::OnlineAccount* account = world().services().gameServices().online()) account->profileSettled();
}

// Writes the start of the given stage without touching the live fields, so the record can name a
// different stage from curStage during a restart.
void MainGameManager::saveStageStart(int stage) {
    Player& p = play::player();
    p.stage = stage;
    p.catNum = 0;
    p.maxCatNum = stageSize(stage);
}

// Clearing stageComplete keeps the loop from raising the stage again, and setting gameClear allows
// the first can once the queue has settled.
void MainGameManager::announceStage() {
    plat::setText(stageText, "STAGE " + std::to_string(curStage));
    stageComplete = false;
    gameClear = true;
    plat::setShown(canHolder.get(), true);
    plat::setText(gameOverDialog.stageText, std::to_string(curStage));
}

// Takes up the saved position as it is, without raising the stage or zeroing the cats: a record of
// stage 3 with 2 of 6 cats served goes on at 2/6. announceStage() must come before startLoop(), or
// the loop would find stageComplete still set and skip to stage 4.
plat::Sequence MainGameManager::setting() {
    co_await plat::wait(0.5);
    announceStage();
    writePosition();
    if (GuestCatControl* g = guests()) startSequence(g->settingGuest(curCatNum, totalCatNum), "settingGuest");
    co_await plat::wait(2.0);
    startLoop();
}

void MainGameManager::startSetting() { startSequence(setting(), "setting"); }

plat::Sequence MainGameManager::loop() {
    for (;;) {
        if (stageComplete) {
            co_await plat::wait(0.5);
            // The largest stage is played again rather than wrapping to a negative one.
            counter::addSaturated(curStage, 1);
            totalCatNum = stageSize(curStage);
            curCatNum = 0;
            plat::setText(catNumText, "");
            announceStage();
            // The time of day moves on at stages 4, 7, 10, ...
            if (curStage % 3 == 1 && curStage != 1)
                if (MapManager* map = mapManager.get()) map->changeBg(1);
            writePosition();
            // The queue is filled by a sequence of its own and not awaited; the queueSettled()
            // test below is what holds back the first can.
            if (GuestCatControl* g = guests())
                startSequence(g->settingGuest(curCatNum, totalCatNum), "settingGuest");
        }
        // The queue is asked only when a serving is over: it says when the next can is dealt.
        GuestCatControl* g = gameClear ? guests() : nullptr;
        if (g && g->queueSettled()) {
            if (curCatNum < totalCatNum) {
                plat::setText(catNumText, std::to_string(curCatNum) + "/" + std::to_string(totalCatNum));
                const int type = drawCanType();
                // Lowered before the deal so that the following frames don't deal a second can for
                // the same serving.
                gameClear = false;
                if (MainGameControl* c = control()) c->startSequence(c->dealCan(type), "dealCan");
            } else {
                // The stage is raised on the next pass, at the top of the loop; with curCatNum
                // equal to totalCatNum no further can is dealt.
                stageComplete = true;
            }
        }
        // Every pass has to give up the frame here, or the endless loop would never return
        // control.
        co_await plat::nextFrame();
    }
}

// Draws from 1 to 5 and throws away locked types, so the open ones are equally likely. With types
// 1 and 3 open, a draw of 4 is repeated until a 1 or a 3 comes up.
int MainGameManager::drawCanType() {
    const auto& cans = play::canData();
    // Touch is always unlocked, so the draw ends; an empty table (never built) falls back to it.
    bool anyOpen = false;
    for (const CanData& c : cans) anyOpen = anyOpen || c.openFlag;
    if (!anyOpen) return touch;
    for (;;) {
        const int n = world().random().rangeInclusive(1, 5);
        if (n <= static_cast<int>(cans.size()) && cans[n - 1].openFlag) return n;
    }
}

void MainGameManager::startLoop() {
    // One stage loop at a time: two would deal every serving twice.
    stopSequence(loopHandle_);
    loopHandle_ = startSequence(loop(), "loop");
}

void MainGameManager::stopLoop() { stopSequence(loopHandle_); }

// The second argument is a number of cats, not a stage: it is added to curCatNum. Passing true as
// the flag lets the loop deal again.
void MainGameManager::setGameClear(bool flag, int stage) {
    gameClear = flag;
    counter::addSaturated(curCatNum, stage);
    writePosition();
}

// --- game over

void MainGameManager::restartGame() {
    Player& p = play::player();
    MainGameControl* c = control();
    // The first continue of a run costs gold; it sets resetGameFlag, so later ones cost diamonds
    // until resetGame() clears the flag. Too little of either returns before anything has changed.
    if (p.resetGameFlag) {
        if (p.Dia < kContinueDia) return;
        playSound(SoundCue::StoreUpgraded);
        p.Dia -= kContinueDia;
    } else {
        if (p.Gold < kContinueGold) return;
        playSound(SoundCue::StoreUpgraded);
        p.Gold -= kContinueGold;
    }
    // Both continues give the hearts back: a diamond continue that left them at 0 would end the
    // run at the next mistake.
    p.Life = p.maxLife;
    if (c) {
        c->setLifeText();
        c->closeTreatWindow();
    }
    plat::setShown(gameOverDialog.popup.get(), false);
    if (GuestCatControl* g = guests()) g->resetGame();
    p.resetGameFlag = true;

    gameClear = false;
    hideCan();
    curCatNum = 0;
    stageComplete = true;
    // The stage is played again from its first cat; saved with the price and the hearts, so a
    // quit before it starts resumes exactly that.
    saveStageStart(curStage);
    // The loop adds one when it sees stageComplete, so the stage is lowered first: stage 6 becomes
    // 5 and is announced as 6 again. This must follow saveStageStart(), which needs the real
    // number.
    counter::addSaturated(curStage, -1);

    if (MapManager* map = mapManager.get()) map->resetDay();
    startLoop();
}

void MainGameManager::resetGame() {
    gameClear = false;
    hideCan();
    stageComplete = true;
    play::player().resetGameFlag = false;
    // Zero because the loop raises it to 1 before announcing the stage.
    curStage = 0;
    curCatNum = 0;
    // The new run starts at stage 1; saved now beside its gold and levels.
    saveStageStart(1);
    if (MapManager* map = mapManager.get()) map->resetDay();
    startLoop();
}

// --- tutorial

void MainGameManager::skipTutorial() {
    // Leaving p.tutorial false keeps the reward open, so finishing the tutorial at a later time
    // still pays it.
    Player& p = play::player();
    p.newPlayer = false;
    p.tutorial = false;
    plat::setShown(tutorial.get(), false);
    if (p.Life > 0) startSetting();
}

void MainGameManager::setTutorial() {
    if (MainGameControl* c = control()) c->holdPlay();

    if (tutorial) {
        // A tutorial left on a later page (the start button hides only the last one) would
        // otherwise stay drawn over page 0.
        for (size_t i = 1; i < tutorialPages.size(); ++i) plat::setShown(tutorialPages[i], false);
        plat::setShown(tutorialPages[0], true);
    }

    if (plat::Button* b = startButton.get()) {
        plat::setShown(&b->object(), true);
        // Handlers are cleared before one is added because this runs each time the tutorial opens;
        // otherwise a single click would act several times.
        b->removeProgramHandlers();
        b->addClickHandler([self = plat::ComponentRef<MainGameManager>(this)] {
            if (MainGameManager* m = self.get()) m->startPressed();
        });
    }
    if (plat::Button* b = tutorialButton.get()) {
        plat::setShown(&b->object(), true);
        b->removeProgramHandlers();
        b->addClickHandler([self = plat::ComponentRef<MainGameManager>(this)] {
            if (MainGameManager* m = self.get()) m->nextPage();
        });
    }
}

// Finds the page now showing and swaps it for the next. It must return after one swap, since the
// page just shown would count as active on the next turn and the search would run through to the
// last page. On reaching that page the next button is hidden.
void MainGameManager::nextPage() {
    playSound(SoundCue::ButtonClick);
    if (!tutorial) return;
    for (int i = 0; i <= kTutorialPages - 2; ++i) {
        plat::SceneObject* page = tutorialPages[static_cast<size_t>(i)].get();
        if (!page || !page->activeSelf()) continue;
        page->setActive(false);
        plat::setShown(tutorialPages[static_cast<size_t>(i + 1)], true);
        if (i == kTutorialPages - 2)
            if (plat::Button* b = tutorialButton.get()) plat::setShown(&b->object(), false);
        return;
    }
}

// A new player's first stage begins here; for anyone else the tutorial was opened during play, so
// the serving held by setTutorial() is resumed.
void MainGameManager::startPressed() {
    Player& p = play::player();
    if (p.newPlayer) {
        p.newPlayer = false;
        startSetting();
    } else if (MainGameControl* c = control()) {
        c->resumePlay();
    }
    rewardTutorial();
}

void MainGameManager::rewardTutorial() {
    if (tutorial) plat::setShown(tutorialPages[kTutorialPages - 1], false);
    Player& p = play::player();
    // The flag makes the reward a one-time payment, however often the tutorial is finished.
    if (!p.tutorial) {
        counter::addSaturated(p.Gold, kTutorialGold);
        counter::addSaturated(p.Dia, kTutorialDia);
        p.tutorial = true;
    }
}
