// Every input the fuzzer ever tripped on, and its seed corpus, through every decoder: each gives
// a record or an error message, and a decoded record writes back to bytes that decode the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/NrbfReader.h"
#include "state/StoreFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs stored inputs through the graph reader and all six record decoders, whichever record a file
// was meant for. A refusal must carry an error message. A decoded record is encoded, decoded and
// encoded again, and the two encodings must match. The input itself is not compared, since a
// readable file may be laid out differently from what the encoder writes.
template <class T>
void roundTrip(const state::Bytes& in, state::Decoded<T> (*decode)(state::ByteView),
               state::Bytes (*encode)(const T&), const std::string& label) {
    state::Decoded<T> d = decode(in);
    if (!d) {
        EXPECT_FALSE(d.error.empty()) << label;
        return;
    }
    const state::Bytes once = encode(*d.value);
    state::Decoded<T> again = decode(once);
    ASSERT_TRUE(again) << label << ": " << again.error;
    EXPECT_EQ(encode(*again.value), once) << label;
}

}  // namespace

TEST(ReaderRegression, FuzzCasesAndSeedsDecodeOrFailCleanly) {
    // The inputs are found relative to this source file, so the source tree must be present when
    // the tests run.
    const fs::path here = fs::path(__FILE__).parent_path();
    size_t files = 0;
    for (const fs::path& dir : {here / "fuzz-regressions", here.parent_path().parent_path() / "fuzz" / "corpus"}) {
        // Either directory may be absent; the count at the end fails only if no input was found in
        // both.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() == ".md") continue;
            const state::Bytes in = test::readBytes(e.path().string());
            const std::string label = e.path().filename().string();
            const auto r = nrbf::decode(in);
            if (!r.graph) {
                EXPECT_FALSE(r.error.empty()) << label;
            }
            roundTrip(in, state::decodePlayer, state::encodePlayer, label);
            roundTrip(in, state::decodeOption, state::encodeOption, label);
            roundTrip(in, state::decodeCats, state::encodeCats, label);
            roundTrip(in, state::decodeCans, state::encodeCans, label);
            roundTrip(in, state::decodeItems, state::encodeItems, label);
            roundTrip(in, state::decodeQuests, state::encodeQuests, label);
            ++files;
        }
    }
    EXPECT_GT(files, 0u) << "no seed corpus found beside the tests";
}
