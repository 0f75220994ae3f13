/*
 * Finds the directory for persistent files, creates it on first use and builds file paths inside
 * it.
 */
#include "platform/App.h"

#include "platform/Device.h"
#include "platform/Log.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace plat {

std::string App::defaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "catcounter").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/catcounter").string();
    return (fs::temp_directory_path() / "catcounter").string();
}

const std::string& App::dataDir() {
    if (dataDir_.empty()) dataDir_ = defaultDataDir();
    if (!created_) {
        // Set before the attempt, so a failure is logged once and not retried until setDataDir()
        // clears the flag; the path is returned either way.
        created_ = true;
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
        if (ec) logError("cannot create the data directory " + dataDir_ + ": " + ec.message());
    }
    return dataDir_;
}

std::string App::dataPath(const std::string& fileName) {
    // Joining an absolute path would replace the data directory instead of extending it, so
    // leading slashes go first.
    std::string name = fileName;
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    return (fs::path(dataDir()) / name).string();
}

const char* App::version() {
#if defined(CATCOUNTER_VERSION)
    return CATCOUNTER_VERSION;
#else
    return "0.0.0";
#endif
}

void App::vibrate() {
    if (vibration_) vibration_->vibrate();
}

}  // namespace plat
