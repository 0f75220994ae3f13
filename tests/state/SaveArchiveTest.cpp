// The profile archive: what we pack reads back, what `tar` packs reads too, and a damaged or
// foreign archive is refused before anything would be replaced.
#include "state/SaveArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Loads the reference files from the golden folder beside this source file, in the order of
// kSaveFiles. The tests below rely on the player file being first.
std::vector<state::ArchiveFile> goldenFiles() {
    std::vector<state::ArchiveFile> files;
    for (const char* f : state::kSaveFiles) {
        const std::string dir = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'));
        std::ifstream in(dir + "/golden" + f, std::ios::binary);
        // The entry is joined straight onto "golden", so it brings its own leading slash; f + 1
        // drops that slash for the name inside the archive.
        files.push_back({f + 1, state::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
        // A file that cannot be opened reads as no bytes, so it is reported here by name. An
        // ASSERT would not compile in a function that returns a value.
        EXPECT_FALSE(files.back().bytes.empty()) << f;
    }
    return files;
}

state::Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return state::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SaveArchive, PackedProfileReadsBackByteForByte) {
    const auto files = goldenFiles();
    const state::Bytes archive = state::packSaveArchive(files);
    // A tar archive is made of 512-byte blocks, with headers and contents both padded to that
    // size.
    EXPECT_EQ(archive.size() % 512, 0u);
    const auto u = state::unpackSaveArchive(archive);
    ASSERT_TRUE(u.ok()) << u.error;
    // Stops the test before the loop, which would otherwise index past the end of a shorter
    // result.
    ASSERT_EQ(u.files.size(), 6u);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(u.files[i].name, files[i].name);
        EXPECT_EQ(u.files[i].bytes, files[i].bytes);
    }
    EXPECT_EQ(state::packSaveArchive(files), archive);   // no time stamps: the same bytes each time
}

TEST(SaveArchive, ReadsWhatTarWritesAndTarReadsWhatWeWrite) {
    const fs::path dir = fs::path(::testing::TempDir()) / "archive-tar";
    // The folder may be left over from an earlier run, and old files in it would be packed along
    // with the new ones.
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
    fs::create_directories(dir / "out");
    const auto files = goldenFiles();
    // The stream is a temporary that closes at the end of the statement, so the contents are on
    // disk before tar reads them.
    for (const auto& f : files) std::ofstream(dir / "profile" / f.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    // A folder archived whole ("./name" entries and a folder entry) and the two formats of GNU tar.
    for (const char* how : {"--format=gnu -C profile .", "--format=ustar -C profile playerInfo.dat catsInfo.dat",
                            "--format=posix -C profile ."}) {
        SCOPED_TRACE(how);
        const std::string cmd = "cd '" + dir.string() + "' && tar -cf made.tar " + how;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const auto u = state::unpackSaveArchive(readAll(dir / "made.tar"));
        ASSERT_TRUE(u.ok()) << u.error;
        // For a whole folder, tar stores entries in the order the directory lists them, so this
        // expects the player file first whatever its place in the archive.
        EXPECT_EQ(u.files.front().bytes, files.front().bytes);
        // Two is the lower bound because the ustar run packs just two files.
        EXPECT_GE(u.files.size(), 2u);
    }
    const state::Bytes ours = state::packSaveArchive(files);
    std::ofstream(dir / "ours.tar", std::ios::binary).write(reinterpret_cast<const char*>(ours.data()), static_cast<std::streamsize>(ours.size()));
    ASSERT_EQ(std::system(("cd '" + dir.string() + "' && tar -xf ours.tar -C out").c_str()), 0);
    for (const auto& f : files) EXPECT_EQ(readAll(dir / "out" / f.name), f.bytes) << f.name;
}

TEST(SaveArchive, DamagedOrForeignArchivesAreRefusedWithAReason) {
    const auto files = goldenFiles();
    const state::Bytes good = state::packSaveArchive(files);
    // Packs the set again without one file, so headers and checksums are right and the missing
    // name is the one thing to object to.
    auto without = [&](const std::string& name) {
        std::vector<state::ArchiveFile> f;
        for (const auto& x : files)
            if (x.name != name) f.push_back(x);
        return state::packSaveArchive(f);
    };
    auto twice = files;
    twice.push_back(files[0]);
    auto badPlayer = files;
    // The damage is done before packing, so the header checksum covers a consistent entry and the
    // fault has to be found in the player file's own contents.
    badPlayer[0].bytes[badPlayer[0].bytes.size() / 2] ^= 0x5a;
    badPlayer[0].bytes.resize(badPlayer[0].bytes.size() - 7);
    state::Bytes badSum = good;
    // The stored checksum stays as it was, while the header bytes now add up to one more or one
    // less.
    badSum[3] ^= 1;   // a letter of the first name
    // Keeps the first 512-byte header and 188 bytes of the contents it announces.
    state::Bytes cut(good.begin(), good.begin() + 700);
    state::Bytes bigSize = good;
    // Eleven octal sevens are 8589934591, one byte short of 8 GiB and far past the end of this
    // archive.
    std::memcpy(bigSize.data() + 124, "77777777777", 11);   // the size field, checksum fixed below
    {
        // The checksum is the sum of the header's bytes with its own eight counted as spaces.
        // Without the new sum the archive would be refused as damaged before its size was looked
        // at. Six octal digits are enough, since 512 bytes of 255 give 377000 in octal.
        uint32_t sum = 0;
        for (size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : bigSize[i];
        std::snprintf(reinterpret_cast<char*>(bigSize.data() + 148), 8, "%06o", sum);
    }
    // Four full blocks, so the length is plausible and the refusal must come from the content.
    const state::Bytes text = [] { std::string s(2048, 'x'); return state::Bytes(s.begin(), s.end()); }();

    struct Case {
        const char* what;
        state::Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not an archive", text, "not a saved-game archive"},
        {"bad header checksum", badSum, "damaged"},
        {"cut short", cut, "cut short"},
        {"a size past the end", bigSize, "cut short"},
        {"damaged player file", state::packSaveArchive(badPlayer), "playerInfo.dat in the archive is damaged"},
        {"no player file", without("playerInfo.dat"), "no playerInfo.dat"},
        {"a file twice", state::packSaveArchive(twice), "twice"},
        {"huge", state::Bytes(state::kMaxArchiveBytes + 1, 0), "larger"},
    };
    // A refusal must also hand over no files, so a caller cannot pick up half a profile; the
    // reason is matched as a part of the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto u = state::unpackSaveArchive(c.bytes);
        EXPECT_FALSE(u.ok());
        EXPECT_TRUE(u.files.empty());
        EXPECT_NE(u.error.find(c.reason), std::string::npos) << u.error;
    }
    // Five files without the quests still make a profile: the quests start afresh.
    EXPECT_TRUE(state::unpackSaveArchive(without("QuestInfo.dat")).ok());
}
