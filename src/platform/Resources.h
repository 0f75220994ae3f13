#pragma once
// Pictures and skeletons by resource path. "Images/Table/Tablecloth0" is
// <assets>/Images/Table/Tablecloth0.svg; "Skeletons/cat" is <assets>/Skeletons/cat.skel.
// A missing resource logs one line and gives an empty handle; nothing crashes.
#include "platform/Math.h"

#include <map>
#include <memory>
#include <string>

namespace plat {

class SkeletonData;

struct Picture {
    std::string path;        // resource path as asked for ("Images/Table/Tablecloth0")
    std::string file;        // full file path; empty for a missing picture
    Vec2 naturalSize{};      // from the SVG's width/height or viewBox; 0 when unknown
    bool valid() const { return !file.empty(); }
    bool operator==(const Picture& o) const { return path == o.path && file == o.file; }
};

class Resources {
public:
    explicit Resources(std::string assetsDir = {});
    const std::string& assetsDir() const { return assetsDir_; }
    void setAssetsDir(std::string dir);

    Picture picture(const std::string& path);
    std::shared_ptr<const SkeletonData> skeleton(const std::string& path);
    // Full file path of an asset file (no extension added); empty if it does not exist.
    std::string file(const std::string& relativePath) const;

    // The assets directory: CATCOUNTER_ASSETS, else an installed game's own (the assets beside
    // its program), else the source tree's compiled in (CATCOUNTER_ASSETS_DIR), else "assets".
    static std::string defaultAssetsDir();

private:
    std::string assetsDir_;
    std::map<std::string, Picture> pictures_;
    std::map<std::string, std::shared_ptr<const SkeletonData>> skeletons_;
};

}  // namespace plat
