// Corrupt files: a lived-in data directory in which one of the six files has been damaged at
// random (bits flipped, bytes overwritten with edge values, ranges inserted, removed or
// repeated, the file cut short). The game starts on it and never crashes. When the codec refuses
// the damaged bytes, the file is kept aside as NAME.corrupt, byte for byte, with one log line
// naming it; its records keep what was salvaged and the other five files load in full. No value
// the game then holds for that file is one the file did not hold: each is its default, the
// lived-in value, or a value whose bytes are in the damaged file. When the damage still decodes,
// nothing is set aside. Either way the player then presses start and plays on, with the guest
// queue and catNumber in step after every frame, and afterwards all six files decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "hardening/Counts.h"
#include "hardening/Invariants.h"
#include "hardening/SaveDir.h"
#include "hardening/SubjectScenes.h"
#include "platform/DumpRegistry.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

// One random damage of `b`; `truncate` cuts it short instead.
state::Bytes damage(state::Bytes b, std::mt19937_64& rng, bool truncate) {
    auto below = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    if (truncate) {
        b.resize(below(b.size()));
        return b;
    }
    static const uint8_t edges[] = {0x00, 0x01, 0x02, 0x06, 0x09, 0x0a, 0x0b, 0x0c, 0x0d,
                                    0x0e, 0x10, 0x11, 0x7f, 0x80, 0xfe, 0xff};
    const int edits = 1 + static_cast<int>(below(4));
    for (int e = 0; e < edits; ++e) {
        const size_t at = below(b.size() + 1);
        switch (below(7)) {
            case 0:   // a bit
                if (at < b.size()) b[at] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 1:   // a byte
                if (at < b.size()) b[at] = static_cast<uint8_t>(rng());
                break;
            case 2:   // a record type, a count's edge or a sign bit
                if (at < b.size()) b[at] = edges[below(sizeof edges)];
                break;
            case 3: {   // a 32-bit edge value (lengths, counts, ids)
                static const uint32_t words[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0x10000, 31, 32};
                const uint32_t w = words[below(8)];
                for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<uint8_t>(w >> (8 * k));
                break;
            }
            case 4: {   // bytes inserted
                const size_t n = 1 + below(16);
                for (size_t k = 0; k < n; ++k) b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
                break;
            }
            case 5: {   // a range removed
                const size_t n = std::min(b.size() - std::min(at, b.size()), 1 + below(32));
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(std::min(at, b.size())),
                        b.begin() + static_cast<std::ptrdiff_t>(std::min(at, b.size()) + n));
                break;
            }
            default: {   // a range repeated
                const size_t from = below(b.size());
                const size_t n = std::min(b.size() - from, 1 + below(64));
                state::Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from),
                                   b.begin() + static_cast<std::ptrdiff_t>(from + n));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(std::min(at, b.size())), piece.begin(), piece.end());
                break;
            }
        }
    }
    return b;
}

// Whether the bytes of `v` occur in `b`: a number in the narrowest of 1, 2 or 4 little-endian
// bytes that holds it (or its single-precision bits), a string as its UTF-8 bytes.
bool heldIn(const plat::Json& v, const state::Bytes& b) {
    auto has = [&b](const state::Bytes& needle) {
        return std::search(b.begin(), b.end(), needle.begin(), needle.end()) != b.end();
    };
    auto le = [](uint32_t u, size_t n) {
        state::Bytes out;
        for (size_t k = 0; k < n; ++k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
        return out;
    };
    if (v.isNull() || v.isBool()) return true;
    if (v.isString()) return has(state::Bytes(v.asString().begin(), v.asString().end()));
    if (!v.isNumber()) return false;
    const double d = v.asNumber();
    const float f = static_cast<float>(d);
    if (has(le(std::bit_cast<uint32_t>(f), 4))) return true;
    if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
    const auto i = static_cast<int32_t>(d);
    const auto u = static_cast<uint32_t>(i);
    if (i >= -128 && i <= 255 && has(le(u, 1))) return true;
    if (i >= -32768 && i <= 65535 && has(le(u, 2))) return true;
    return has(le(u, 4));
}

// Every value of `live` that is neither the default (`fresh`, same place) nor the lived-in
// value (`lived`) nor held in the damaged bytes: what the game would have made up.
void inventedValues(const plat::Json& live, const plat::Json* fresh, const plat::Json* lived,
                    const state::Bytes& damaged, const std::string& where, std::vector<std::string>& out) {
    if (live.isObject()) {
        for (const auto& [k, v] : live.asObject())
            inventedValues(v, fresh ? fresh->find(k) : nullptr, lived ? lived->find(k) : nullptr, damaged,
                           where + "." + k, out);
        return;
    }
    if (live.isArray()) {
        for (size_t i = 0; i < live.size(); ++i)
            inventedValues(live.at(i), fresh && i < fresh->size() ? &fresh->at(i) : nullptr,
                           lived && i < lived->size() ? &lived->at(i) : nullptr, damaged,
                           where + "[" + std::to_string(i) + "]", out);
        return;
    }
    if ((fresh && live.dump() == fresh->dump()) || (lived && live.dump() == lived->dump())) return;
    if (!heldIn(live, damaged)) out.push_back(where + " = " + live.dump());
}

size_t linesWith(const plat::HeadlessBackend& backend, const std::string& a, const std::string& b) {
    size_t n = 0;
    for (const auto& l : backend.logs)
        if (l.message.find(a) != std::string::npos && l.message.find(b) != std::string::npos) ++n;
    return n;
}

class CorruptFile : public ::testing::TestWithParam<size_t> {};

TEST_P(CorruptFile, TheGameStartsSetsTheBadFileAsideAndPlaysOn) {
    const size_t index = GetParam();
    const long long cases = count(100, 1000, /*divisible=*/true);
    const auto lived = livedInFiles();
    const auto fresh = firstStartFiles();
    SaveSet expectLived, expectFresh;
    for (size_t i = 0; i < 6; ++i) {
        decodeInto(i, lived[i], expectLived[i]);
        decodeInto(i, fresh[i], expectFresh[i]);
    }
    const std::string file = expectLived[index].file;
    const ScratchDir scratch("corrupt-" + file);
    const std::string dir = scratch.path() + "/data";
    const std::string path = dir + "/" + file;
    long long refused = 0;
    long long salvaged = 0;

    for (long long c = 0; c < cases; ++c) {
        const uint64_t seed = index * 1000003ULL + static_cast<uint64_t>(c);
        std::mt19937_64 rng(seed);
        auto files = lived;
        files[index] = damage(files[index], rng, c % 3 == 2);
        FileState oracle;
        decodeInto(index, files[index], oracle);
        SCOPED_TRACE("case " + std::to_string(c) + " (seed " + std::to_string(seed) + "), " + file + " = " +
                     hex(files[index], 2048));
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFiles(dir, files);

        resetClassStorage();
        plat::World world;
        plat::HeadlessBackend backend(world);
        world.app().setDataDir(dir);
        world.random().setSeed(seed);
        registerScenes(world);
        ASSERT_TRUE(world.loadSceneNow(world.firstScene()));
        backend.runFrames(1);   // the stores start: they load, and save at once

        const plat::Json live = plat::DumpRegistry::dump(world);
        if (!oracle.decodes) {
            ++refused;
            ASSERT_TRUE(fs::exists(path + ".corrupt")) << "refused (" << oracle.error << ") but not set aside";
            EXPECT_EQ(readBytes(path + ".corrupt"), files[index]);
            EXPECT_EQ(linesWith(backend, file, ".corrupt"), 1u);
            const plat::Json* section = live.find(expectFresh[index].section);
            ASSERT_TRUE(section);
            if (oracle.salvaged.isNull()) {
                EXPECT_EQ(section->dump(), expectFresh[index].json.dump()) << "nothing to salvage, yet not the defaults";
            } else {
                ++salvaged;
            }
            std::vector<std::string> invented;
            inventedValues(*section, &expectFresh[index].json, &expectLived[index].json, files[index],
                           expectFresh[index].section, invented);
            EXPECT_TRUE(invented.empty()) << "values the file did not hold: " << ::testing::PrintToString(invented);
            FileState rewritten;
            decodeInto(index, readBytes(path), rewritten);
            EXPECT_TRUE(rewritten.decodes) << "the start did not write a good " << file << ": " << rewritten.error;
        } else {
            EXPECT_FALSE(fs::exists(path + ".corrupt")) << "a file that decodes was set aside";
            EXPECT_EQ(linesWith(backend, file, "unusable"), 0u);
        }
        for (size_t i = 0; i < 6; ++i) {
            if (i == index) continue;
            const plat::Json* section = live.find(expectLived[i].section);
            ASSERT_TRUE(section) << "the dump lacks " << expectLived[i].section;
            EXPECT_EQ(section->dump(), expectLived[i].json.dump()) << expectLived[i].file << " did not load";
        }

        // The player presses start and plays on for a while.
        plat::Driver driver(world, backend);
        std::ostringstream out, err;
        ASSERT_EQ(driver.runScriptText("click StartButton\n", out, err), plat::Driver::kOk) << err.str();
        InvariantWatch watch;
        for (int f = 0; f < 240; ++f) {
            backend.runFrames(1);
            const std::string bad = watch.queueBreaks(world);
            ASSERT_TRUE(bad.empty()) << "frame " << f << " of play in " << world.activeScene() << ": " << bad;
        }
        const SaveSet after = readSaveSet(dir);
        for (const FileState& f : after) {
            EXPECT_TRUE(f.exists) << f.file;
            EXPECT_TRUE(f.decodes) << f.file << ": " << f.error;
        }
        for (size_t i = 0; i < 6; ++i) {
            if (i == index) continue;
            EXPECT_FALSE(fs::exists(dir + "/" + after[i].file + ".corrupt"));
        }
        if (::testing::Test::HasFailure()) return;
    }
    std::cout << file << ": " << cases << " damaged copies, " << refused << " refused and set aside ("
              << salvaged << " with values salvaged), " << cases - refused << " still decoded\n";
}

std::string fileLabel(const ::testing::TestParamInfo<size_t>& i) {
    static const char* const names[] = {"Player", "Option", "Cats", "Can", "Item", "Quest"};
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(EachFile, CorruptFile, ::testing::Range<size_t>(0, 6), fileLabel);

}  // namespace
}  // namespace hardening
