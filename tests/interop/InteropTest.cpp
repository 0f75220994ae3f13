// Our save files against the reference serializer itself (Debian's mono): the same bytes for the
// same graphs, it reads our files with the same values, and we read its files. Records.cs and
// Interop.cs beside this file are compiled with mcs when the test runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "state/SampleGraphs.h"
#include "state/SaveCodec.h"

namespace fs = std::filesystem;
using state::Bytes;

namespace {

// Walks PATH from left to right and returns the first match that passes the execute check. An
// unset PATH or no match gives an empty string, which SetUpTestSuite takes to mean the tool is not
// installed.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry stands for the current directory: "/usr/bin::/bin" splits into
        // "/usr/bin", "" and "/bin", and the middle one is searched as ".".
        const fs::path p = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// Runs a program without a shell; its standard output goes to `out`.
int run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    // argv[0] must be a path, as execv does not search PATH; findOnPath supplies one. The result
    // is the exit code, or -1 when the pipe or fork fails or the child ends by a signal. An exec
    // that fails comes back as 127.
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::dup2(pipeFd[1], STDOUT_FILENO);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        // execv wants a null-terminated array of mutable pointers. These point into the child's
        // own copy of argv, which lives until exec replaces the process.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    // The pipe is drained before waitpid: a child with more output than the pipe holds would block
    // on its write and never exit if the parent waited first. The parent's write end has to be
    // closed by now, or read would never reach the end.
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives empty bytes and no error, so a missing file shows up only in
// the caller's comparison or decode.
Bytes readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The values of a record, in the form Interop.cs prints them.
std::string value(int v) { return std::to_string(v); }
// Without this overload a bool would be promoted to int and print as 1 or 0.
std::string value(bool b) { return b ? "true" : "false"; }
// Prints the bit pattern, so the comparison is exact and does not depend on how either side
// formats decimals: 1.0f gives f3F800000, and -0.0f (f80000000) stays distinct from 0.0f.
std::string value(float f) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "f%08X", std::bit_cast<uint32_t>(f));
    return buf;
}
// Null and empty stay distinct: no value prints "null", an empty string a bare "s". The bytes go
// out in hex, so commas or line ends in a name cannot disturb the line format; "AB" gives s4142.
std::string value(const std::optional<std::string>& s) {
    if (!s) return "null";
    std::string out = "s";
    char buf[4];
    // The unsigned type matters from 0x80 up: where char is signed, 0xEA would be formatted as
    // ffffffea and cut to "fff" by the four-byte buffer.
    for (unsigned char c : *s) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// Names, order and punctuation are compared with what Interop.cs prints, so a change here needs
// the same change there.
std::string describe(const Player& p) {
    std::string coupon = "[";
    for (size_t k = 0; k < p.coupon.size(); ++k) coupon += (k ? "," : "") + value(p.coupon[k]);
    coupon += "]";
    return "Player{newPlayer=" + value(p.newPlayer) + ",tutorial=" + value(p.tutorial) +
           ",Gold=" + value(p.Gold) + ",Dia=" + value(p.Dia) + ",TotalGold=" + value(p.getTotalGold()) +
           ",TotalDia=" + value(p.getTotalDia()) + ",Life=" + value(p.Life) +
           ",maxLife=" + value(p.maxLife) + ",curCan=" + value(p.curCan) +
           ",totalCan=" + value(p.totalCan) + ",bestCan=" + value(p.bestCan) +
           ",failCan=" + value(p.failCan) + ",brokenheart=" + value(p.brokenheart) +
           ",exp=" + value(p.exp) + ",awareness=" + value(p.awareness) +
           ",achRate=" + value(p.achRate) + ",resetGameFlag=" + value(p.resetGameFlag) +
           ",stage=" + value(p.stage) + ",catNum=" + value(p.catNum) +
           ",maxCatNum=" + value(p.maxCatNum) + ",tablecloth=" + value(p.tablecloth) +
           ",curMap=" + value(p.curMap) + ",curDay=" + value(p.curDay) + ",coupon=" + coupon + "}\n";
}
std::string describe(const Option& o) {
    return "Option{bgmVol=" + value(o.bgmVol) + ",seVol=" + value(o.seVol) +
           ",uiseVol=" + value(o.uiseVol) + ",vib=" + value(o.vib) +
           ",uiGuide=" + value(o.uiGuide) + "}\n";
}
// record() gives one list element without a line end; describe() gives a whole file's text and
// ends its lines itself.
std::string record(const Cats& c) {
    return "Cats{exp=" + value(c.exp) + ",level=" + value(c.level) + ",maxExp=" + value(c.maxExp) +
           ",openFlag=" + value(c.openFlag) + "}";
}
std::string record(const CanData& c) {
    return "CanData{openFlag=" + value(c.openFlag) + ",curLevel=" + value(c.curLevel) + "}";
}
std::string record(const Items& i) {
    return "Items{name=" + value(i.name) + ",type=" + value(i.type) +
           ",possession=" + value(i.possession) + "}";
}
std::string record(const Quest& q) {
    return "Quest{name=" + value(q.name) + ",step=" + value(q.step) + ",clear=" + value(q.clear) + "}";
}
// The element type picks the record() overload. The count comes first, so an empty list still
// prints "list 0" and a lost element already shows in the first line.
template <class T>
std::string describe(const std::vector<T>& list) {
    std::string out = "list " + std::to_string(list.size()) + "\n";
    for (const T& t : list) out += record(t) + "\n";
    return out;
}

// Decodes a file of the sample set with our reader and describes it; the error on failure.
std::string describeFile(const std::string& name, const Bytes& b) {
    // Serves the result types of all the decoders called below. A failed decode becomes text too,
    // so it appears in the comparison under its file name and no missing value is dereferenced.
    auto show = [](auto decoded) {
        return decoded ? describe(*decoded.value) : "error: " + decoded.error + "\n";
    };
    // Matching on part of the name lets prefixes vary: "varied-playerInfo.dat" goes to the player
    // decoder. Quests are the fallback, so a new kind of file needs a branch before the last line.
    if (name.find("playerInfo") != std::string::npos) return show(state::decodePlayer(b));
    if (name.find("optionInfo") != std::string::npos) return show(state::decodeOption(b));
    if (name.find("catsInfo") != std::string::npos) return show(state::decodeCats(b));
    if (name.find("CanInfo") != std::string::npos) return show(state::decodeCans(b));
    if (name.find("ItemInfo") != std::string::npos) return show(state::decodeItems(b));
    return show(state::decodeQuests(b));
}

// The tests compare the text of a whole folder at once, so the files must come in the same order
// as in the reference program's output.
std::vector<std::string> sortedNames() {
    std::vector<std::string> names;
    for (const auto& f : samples::sampleFiles()) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The suite builds both file sets once and the tests then only read them. Set-up leaves its
// outcome in two strings, which SetUp turns into a skip (skipReason) or a failure (setupError) for
// each test.
class Interop : public ::testing::Test {
protected:
    static inline std::string mono, mcs, skipReason, setupError;
    static inline fs::path work;

    static void SetUpTestSuite() {
        mono = findOnPath("mono");
        mcs = findOnPath("mcs");
        if (mono.empty() || mcs.empty()) {
            skipReason = "mono is not installed (apt-get install mono-mcs mono-runtime): the "
                         "save-format interop test needs the reference serializer";
            return;
        }
        // One folder per process: CTest runs these tests as parallel processes.
        work = fs::path(::testing::TempDir()) / ("catcounter-interop-" + std::to_string(::getpid()));
        // Process ids are reused, so a killed run may have left a folder of this name; its files
        // must not pass for fresh output.
        fs::remove_all(work);
        fs::create_directories(work / "reference");
        fs::create_directories(work / "ours");
        const std::string src = CATCOUNTER_INTEROP_DIR;
        const std::string lib = (work / "Assembly-CSharp.dll").string();
        const std::string exe = (work / "Interop.exe").string();
        // The order counts: Interop.exe links against the library, and || stops before the second
        // compile if the first one fails.
        if (run({mcs, "-nologo", "-target:library", "-out:" + lib, src + "/Records.cs"}) != 0 ||
            run({mcs, "-nologo", "-out:" + exe, "-r:" + lib, src + "/Interop.cs"}) != 0) {
            setupError = "mcs could not compile the C# records";
            return;
        }
        if (run({mono, exe, "write", (work / "reference").string()}) != 0) {
            setupError = "the reference serializer could not write its files";
            return;
        }
        // Each ofstream is a temporary that closes at the end of its statement, so the files are
        // complete before a test hands the folder to mono.
        for (const auto& f : samples::sampleFiles()) {
            const Bytes b = f.encode();
            std::ofstream(work / "ours" / f.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        }
    }

    static void TearDownTestSuite() {
        // With an error_code a failed removal does not throw out of the tear-down. The path is
        // still empty when mono was not found.
        std::error_code ec;
        if (!work.empty()) fs::remove_all(work, ec);
    }

    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(setupError.empty()) << setupError;
    }

    // EXPECT is used because ASSERT's bare return does not compile in a function that returns a
    // value. After a failure the output read so far is still returned.
    static std::string referenceDescribe(const fs::path& dir) {
        std::string out;
        EXPECT_EQ(run({mono, (work / "Interop.exe").string(), "describe", dir.string()}, &out), 0);
        return out;
    }
};

}  // namespace

TEST_F(Interop, OurBytesAreTheReferenceSerializers) {
    for (const auto& f : samples::sampleFiles())
        EXPECT_EQ(f.encode(), readBytes(work / "reference" / f.name)) << f.name;
}

// Both readers get the same files from "ours", so a difference lies in how a value is read, not in
// which bytes were written.
TEST_F(Interop, TheReferenceSerializerReadsOurFilesWithTheSameValues) {
    std::string ours;
    for (const std::string& name : sortedNames())
        ours += "file " + name + "\n" + describeFile(name, readBytes(work / "ours" / name));
    EXPECT_EQ(referenceDescribe(work / "ours"), ours);
}

TEST_F(Interop, WeReadTheReferenceSerializersFiles) {
    std::string ours;
    for (const std::string& name : sortedNames())
        ours += "file " + name + "\n" + describeFile(name, readBytes(work / "reference" / name));
    EXPECT_EQ(ours, referenceDescribe(work / "reference"));
    // And the values are the graphs that were written.
    auto player = state::decodePlayer(readBytes(work / "reference" / "varied-playerInfo.dat"));
    // The text comparison would also pass if both readers made the same mistake, so two graphs are
    // checked against the samples in memory. ASSERT stops before a failed result is dereferenced.
    ASSERT_TRUE(player) << player.error;
    EXPECT_EQ(*player.value, samples::variedPlayer());
    auto quests = state::decodeQuests(readBytes(work / "reference" / "varied-QuestInfo.dat"));
    ASSERT_TRUE(quests) << quests.error;
    EXPECT_EQ(*quests.value, samples::variedQuests());
}
