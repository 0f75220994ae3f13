/*
 * Keeps one component alive across scenes, sets up the game-services client in its awake(), and
 * sends sign-in and achievement requests through it. Answers arrive in callbacks that reach the
 * component through a ComponentRef.
 */
#include "services/GameServices.h"

#include "platform/World.h"
#include "services/ServiceIds.h"

plat::ComponentRef<GameServices> GameServices::gameServices;

void GameServices::awake() {
    // Returning here keeps a duplicate from initializing the client again or taking over the
    // static reference.
    if (gameServices && gameServices.get() != this) {
        world().destroy(object().ref());
        return;
    }
    world().keepAcrossLoads(object().ref());
    gameServices = plat::ComponentRef<GameServices>(this);

    auto& client = world().services().gameServices();
    client.initialize();
    client.enableDebugLog(true);
    client.activate();
    nAchievement = 0;
    isNew = true;
}

void GameServices::start() {
    // Only the registered copy signs in, even if a duplicate still gets as far as start().
    if (gameServices.get() == this) signInAutomatically();
}

void GameServices::signInAutomatically() {
    auto& client = world().services().gameServices();
    if (waitingForSignIn || client.isAuthenticated()) return;
    waitingForSignIn = true;
    auto self = plat::ComponentRef<GameServices>(this);
    client.authenticate([self](bool ok) {
        if (auto* s = self.get()) s->signInFinished(ok);
    });
}

void GameServices::signInFinished(bool) {}

void GameServices::reportAchievement(Achievement which) {
    // Recorded when sent, whatever the answer; nAchievement rises only on success, so it can lag
    // behind this list.
    reportedAchievements.push_back(which);
    const std::string& id = which == Achievement::First ? ServiceIds::achievement() : ServiceIds::achievement_2();
    auto self = plat::ComponentRef<GameServices>(this);
    world().services().gameServices().reportProgress(id, 100.0, [self](bool ok) {
        if (auto* s = self.get(); s && ok) s->nAchievement += 1;
    });
}

void GameServices::lostTinlarkPressed() { reportAchievement(Achievement::Second); }

void GameServices::welcomeToCatWorldPressed() { reportAchievement(Achievement::First); }
