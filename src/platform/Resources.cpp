/*
 * Turns resource paths without extension into files under one assets directory and remembers what
 * each lookup gave. A picture or skeleton request looks in its map first, then asks file() for a
 * real path, and stores the outcome even when nothing usable was found. Changing the directory
 * empties both maps, because their entries were resolved against the old one. For a picture only
 * the path and size are worked out here, while a skeleton is loaded whole and shared.
 */
#include "platform/Resources.h"

#include "platform/Log.h"
#include "platform/Skeleton.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace plat {

namespace {
// Width and height of an SVG from its root element (width/height, else the viewBox).
Vec2 svgSize(const std::string& file) {
    // Only the first 4096 bytes are searched, so a root tag that starts later gives a zero size. A
    // file that does not open reads 0 bytes and ends the same way.
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t svg = head.find("<svg");
    if (svg == std::string::npos) return {};
    const size_t end = head.find('>', svg);
    const std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    auto attr = [&](const std::string& name) -> std::string {
        // The leading space keeps "width" from matching inside "stroke-width".
        const std::string key = " " + name + "=\"";
        const size_t a = tag.find(key);
        if (a == std::string::npos) return {};
        const size_t b = tag.find('"', a + key.size());
        return b == std::string::npos ? std::string{} : tag.substr(a + key.size(), b - a - key.size());
    };
    const std::string vb = attr("viewBox");
    float x = 0, y = 0, w = 0, h = 0;
    // The viewBox is tried first and wins when all four numbers parse: "0 0 120 80" gives {120,
    // 80}. The skipped separators do not count towards the 4.
    if (!vb.empty() && std::sscanf(vb.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) == 4) return {w, h};
    const std::string ws = attr("width"), hs = attr("height");
    // strtof stops at the first character that is not part of a number, so "64px" reads as 64.
    if (!ws.empty() && !hs.empty()) return {std::strtof(ws.c_str(), nullptr), std::strtof(hs.c_str(), nullptr)};
    return {};
}
}  // namespace

Resources::Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

void Resources::setAssetsDir(std::string dir) {
    assetsDir_ = std::move(dir);
    pictures_.clear();
    // Callers that still hold a skeleton keep it alive through their own shared_ptr.
    skeletons_.clear();
}

std::string Resources::defaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CATCOUNTER_ASSETS"); env && *env) return env;
#if defined(CATCOUNTER_ASSETS_FROM_EXE)
    // An installed game keeps its assets beside its own program (PREFIX/bin/catcounter and
    // PREFIX/share/catcounter/assets), wherever the prefix was put, so it looks there before the
    // source tree it was built from.
    std::error_code ec;
    // Where this link cannot be read, ec is set and the search moves on instead of throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (exe.parent_path() / CATCOUNTER_ASSETS_FROM_EXE).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
#endif
#if defined(CATCOUNTER_ASSETS_DIR)
    if (fs::is_directory(CATCOUNTER_ASSETS_DIR)) return CATCOUNTER_ASSETS_DIR;
#endif
    return "assets";
}

std::string Resources::file(const std::string& rel) const {
    // Resource paths never climb out of the assets directory.
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/') return {};
    std::error_code ec;
    const fs::path p = fs::path(assetsDir_) / rel;
    // A directory or an unreadable path gives the same empty string as a missing file.
    return fs::is_regular_file(p, ec) ? p.string() : std::string{};
}

Picture Resources::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    Picture pic;
    pic.path = path;
    // With both files present the SVG wins. A PNG keeps naturalSize at zero.
    pic.file = file(path + ".svg");
    if (pic.file.empty()) pic.file = file(path + ".png");
    if (pic.file.empty()) logOnce(LogLevel::Warning, "picture:" + path, "missing picture " + path);
    else if (pic.file.size() > 4 && pic.file.compare(pic.file.size() - 4, 4, ".svg") == 0) pic.naturalSize = svgSize(pic.file);
    // A missing picture is stored too, so a file added later is not noticed until setAssetsDir()
    // clears the map.
    pictures_[path] = pic;
    return pic;
}

std::shared_ptr<const SkeletonData> Resources::skeleton(const std::string& path) {
    if (auto it = skeletons_.find(path); it != skeletons_.end()) return it->second;
    std::shared_ptr<const SkeletonData> out;
    const std::string f = file(path + ".skel");
    if (f.empty()) {
        logOnce(LogLevel::Warning, "skeleton:" + path, "missing skeleton " + path);
    } else {
        std::string err;
        if (auto d = SkeletonData::load(f, &err)) out = std::make_shared<const SkeletonData>(std::move(*d));
        else logOnce(LogLevel::Error, "skeleton:" + path, "bad skeleton " + path + ": " + err);
    }
    // A null from a missing or bad file is kept as well, so the load is not tried again on each
    // request.
    skeletons_[path] = out;
    return out;
}

}  // namespace plat
