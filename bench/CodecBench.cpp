// The save codec: encoding and decoding each of the six files, for the graphs a first start
// writes and for a lived-in profile (every member away from its default), plus the six files
// together, which is what a frame of play saves and what bench/compare-reference.sh sets
// beside the reference serializer.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "state/SaveCodec.h"
#include "state/SampleGraphs.h"

namespace {

struct FileCase {
    std::string name;
    std::function<state::Bytes()> encode;
    std::function<bool(state::ByteView)> decode;   // true when the bytes decoded
};

template <class T>
std::function<bool(state::ByteView)> decoder(state::Decoded<T> (*fn)(state::ByteView)) {
    return [fn](state::ByteView b) {
        auto d = fn(b);
        benchmark::DoNotOptimize(d);
        return d.value.has_value();
    };
}

// The decoder of each file, by the file name the samples use.
std::function<bool(state::ByteView)> decoderFor(const std::string& file) {
    using namespace state;
    if (file.find("playerInfo") != std::string::npos) return decoder(decodePlayer);
    if (file.find("optionInfo") != std::string::npos) return decoder(decodeOption);
    if (file.find("catsInfo") != std::string::npos) return decoder(decodeCats);
    if (file.find("CanInfo") != std::string::npos) return decoder(decodeCans);
    if (file.find("ItemInfo") != std::string::npos) return decoder(decodeItems);
    return decoder(decodeQuests);
}

// The varied sample graphs stand for a lived-in profile.
std::vector<FileCase> cases(bool livedIn) {
    std::vector<FileCase> out;
    for (auto& s : samples::sampleFiles()) {
        const bool varied = s.name.rfind("varied-", 0) == 0;
        if (varied != livedIn) continue;
        const std::string file = varied ? s.name.substr(7) : s.name;
        out.push_back({file, s.encode, decoderFor(file)});
    }
    return out;
}

void encodeOne(benchmark::State& st, const FileCase& c) {
    size_t bytes = 0;
    for (auto _ : st) {
        state::Bytes b = c.encode();
        bytes += b.size();
        benchmark::DoNotOptimize(b.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void decodeOne(benchmark::State& st, const FileCase& c) {
    const state::Bytes b = c.encode();
    if (!c.decode(b)) {
        st.SkipWithError("the sample does not decode");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(c.decode(b));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * b.size()));
}

// All six files: what one frame of play encodes, and what a start decodes.
void encodeAll(benchmark::State& st, bool livedIn) {
    const auto cs = cases(livedIn);
    for (auto _ : st)
        for (const auto& c : cs) {
            state::Bytes b = c.encode();
            benchmark::DoNotOptimize(b.data());
        }
}

void decodeAll(benchmark::State& st, bool livedIn) {
    const auto cs = cases(livedIn);
    std::vector<state::Bytes> files;
    for (const auto& c : cs) files.push_back(c.encode());
    for (auto _ : st)
        for (size_t i = 0; i < cs.size(); ++i) benchmark::DoNotOptimize(cs[i].decode(files[i]));
}

void roundTripAll(benchmark::State& st, bool livedIn) {
    const auto cs = cases(livedIn);
    for (auto _ : st)
        for (const auto& c : cs) {
            state::Bytes b = c.encode();
            benchmark::DoNotOptimize(c.decode(b));
        }
}

const bool registered = [] {
    for (bool livedIn : {false, true}) {
        const std::string graphs = livedIn ? "LivedIn" : "FirstStart";
        for (const auto& c : cases(livedIn)) {
            benchmark::RegisterBenchmark(("Encode/" + graphs + "/" + c.name).c_str(), encodeOne, c);
            benchmark::RegisterBenchmark(("Decode/" + graphs + "/" + c.name).c_str(), decodeOne, c);
        }
        benchmark::RegisterBenchmark(("EncodeSix/" + graphs).c_str(), encodeAll, livedIn);
        benchmark::RegisterBenchmark(("DecodeSix/" + graphs).c_str(), decodeAll, livedIn);
        benchmark::RegisterBenchmark(("EncodeDecodeSix/" + graphs).c_str(), roundTripAll, livedIn);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
