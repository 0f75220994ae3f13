/*
 * Keeps the one process-wide settings object and checks coupon text by hashing it.
 */
#include "services/GameSettings.h"

#include "platform/Sha256.h"

GameSettings& GameSettings::current() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static GameSettings settings;
    return settings;
}

std::string GameSettings::couponHashOf(std::string_view salt, std::string_view code) {
    std::string bytes(salt);
    bytes += code;
    return plat::sha256Hex(bytes);
}

bool GameSettings::couponMatches(std::string_view typed) const {
    return !couponHash.empty() && couponHashOf(couponSalt, typed) == couponHash;
}
