/*
 * Turns setting text from files and environment variables into typed values. One table ties each
 * section and key to a kind of value and to the field it fills, and both sources pass their text
 * through the same check by kind before it is stored. The layers are applied one after another to
 * the same object, so a later good value replaces an earlier one and a bad one leaves it in place.
 * The running program sees nothing of this until the finished object is installed, which copies it
 * into two process-wide holders.
 */
#include "app/Settings.h"

#include "platform/Log.h"
#include "platform/Portability.h"

#if PLAT_HAVE_SETTINGS_FILES
#include "app/IniReader.h"
#endif

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The kind selects the check in applyValue and the setter it calls. That switch has no default, so
// a kind without a case of its own would have its values dropped with no log line.
enum class Kind {
    Coupon,    // 20 upper-case letters, secret; kept only as its hash under the salt in force
    Salt,      // the coupon hash's salt: printable, no spaces
    Hash,      // a SHA-256 as 64 hex digits, secret
    Id,        // an identifier: printable, no spaces, secret
    Seconds,   // a positive number of seconds
    Flag,      // true/false
    Url,       // http:// or https://, a host, an optional port; empty for none
};

// Exactly one setter is filled, the one that fits the kind: setNumber for Seconds, setFlag for
// Flag, setText for the rest. applyValue calls it without looking, and calling an empty
// std::function throws.
struct Entry {
    const char* section;
    const char* key;
    Kind kind;
    std::function<void(Settings&, const std::string&)> setText;
    std::function<void(Settings&, float)> setNumber;
    std::function<void(Settings&, bool)> setFlag;
};

// The setter applies the pointer to member to s.game, so this short form serves only string fields
// of GameSettings. The server address lives in DesktopServiceSettings and needs a lambda of its
// own.
Entry text(const char* section, const char* key, Kind kind, std::string GameSettings::*field) {
    return {section, key, kind, [field](Settings& s, const std::string& v) { s.game.*field = v; }, {}, {}};
}

// Row order matters to applyEnvironment, which walks the table from the top. The salt comes before
// the code because the code is hashed at once under the salt held at that moment; a salt set later
// does not rehash it. The code also follows code_hash, so when both variables hold good values the
// code's hash is the one that stays.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        text("coupon", "salt", Kind::Salt, &GameSettings::couponSalt),
        text("coupon", "code_hash", Kind::Hash, &GameSettings::couponHash),
        {"coupon", "code", Kind::Coupon,
         [](Settings& s, const std::string& code) { s.game.couponHash = GameSettings::couponHashOf(s.game.couponSalt, code); }, {}, {}},
        text("ads", "application_id", Kind::Id, &GameSettings::adsApplicationId),
        text("ads", "rewarded_unit_id", Kind::Id, &GameSettings::rewardedAdUnitId),
        text("ads", "banner_unit_id", Kind::Id, &GameSettings::bannerAdUnitId),
        {"ads", "cool_time", Kind::Seconds, {}, [](Settings& s, float v) { s.game.coolTime = v; }, {}},
        {"ads", "fail_to_load", Kind::Flag, {}, {}, [](Settings& s, bool v) { s.desktop.adsFailToLoad = v; }},
        {"ads", "video_seconds", Kind::Seconds, {}, [](Settings& s, float v) { s.desktop.adVideoSeconds = v; }, {}},
        text("game_services", "leaderboard_id", Kind::Id, &GameSettings::leaderboardId),
        text("game_services", "achievement_id", Kind::Id, &GameSettings::achievementId),
        text("game_services", "achievement_2_id", Kind::Id, &GameSettings::achievement2Id),
        {"game_services", "sign_in_fails", Kind::Flag, {}, {}, [](Settings& s, bool v) { s.desktop.signInFails = v; }},
        {"game_services", "server", Kind::Url,
         [](Settings& s, const std::string& v) { s.desktop.gameServicesServer = v; }, {}, {}},
    };
    return table;
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Section game_services with key achievement_2_id gives CATCOUNTER_GAME_SERVICES_ACHIEVEMENT_2_ID.
std::string envName(const Entry& e) { return upper("CATCOUNTER_" + std::string(e.section) + "_" + e.key); }

// The longest a setting's value may be; anything longer is a mistake, not an identifier.
constexpr size_t kMaxValueLength = 256;
// A settings file is a few lines; anything this big is something else.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
// The longest cool-down or video that still makes sense (one day).
constexpr float kMaxSeconds = 86400.f;

bool validCoupon(const std::string& v) {
    if (v.size() != 20) return false;
    for (char c : v)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Only lower-case digits pass, so applyValue lowers the text first and the stored hash has one
// spelling whichever case was typed.
bool validHash(const std::string& v) {
    if (v.size() != 64) return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The length is counted in bytes. The unsigned cast lets bytes of 0x80 and above through, so UTF-8
// text passes; as signed chars they would be negative and fail the comparison with the blank.
bool validId(const std::string& v) {
    if (v.empty() || v.size() > kMaxValueLength) return false;
    for (char c : v)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// A plain decimal ("2.5", "60", "1e2"): strtof also takes hexadecimal, "inf" and leading
// blanks, none of which a settings file means. The game never sets a locale, so '.' it is.
bool parseSeconds(const std::string& v, float& out) {
    if (v.empty() || v.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // The end check catches allowed characters in a wrong shape: "1-2" stops after the 1 and is
    // refused. "1e99" overflows to infinity, which isfinite refuses. out is written only on
    // success.
    if (end != v.c_str() + v.size() || !std::isfinite(f) || f <= 0.f || f > kMaxSeconds) return false;
    out = f;
    return true;
}

// A server's base URL: the scheme, a host of letters, digits, '.', '-' (or an IPv6 literal in
// brackets), an optional port, an optional trailing '/'. Nothing else: no user, path or query,
// which a base URL never needs and which would change where the game's requests go.
bool validUrl(const std::string& v) {
    std::string rest;
    if (v.rfind("http://", 0) == 0) rest = v.substr(7);
    else if (v.rfind("https://", 0) == 0) rest = v.substr(8);
    else return false;
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t i = 0;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        // A closing bracket before index 3 leaves fewer than two characters inside. The shortest
        // text that passes has it exactly there, as in "[::]".
        if (close == std::string::npos || close < 3) return false;
        for (size_t k = 1; k < close; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(rest[k])) && rest[k] != ':') return false;
        i = close + 1;
    } else {
        while (i < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[i])) || rest[i] == '.' || rest[i] == '-')) ++i;
        if (i == 0) return false;
    }
    if (i == rest.size()) return true;
    // For "host:8080" i is 4 and the size is 9, so 9 - 4 - 1 = 4 characters follow the colon. The
    // limit of five also keeps the number well within a long for strtol.
    if (rest[i] != ':' || i + 1 == rest.size() || rest.size() - i - 1 > 5) return false;
    for (size_t k = i + 1; k < rest.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(rest[k]))) return false;
    const long port = std::strtol(rest.c_str() + i + 1, nullptr, 10);
    return port >= 1 && port <= 65535;
}

bool parseFlag(const std::string& v, bool& out) {
    const std::string l = lower(v);
    if (l == "true" || l == "yes" || l == "on" || l == "1") { out = true; return true; }
    if (l == "false" || l == "no" || l == "off" || l == "0") { out = false; return true; }
    return false;
}

// Both names must already be in lower case, as the table's are. The pointer stays valid while the
// program runs because the table is static and const.
const Entry* findEntry(const std::string& section, const std::string& key) {
    for (const auto& e : entries())
        if (section == e.section && key == e.key) return &e;
    return nullptr;
}

// Applies one value; on a bad value logs why (never the value of a secret) and changes nothing.
void applyValue(Settings& s, const Entry& e, const std::string& value, const std::string& where) {
    const std::string name = std::string(e.section) + "." + e.key;
    // The warnings for Coupon, Hash, Salt and Id name the setting but not its value; the others
    // quote its start, cut to 40 or 60 characters. A new kind that holds a secret belongs with the
    // first group.
    switch (e.kind) {
        case Kind::Coupon:
            if (validCoupon(value)) e.setText(s, value);
            else plat::logWarning("settings: " + where + ": " + name + " must be 20 upper-case letters A to Z; the previous code is kept");
            return;
        case Kind::Hash: {
            std::string h = lower(value);
            if (validHash(h)) e.setText(s, h);
            else plat::logWarning("settings: " + where + ": " + name + " must be a SHA-256 as 64 hex digits; the previous value is kept");
            return;
        }
        case Kind::Salt:
        case Kind::Id:
            if (validId(value)) e.setText(s, value);
            else plat::logWarning("settings: " + where + ": " + name + " must be 1 to 256 printable characters without spaces; the previous value is kept");
            return;
        case Kind::Url:
            // Empty text is a value here, not a mistake: it lets a later layer clear a server
            // named by an earlier one.
            if (value.empty() || (value.size() <= kMaxValueLength && validUrl(value))) e.setText(s, value);
            else plat::logWarning("settings: " + where + ": " + name + " must be http://HOST[:PORT] or https://HOST[:PORT], not \"" +
                                  value.substr(0, 60) + "\"; the previous value is kept");
            return;
        case Kind::Seconds: {
            float f = 0.f;
            if (parseSeconds(value, f)) e.setNumber(s, f);
            else plat::logWarning("settings: " + where + ": " + name + " must be a number of seconds above 0 and at most 86400, not \"" +
                                  value.substr(0, 40) + "\"; the previous value is kept");
            return;
        }
        case Kind::Flag: {
            bool b = false;
            if (parseFlag(value, b)) e.setFlag(s, b);
            else plat::logWarning("settings: " + where + ": " + name + " must be true or false, not \"" + value.substr(0, 40) +
                                  "\"; the previous value is kept");
            return;
        }
    }
}

DesktopServiceSettings& installedDesktop() {
    static DesktopServiceSettings d;
    return d;
}

}  // namespace

bool Settings::validServerUrl(const std::string& v) { return validUrl(v); }

#if PLAT_HAVE_SETTINGS_FILES
void Settings::applyText(std::string_view textIn, const std::string& source) {
    auto where = [&source](size_t line) { return source + ":" + std::to_string(line); };
    IniReader::Events events;
    events.section = [&](size_t line, const std::string& raw) {
        const std::string section = lower(trim(raw));
        // This only decides on the warning. The lines of an unknown section have no effect because
        // findEntry matches nothing for them.
        bool known = false;
        for (const auto& e : entries()) known = known || section == e.section;
        if (!known) plat::logWarning("settings: " + where(line) + ": unknown section [" + section.substr(0, 40) + "]; its lines are ignored");
    };
    events.value = [&](size_t line, const std::string& rawSection, const std::string& rawKey, const std::string& rawValue) {
        const std::string section = lower(trim(rawSection));
        const std::string key = lower(rawKey);
        std::string value = rawValue;
        // One pair of quotes is removed. The size test keeps a lone quote, which is both front and
        // back, from being taken for a pair. A quoted empty value becomes empty text, which clears
        // the server but is refused for an identifier.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (const Entry* e = findEntry(section, key)) {
            applyValue(*this, *e, value, where(line));
            return;
        }
        // The value stays out of the message because a misspelt key may carry a secret.
        plat::logWarning("settings: " + where(line) + ": unknown setting " + (section.empty() ? "" : section + ".") +
                         key.substr(0, 40) + "; the line is ignored");
    };
    events.problem = [&](size_t line, IniReader::Problem p) {
        const char* what = "";
        switch (p) {
            case IniReader::Problem::NotKeyValue: what = "expected key = value; the line is ignored"; break;
            case IniReader::Problem::BadSectionHeader:
                what = "a section header must end with ']'; lines up to the next section are ignored";
                break;
            case IniReader::Problem::TooLong: what = "the line is too long; it is ignored"; break;
            case IniReader::Problem::NulByte: what = "the line holds a NUL byte; it is ignored"; break;
        }
        std::string message = what;
        if (p == IniReader::Problem::TooLong)
            message = "the line is longer than " + std::to_string(IniReader::kMaxLineLength) + " characters; it is ignored";
        plat::logWarning("settings: " + where(line) + ": " + message);
    };
    IniReader::read(textIn, events);
}

// True means the text was read and handed to applyText, not that its values were accepted. The
// filesystem calls take an error_code, so a path that cannot be examined does not throw.
bool Settings::applyFile(const std::string& path, bool required) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (required) plat::logWarning("settings: " + path + " is missing; the built-in defaults are used");
        return false;
    }
    // The file type is tested first so that a directory gets the cannot-read warning below. When
    // file_size fails it returns the largest uintmax_t, so a file whose size cannot be found is
    // refused here.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > kMaxFileBytes) {
        plat::logWarning("settings: " + path + " is larger than any settings file should be; its settings are not applied");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!fs::is_regular_file(path, ec) || !in) {
        plat::logWarning("settings: cannot read " + path + "; its settings are not applied");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        plat::logWarning("settings: cannot read " + path + "; its settings are not applied");
        return false;
    }
    applyText(text, path);
    return true;
}

// Values are trimmed but keep their quotes, unlike those from a file. A variable that is set but
// empty still counts: it clears the server, and for any other setting it is refused with a
// warning.
void Settings::applyEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const auto& e : entries()) {
        const std::string name = envName(e);
        const char* v = lookup ? lookup(name.c_str()) : std::getenv(name.c_str());
        if (v) applyValue(*this, e, trim(v), "environment " + name);
    }
}

#endif

// An empty variable counts as unset. With neither variable the result is empty, and load skips the
// user's layer.
std::string Settings::userFilePath() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return (fs::path(x) / "catcounter" / "settings.ini").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".config" / "catcounter" / "settings.ini").string();
    return {};
}

Settings Settings::load(const std::string& assetsDir) {
    Settings s;
#if PLAT_HAVE_SETTINGS_FILES
    s.applyFile((fs::path(assetsDir) / "settings.ini").string(), /*required=*/true);
    if (const std::string user = userFilePath(); !user.empty()) s.applyFile(user, /*required=*/false);
    s.applyEnvironment();
#else
    (void)assetsDir;   // the built-in settings are the shipped file's (see platform/Portability.h)
#endif
    return s;
}

// Both holders are assigned whole. Changes made to this object afterwards have no effect until
// install is called again.
void Settings::install() const {
    GameSettings::current() = game;
    installedDesktop() = desktop;
}

const DesktopServiceSettings& Settings::desktopServices() { return installedDesktop(); }
