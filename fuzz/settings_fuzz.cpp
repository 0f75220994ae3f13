// Fuzz target for the settings reader: any text at all as a settings file must leave every
// setting either as it was or at a value that passed its check, and never crash, overread,
// leak or run away. (That refused secrets stay out of the log is tests/app/SettingsTest's.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Settings.h"
#include "platform/Log.h"

namespace {

// The coupon is kept only as a SHA-256 of salt + code: 64 lower-case hex digits.
bool validHash(const std::string& v) {
    if (v.size() != 64) return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool validId(const std::string& v) {
    if (v.empty() || v.size() > 256) return false;
    for (char c : v)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool validSeconds(float s) { return std::isfinite(s) && s > 0.f && s <= 86400.f; }

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The warnings for every refused line would drown the fuzzer's own output.
    static const bool quiet = [] {
        plat::Log::setSink([](plat::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Settings s;
    s.applyText(text, "fuzz");

    check(validHash(s.game.couponHash));
    for (const std::string* id : {&s.game.couponSalt, &s.game.adsApplicationId, &s.game.rewardedAdUnitId, &s.game.bannerAdUnitId,
                                  &s.game.leaderboardId, &s.game.achievementId, &s.game.achievement2Id})
        check(validId(*id));
    check(validSeconds(s.game.coolTime) && validSeconds(s.desktop.adVideoSeconds));

    return 0;
}
