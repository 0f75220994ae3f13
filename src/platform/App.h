#pragma once
// Application and device: data directory, version, quit, vibrate.
#include <string>

namespace plat {

class Vibration;

class App {
public:
    // The persistent data directory: the given one, else $XDG_DATA_HOME/catcounter,
    // else ~/.local/share/catcounter. Created on first use.
    const std::string& dataDir();
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); created_ = false; }
    // dataDir() joined with a file name such as "/playerInfo.dat" (a leading '/' is fine).
    std::string dataPath(const std::string& fileName);
    static std::string defaultDataDir();

    // CMake project VERSION, e.g. "1.0.0".
    static const char* version();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void vibrate();
    void setVibration(Vibration* v) { vibration_ = v; }

private:
    std::string dataDir_;
    bool created_ = false;
    bool quitRequested_ = false;
    Vibration* vibration_ = nullptr;
};

}  // namespace plat
