/*
 * Each call reads the settings in force and returns a reference into them, so no copy is kept
 * here.
 */
#include "services/ServiceIds.h"

#include "services/GameSettings.h"

const std::string& ServiceIds::leaderboard() { return GameSettings::current().leaderboardId; }
const std::string& ServiceIds::achievement() { return GameSettings::current().achievementId; }
const std::string& ServiceIds::achievement_2() { return GameSettings::current().achievement2Id; }
