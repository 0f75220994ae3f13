#include "state/SaveDirReport.h"

#include <functional>

#include "state/SaveCodec.h"
#include "state/SaveFile.h"
#include "state/StateJson.h"

namespace state {
namespace {

struct Section {
    const char* key;
    const char* file;
    // The file's JSON, or an error in `error`.
    std::function<plat::Json(ByteView, std::string& error)> convert;
};

template <class T, class ToJson>
std::function<plat::Json(ByteView, std::string&)> via(Decoded<T> (*decode)(ByteView), ToJson toJson) {
    return [decode, toJson](ByteView bytes, std::string& error) {
        Decoded<T> d = decode(bytes);
        if (!d) {
            error = d.error;
            return plat::Json();
        }
        return plat::Json(toJson(*d.value));
    };
}

const std::vector<Section>& sections() {
    static const std::vector<Section> s = {
        {"player", kPlayerFile, via(decodePlayer, playerJson)},
        {"option", kOptionFile, via(decodeOption, optionJson)},
        {"cats", kCatsFile, via(decodeCats, catsJson)},
        {"cans", kCanFile, via(decodeCans, cansJson)},
        {"items", kItemFile, via(decodeItems, itemsJson)},
        {"quests", kQuestFile, via(decodeQuests, questsJson)},
    };
    return s;
}

}  // namespace

DirectoryDump dumpSaveDirectory(const std::string& dir) {
    DirectoryDump out;
    out.json = plat::Json::object();
    for (const Section& s : sections()) {
        const std::string path = dir + s.file;
        ReadResult r = readSaveFile(path);
        if (r.status == ReadStatus::Missing) continue;
        std::string error = r.error;
        plat::Json j;
        if (r.status == ReadStatus::Read) j = s.convert(r.bytes, error);
        if (!error.empty()) {
            out.problems.push_back({baseName(path), error});
            continue;
        }
        out.json.set(s.key, std::move(j));
    }
    return out;
}

std::vector<FileProblem> checkSaveDirectory(const std::string& dir) {
    return dumpSaveDirectory(dir).problems;
}

}  // namespace state
