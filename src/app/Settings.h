#pragma once
// The settings file: the game's configured values (GameSettings) and the knobs of the desktop
// stand-ins for the phone services. Read in layers, each over the one before:
//   1. assets/settings.ini (the defaults, shipped with the game);
//   2. the user's file, $XDG_CONFIG_HOME/catcounter/settings.ini (else ~/.config/catcounter/);
//   3. environment variables, CATCOUNTER_<SECTION>_<KEY> in upper case (CATCOUNTER_COUPON_CODE).
// A line that cannot be used is logged with its source and line number and changes nothing;
// the values of secret settings (coupon code, identifiers) never appear in a log line.
#include "services/GameSettings.h"

#include <functional>
#include <string>
#include <string_view>

struct DesktopServiceSettings {
    bool adsFailToLoad = false;   // the rewarded video never loads (tries the game's failure path)
    float adVideoSeconds = 5.f;   // how long the stand-in video plays before it pays
    bool signInFails = false;     // the local game-services account refuses every sign-in
    // The services server's base URL (http://host:port or https://host); empty: the local
    // stand-in account.
    std::string gameServicesServer;

    bool operator==(const DesktopServiceSettings&) const = default;
};

struct Settings {
    GameSettings game;
    DesktopServiceSettings desktop;

    bool operator==(const Settings&) const = default;

    // Applies ini text over the current values; `source` names it in log lines.
    void applyText(std::string_view text, const std::string& source);
    // Applies a file if it exists. A missing file is fine unless `required`; an unreadable one is
    // logged. Returns whether the file was read.
    bool applyFile(const std::string& path, bool required);
    // Applies the CATCOUNTER_* variables found through `lookup` (std::getenv by default).
    void applyEnvironment(const std::function<const char*(const char*)>& lookup = {});

    // The user's own settings file.
    static std::string userFilePath();
    // Every layer in turn, starting from the built-in defaults.
    static Settings load(const std::string& assetsDir);

    // Hands the values to the game (GameSettings::current()) and the desktop services.
    void install() const;
    static const DesktopServiceSettings& desktopServices();
    // Whether `v` is taken as the services server's base URL (http(s)://HOST[:PORT][/]).
    static bool validServerUrl(const std::string& v);
};
