#pragma once
// The values the game takes from configuration rather than from code: the coupon, the
// advertising identifiers, the game-services identifiers and the ad button's cool-down length.
// The program fills current() once at start-up (src/app/Settings); the scene builders hand the
// values to the components that use them. The defaults equal assets/settings.ini.
//
// The coupon code itself is never kept: anyone can read a shipped file (the browser build's
// above all), so the game holds the SHA-256 of a salt followed by the code and compares the
// hash of the salt and what the player typed with it.
#include <string>
#include <string_view>

struct GameSettings {
    std::string couponSalt = "catcounter-coupon-7f3a91c2";
    std::string couponHash = "93d44a9ace5b4ce9d7476f578bab7486a302199c43856919b6c45c3e066c265f";
    std::string adsApplicationId = "catcounter-desktop-app";
    std::string rewardedAdUnitId = "catcounter-desktop-rewarded";
    std::string bannerAdUnitId = "catcounter-desktop-banner";
    std::string leaderboardId = "catcounter.leaderboard.best_run";
    std::string achievementId = "catcounter.achievement.welcome_to_cat_world";
    std::string achievement2Id = "catcounter.achievement.lost_tinlark";
    float coolTime = 60.f;   // seconds

    bool operator==(const GameSettings&) const = default;

    // The hash kept for a code under a salt (64 lower-case hex digits).
    static std::string couponHashOf(std::string_view salt, std::string_view code);
    // The typed text is the coupon code (exactly, case and all). Never true for an unset hash.
    bool couponMatches(std::string_view typed) const;

    // The settings in force for this process.
    static GameSettings& current();
};
