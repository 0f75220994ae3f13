#pragma once
// The values the game takes from configuration rather than from code: the coupon code, the
// advertising identifiers, the game-services identifiers and the ad button's cool-down length.
// The program fills current() once at start-up (src/app/Settings); the scene builders hand the
// values to the components that use them. The defaults equal assets/settings.ini.
#include <string>

struct GameSettings {
    std::string couponCode = "MEOWMEOWTREATSFORALL";
    std::string adsApplicationId = "catcounter-desktop-app";
    std::string rewardedAdUnitId = "catcounter-desktop-rewarded";
    std::string bannerAdUnitId = "catcounter-desktop-banner";
    std::string leaderboardId = "catcounter.leaderboard.best_run";
    std::string achievementId = "catcounter.achievement.welcome_to_cat_world";
    std::string achievement2Id = "catcounter.achievement.lost_tinlark";
    float coolTime = 60.f;   // seconds

    bool operator==(const GameSettings&) const = default;

    // The settings in force for this process.
    static GameSettings& current();
};
