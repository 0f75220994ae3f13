/*
 * Turns an uploaded save archive into a few numbers and their JSON text. The archive is unpacked
 * first, then its player and cats files are decoded, and the first failure ends the reading with a
 * message. Numbers from a file the archive lacks stay 0.
 */
#include "SaveSummary.h"

#include <nlohmann/json.hpp>

#include "state/SaveArchive.h"

namespace services {

std::string SaveSummary::json() const {
    nlohmann::ordered_json j = {{"gold", gold},
                                {"diamonds", diamonds},
                                {"stage", stage},
                                {"best_run", bestRun},
                                {"cats_befriended", catsBefriended}};
    return j.dump();
}

SaveReading readSaveArchive(const std::vector<uint8_t>& archive) {
    SaveReading out;
    const state::UnpackedArchive u = state::unpackSaveArchive(state::ByteView(archive.data(), archive.size()));
    if (!u.ok()) {
        out.error = u.error;
        return out;
    }
    for (const state::ArchiveFile& f : u.files) {
        const state::ByteView bytes(f.bytes.data(), f.bytes.size());
        // The + 1 skips the constant's first character; archive names are compared without it.
        if (f.name == state::kPlayerFile + 1) {
            const auto p = state::decodePlayer(bytes);
            if (!p) {
                out.error = f.name + " in the archive is damaged: " + p.error;
                return out;
            }
            out.summary.gold = p.value->Gold;
            out.summary.diamonds = p.value->Dia;
            out.summary.stage = p.value->stage;
            out.summary.bestRun = p.value->bestCan;
        } else if (f.name == state::kCatsFile + 1) {
            const auto c = state::decodeCats(bytes);
            if (!c) {
                out.error = f.name + " in the archive is damaged: " + c.error;
                return out;
            }
            // Full experience counts a cat. With maxExp 0, exp 0 would already pass the second
            // test, hence the first.
            for (const Cats& cat : *c.value)
                if (cat.maxExp > 0 && cat.exp >= cat.maxExp) ++out.summary.catsBefriended;
        }
    }
    return out;
}

}  // namespace services
