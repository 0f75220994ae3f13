// Fuzz target for the save-file reader: any bytes at all must give a graph or an error message,
// never a crash, an overread or a runaway allocation; and whatever decodes as a save record must
// write back to bytes that decode to the same record.
//
// Each of the six file decoders is also checked against the general codec it stands in for:
// the fast reader may only take what the general reader reads, as the same records; the public
// decoder answers as the general reader does (records, or refusal and message); and the fast
// writer writes the general writer's bytes for every record that the input decoded to.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "state/NrbfReader.h"
#include "state/SaveCodec.h"
#include "state/SaveCodecFast.h"
#include "state/SaveCodecGeneral.h"

namespace {

template <class T>
struct Codecs {
    std::optional<T> (*fastDecode)(state::ByteView);
    state::Decoded<T> (*generalDecode)(state::ByteView);
    state::Decoded<T> (*decode)(state::ByteView);
    state::Bytes (*fastEncode)(const T&);
    state::Bytes (*generalEncode)(const T&);
    state::Bytes (*encode)(const T&);
};

template <class T>
void check(state::ByteView in, const Codecs<T>& c) {
    // Records are compared by their general encoding, which tells every value apart (NaN too).
    const state::Decoded<T> general = c.generalDecode(in);
    if (!general && general.error.empty()) std::abort();   // every refusal says why
    const std::optional<T> fast = c.fastDecode(in);
    if (fast && (!general || c.generalEncode(*fast) != c.generalEncode(*general.value)))
        std::abort();   // the fast reader took what the general one refuses or reads otherwise
    const state::Decoded<T> d = c.decode(in);
    if (d.value.has_value() != general.value.has_value() || d.error != general.error) std::abort();
    if (!d) return;
    const state::Bytes once = c.encode(*d.value);
    if (once != c.generalEncode(*d.value) || once != c.generalEncode(*general.value)) std::abort();
    if (c.fastEncode(*d.value) != once) std::abort();
    // What we write is read back by the fast reader, as the same records.
    const std::optional<T> again = c.fastDecode(once);
    if (!again || c.encode(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace state;
    const ByteView in(data, size);
    const nrbf::DecodeResult r = nrbf::decode(in);
    if (!r.graph && r.error.empty()) std::abort();
    check<Player>(in, {fast::decodePlayer, general::decodePlayer, decodePlayer, fast::encodePlayer,
                       general::encodePlayer, encodePlayer});
    check<Option>(in, {fast::decodeOption, general::decodeOption, decodeOption, fast::encodeOption,
                       general::encodeOption, encodeOption});
    check<std::vector<Cats>>(in, {fast::decodeCats, general::decodeCats, decodeCats,
                                  fast::encodeCats, general::encodeCats, encodeCats});
    check<std::vector<CanData>>(in, {fast::decodeCans, general::decodeCans, decodeCans,
                                     fast::encodeCans, general::encodeCans, encodeCans});
    check<std::vector<Items>>(in, {fast::decodeItems, general::decodeItems, decodeItems,
                                   fast::encodeItems, general::encodeItems, encodeItems});
    check<std::vector<Quest>>(in, {fast::decodeQuests, general::decodeQuests, decodeQuests,
                                   fast::encodeQuests, general::encodeQuests, encodeQuests});
    return 0;
}
