/*
 * Turns the play scene's live state into two JSON sections, one of numbers and flags and one of
 * the strings its labels hold. Both look up "GameManager" afresh on each call and read its
 * components, so nothing is kept between dumps. They treat a missing source differently: the play
 * section leaves its keys out, while the hud section writes every key and gives it an empty Json
 * value.
 */
#include "scenes/PlayDump.h"

#include "guests/GuestCatControl.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/DumpRegistry.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

plat::Json textOf(const plat::ComponentRef<plat::Text>& t) {
    if (const plat::Text* text = t.get()) return plat::Json(text->text);
    return plat::Json();
}

// Takes null so that callers can pass a failed lookup straight in. It reads a Text on the object
// itself, not on its children, so for a button the label child must be passed.
plat::Json textOf(const plat::SceneObject* obj) {
    if (obj)
        if (const auto* t = obj->getComponent<plat::Text>()) return plat::Json(t->text);
    return plat::Json();
}

plat::Json playSection(plat::World& w) {
    plat::Json j = plat::Json::object();
    plat::SceneObject* gm = w.find("GameManager");
    // Without the manager object the section is an empty object, with not even "gameOverVisible"
    // in it.
    if (!gm) return j;
    if (const auto* c = gm->getComponent<MainGameControl>()) {
        j.set("curGame", c->servedCan());
    }
    if (const auto* m = gm->getComponent<MainGameManager>()) {
        j.set("gameClear", m->gameClear);
        j.set("stageComplete", m->stageComplete);
        j.set("curStage", m->curStage);
        j.set("curCatNum", m->curCatNum);
        j.set("totalCatNum", m->totalCatNum);
    }
    if (const auto* c = gm->getComponent<MainGameControl>()) {
        j.set("loopTiming", c->playRunning());
        j.set("pinataTimeFlag", c->pinataClockRunning());
        j.set("pinataDTime", c->pinataSecondsLeft());
        j.set("successFlag", c->servingWon());
        j.set("stealCanFlag", c->canStolen());
        j.set("chuhrFlag", c->treatWindowOpen());
        j.set("catFootFlag", c->pawHitThisApproach());
    }
    if (const auto* g = gm->getComponent<GuestCatControl>()) {
        j.set("getoutcat", g->queueSettled());
        j.set("catFootAppearFlag", g->pawOut());
        plat::Json cats = plat::Json::array();
        for (int n : g->catNumbers()) cats.push(n);
        j.set("catNumber", cats);
    }
    // Starts false so the key is written even when the controller or its dialog is gone. A dialog
    // under a hidden parent also counts as not visible.
    bool overVisible = false;
    if (const auto* c = gm->getComponent<MainGameControl>())
        if (const plat::SceneObject* popup = c->gameOverDialog.popup.get()) overVisible = popup->activeInHierarchy();
    j.set("gameOverVisible", overVisible);
    return j;
}

plat::Json hudSection(plat::World& w) {
    plat::Json j = plat::Json::object();
    plat::SceneObject* gm = w.find("GameManager");
    const auto* c = gm ? gm->getComponent<MainGameControl>() : nullptr;
    const auto* m = gm ? gm->getComponent<MainGameManager>() : nullptr;
    j.set("LifeText", c ? textOf(c->topBar.lifeText) : plat::Json());
    j.set("GoldText", c ? textOf(c->topBar.goldText) : plat::Json());
    j.set("DiaText", c ? textOf(c->topBar.diamondText) : plat::Json());
    j.set("stageText", m ? textOf(m->stageText) : plat::Json());
    j.set("catNumText", m ? textOf(m->catNumText) : plat::Json());
    // This gameOverDialog belongs to MainGameManager; the totals and the continue button below
    // come from MainGameControl's member of the same name.
    j.set("StageNumText", m ? textOf(m->gameOverDialog.stageText) : plat::Json());
    j.set("timeText", c ? textOf(c->pinataTimeText) : plat::Json());
    j.set("totalText", c ? textOf(c->gameOverDialog.totals) : plat::Json());
    const plat::SceneObject* ad = c ? c->gameOverDialog.continueButton.get() : nullptr;
    // The typed zero picks the child by position, as a bare 0 could also be read as a null
    // pointer. The label must therefore stay the button's first child.
    j.set("continueLabel", textOf(ad ? ad->child(size_t{0}) : nullptr));
    for (const char* name : {"ItemButton", "ItemButton2", "ItemButton3", "ItemButtonDiaCh"}) {
        const plat::SceneObject* b = w.find(name);
        j.set(name, textOf(b ? b->child("Text") : nullptr));
    }
    return j;
}

}  // namespace

void registerPlayDumpSections() {
    plat::DumpRegistry::add("play", playSection);
    plat::DumpRegistry::add("hud", hudSection);
}
