/*
 * Moves the six save files between disk, raw bytes and decoded JSON, and makes the scratch
 * directories they live in. One index, 0 to 5, ties everything together: it picks the file name,
 * the section name, the codec and the slot in a set. Reading a set goes from path to bytes to
 * decodeInto, while writing takes ready-encoded bytes in the same order.
 */
#include "hardening/SaveDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>

#include "state/SampleGraphs.h"
#include "state/StateJson.h"

namespace hardening {
namespace fs = std::filesystem;

namespace {

// Must stay in the order of state::kSaveFiles and of the switch in decodeInto, as all three share
// the index.
const char* const kSections[6] = {"player", "option", "cats", "cans", "items", "quests"};

// Copies one decode result into the fields common to all six types; json and salvaged are left
// untouched when the decoder gave no such value, so `out` should start fresh.
template <class T, class ToJson>
void take(const state::Decoded<T>& d, FileState& out, ToJson toJson) {
    out.decodes = d.value.has_value();
    out.error = d.error;
    if (d.value) out.json = toJson(*d.value);
    if (d.salvaged) out.salvaged = toJson(*d.salvaged);
}

}  // namespace

// The index must be below 6, because both name arrays are read before the switch, whose default
// case handles index 5.
void decodeInto(size_t index, const state::Bytes& bytes, FileState& out) {
    using namespace state;
    // The stored names begin with the slash that joins them to a directory, so the first character
    // is dropped.
    out.file = std::string(kSaveFiles[index]).substr(1);
    out.section = kSections[index];
    out.bytes = bytes;
    switch (index) {
        case 0: take(decodePlayer(bytes), out, playerJson); break;
        case 1: take(decodeOption(bytes), out, optionJson); break;
        case 2: take(decodeCats(bytes), out, catsJson); break;
        case 3: take(decodeCans(bytes), out, cansJson); break;
        case 4: take(decodeItems(bytes), out, itemsJson); break;
        default: take(decodeQuests(bytes), out, questsJson); break;
    }
}

SaveSet readSaveSet(const std::string& dir) {
    SaveSet set;
    for (size_t i = 0; i < set.size(); ++i) {
        const std::string path = dir + state::kSaveFiles[i];
        FileState& f = set[i];
        f.exists = fs::exists(path);
        if (f.exists) {
            decodeInto(i, readBytes(path), f);
        } else {
            // A missing file still gets its names; decodes stays false with an empty error, and
            // exists tells it apart from a damaged one.
            f.file = std::string(state::kSaveFiles[i]).substr(1);
            f.section = kSections[i];
        }
    }
    return set;
}

std::array<state::Bytes, 6> livedInFiles() {
    using namespace state;
    std::vector<Cats> cats = samples::variedCats();
    return {encodePlayer(samples::variedPlayer()), encodeOption(samples::variedOption()),
            encodeCats(cats),                      encodeCans(samples::variedCans()),
            encodeItems(samples::variedItems()),   encodeQuests(samples::variedQuests())};
}

std::array<state::Bytes, 6> firstStartFiles() {
    using namespace state;
    return {encodePlayer(Player{}),
            encodeOption(Option{}),
            encodeCats(std::vector<Cats>(20)),
            encodeCans(samples::firstStartCans()),
            encodeItems(samples::firstStartInventory()),
            encodeQuests(std::vector<Quest>(31))};
}

// The directory must already exist, since opening an output stream does not create it.
void writeFiles(const std::string& dir, const std::array<state::Bytes, 6>& files) {
    for (size_t i = 0; i < files.size(); ++i) writeBytes(dir + state::kSaveFiles[i], files[i]);
}

// A file that cannot be opened gives the same empty result as an empty file.
state::Bytes readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return {};
    // Opening at the end makes tellg the file size; its failure value of -1 is clamped to 0.
    state::Bytes b(static_cast<size_t>(std::max<std::streamoff>(0, f.tellg())));
    f.seekg(0);
    f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // Keeps just the bytes really read, in case the file became shorter after it was measured.
    b.resize(static_cast<size_t>(std::max<std::streamsize>(0, f.gcount())));
    return b;
}

void writeBytes(const std::string& path, const state::Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

ScratchDir::ScratchDir(const std::string& name) {
    std::string pattern = (fs::path(::testing::TempDir()) / ("catcounter-hardening-" + name + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory like " + pattern);
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    if (::testing::Test::HasFailure()) {
        std::cout << "kept for inspection: " << path_ << '\n';
        return;
    }
    // The error_code form reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// The limit counts bytes, not digits: with limit 2, the bytes 10, 175, 3 give "0aaf...".
std::string hex(const state::Bytes& bytes, size_t limit) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    if (bytes.size() > limit) s += "...";
    return s;
}

}  // namespace hardening
