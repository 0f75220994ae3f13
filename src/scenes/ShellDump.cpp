/*
 * Reports the intro, the options, the ads and the services as four JSON sections, each read afresh
 * from live components or long-lived stores. Component searches include inactive objects, so a
 * hidden screen still reports. A missing source shows in different ways: the intro section becomes
 * null as a whole, options keep their keys with empty values, and ads and services leave out the
 * keys of what they cannot find, except for the scores list.
 */
#include "scenes/ShellDump.h"

#include "platform/DumpRegistry.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "services/BannerAds.h"
#include "services/GameServices.h"
#include "services/RankingBoard.h"
#include "services/RewardAds.h"
#include "services/RewardCoolTime.h"
#include "options/GameManager.h"
#include "shell/IntroScript.h"
#include "state/PlayerData.h"

namespace {

plat::Json introSection(plat::World& w) {
    const auto* intro = w.findComponent<IntroScript>(/*includeInactive=*/true);
    if (!intro) return nullptr;
    plat::Json j = plat::Json::object();
    j.set("ButtonNum", intro->ButtonNum);
    j.set("DeathNum", intro->DeathNum);
    j.set("GetoutHear", intro->GetoutHear ? plat::Json(intro->GetoutHear->text) : plat::Json());
    return j;
}

// Needs no world: the switches come from the GameManager singleton, which may be absent, and the
// volumes from PlayerData, so those are written either way.
plat::Json optionsSection(plat::World&) {
    plat::Json j = plat::Json::object();
    const GameManager* g = GameManager::gameManager.get();
    j.set("vibrate", g ? plat::Json(g->vibrate) : plat::Json());
    j.set("uiGuide", g ? plat::Json(g->uiGuide) : plat::Json());
    const Option& o = PlayerData::getOption();
    j.set("bgmVol", o.bgmVol);
    j.set("uiseVol", o.uiseVol);
    j.set("seVol", o.seVol);
    return j;
}

plat::Json adsSection(plat::World& w) {
    plat::Json j = plat::Json::object();
    if (const auto* cool = w.findComponent<RewardCoolTime>(true)) {
        j.set("canShowAD", cool->canShowAD);
        j.set("currentCoolTime", cool->currentCoolTime);
        j.set("fillAmount", cool->adButFilter ? plat::Json(cool->adButFilter->fillAmount()) : plat::Json());
    }
    if (const auto* banner = w.findComponent<BannerAds>(true)) j.set("bannerShown", banner->showing());
    if (const auto* ads = w.findComponent<RewardAds>(true)) {
        // The text counts only while the popup is really on screen; a hidden popup gives an empty
        // value even if its label still holds words.
        const bool popup = ads->checkPopup && ads->checkPopup->activeInHierarchy();
        j.set("rewardText", popup && ads->rewardText ? plat::Json(ads->rewardText->text) : plat::Json());
    }
    return j;
}

// The achievements by which of the two they are, never by identifier (a setting).
plat::Json servicesSection(plat::World& w) {
    plat::Json j = plat::Json::object();
    if (const GameServices* g = GameServices::gameServices.get()) {
        j.set("nAchievement", g->nAchievement);
        j.set("achievementReports", static_cast<long long>(g->reportedAchievements.size()));
        plat::Json list = plat::Json::array();
        // Whatever is not First is written as "second", so a new Achievement value would need its
        // own word here.
        for (GameServices::Achievement a : g->reportedAchievements)
            list.push(a == GameServices::Achievement::First ? "first" : "second");
        j.set("achievements", list);
    }
    // Made outside the search so that "scores" is an empty list, not a missing key, when there is
    // no board.
    plat::Json scores = plat::Json::array();
    if (const auto* board = w.findComponent<RankingBoard>(true))
        for (int64_t s : board->reportedScores) scores.push(s);
    j.set("scores", scores);
    return j;
}

}  // namespace

// buildTitleScene calls this each time it builds the title, so the same names may be added more
// than once in a run.
void registerShellDumpSections() {
    plat::DumpRegistry::add("intro", introSection);
    plat::DumpRegistry::add("options", optionsSection);
    plat::DumpRegistry::add("ads", adsSection);
    plat::DumpRegistry::add("services", servicesSection);
}
