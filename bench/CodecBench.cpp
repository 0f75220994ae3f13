// The save codec: encoding and decoding each of the six files, for the graphs a first start
// writes and for a lived-in profile (every member away from its default), plus the six files
// together, which is what a frame of play saves and what bench/compare-reference.sh sets
// beside the reference serializer. The records are built before the timing starts, so only the
// codec is timed (and, for decoding, dropping what it decoded).
//
// The same six files through the general graph codec (GeneralEncodeSix, GeneralDecodeSix): the
// cost of the writer we used before, and of reading a file that another writer laid out
// differently, which the public decoders hand to the general reader.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "state/SampleGraphs.h"
#include "state/SaveCodec.h"
#include "state/SaveCodecGeneral.h"

namespace {

struct FileCase {
    std::string name;
    std::function<state::Bytes()> encode;
    std::function<state::Bytes()> generalEncode;
    std::function<bool(state::ByteView)> decode;          // true when the bytes decoded
    std::function<bool(state::ByteView)> generalDecode;
};

template <class T>
std::function<bool(state::ByteView)> decoder(state::Decoded<T> (*fn)(state::ByteView)) {
    return [fn](state::ByteView b) {
        auto d = fn(b);
        benchmark::DoNotOptimize(d);
        return d.value.has_value();
    };
}

// The sample's records, read back from its bytes, go to the general writer.
template <class T>
FileCase fileCase(const std::string& file, const samples::SampleFile& s,
                  state::Decoded<T> (*decode)(state::ByteView),
                  state::Decoded<T> (*generalDecode)(state::ByteView),
                  state::Bytes (*generalEncode)(const T&)) {
    const state::Decoded<T> records = decode(s.encode());
    if (!records) return {file, s.encode, {}, decoder(decode), decoder(generalDecode)};
    return {file, s.encode, [r = *records.value, generalEncode] { return generalEncode(r); },
            decoder(decode), decoder(generalDecode)};
}

// The codecs of each file, by the file name the samples use.
FileCase caseFor(const std::string& file, const samples::SampleFile& s) {
    using namespace state;
    if (file.find("playerInfo") != std::string::npos)
        return fileCase(file, s, decodePlayer, general::decodePlayer, general::encodePlayer);
    if (file.find("optionInfo") != std::string::npos)
        return fileCase(file, s, decodeOption, general::decodeOption, general::encodeOption);
    if (file.find("catsInfo") != std::string::npos)
        return fileCase(file, s, decodeCats, general::decodeCats, general::encodeCats);
    if (file.find("CanInfo") != std::string::npos)
        return fileCase(file, s, decodeCans, general::decodeCans, general::encodeCans);
    if (file.find("ItemInfo") != std::string::npos)
        return fileCase(file, s, decodeItems, general::decodeItems, general::encodeItems);
    return fileCase(file, s, decodeQuests, general::decodeQuests, general::encodeQuests);
}

// The varied sample graphs stand for a lived-in profile.
std::vector<FileCase> cases(bool livedIn) {
    std::vector<FileCase> out;
    for (auto& s : samples::sampleFiles()) {
        const bool varied = s.name.rfind("varied-", 0) == 0;
        if (varied != livedIn) continue;
        out.push_back(caseFor(varied ? s.name.substr(7) : s.name, s));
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
void encodeAll(benchmark::State& st, bool livedIn, bool general) {
    const auto cs = cases(livedIn);
    for (const auto& c : cs)
        if (general && !c.generalEncode) {
            st.SkipWithError("a sample does not decode");
            return;
        }
    for (auto _ : st)
        for (const auto& c : cs) {
            state::Bytes b = general ? c.generalEncode() : c.encode();
            benchmark::DoNotOptimize(b.data());
        }
}

void decodeAll(benchmark::State& st, bool livedIn, bool general) {
    const auto cs = cases(livedIn);
    std::vector<state::Bytes> files;
    for (const auto& c : cs) files.push_back(c.encode());
    for (size_t i = 0; i < cs.size(); ++i)
        if (!(general ? cs[i].generalDecode : cs[i].decode)(files[i])) {
            st.SkipWithError("a sample does not decode");
            return;
        }
    for (auto _ : st)
        for (size_t i = 0; i < cs.size(); ++i)
            benchmark::DoNotOptimize(general ? cs[i].generalDecode(files[i])
                                             : cs[i].decode(files[i]));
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
        benchmark::RegisterBenchmark(("EncodeSix/" + graphs).c_str(), encodeAll, livedIn, false);
        benchmark::RegisterBenchmark(("DecodeSix/" + graphs).c_str(), decodeAll, livedIn, false);
        benchmark::RegisterBenchmark(("EncodeDecodeSix/" + graphs).c_str(), roundTripAll, livedIn);
        benchmark::RegisterBenchmark(("GeneralEncodeSix/" + graphs).c_str(), encodeAll, livedIn,
                                     true);
        benchmark::RegisterBenchmark(("GeneralDecodeSix/" + graphs).c_str(), decodeAll, livedIn,
                                     true);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
