// Fuzz target for the save-file reader: any bytes at all must give a graph or an error message,
// never a crash, an overread or a runaway allocation; and whatever decodes as a save record must
// write back to bytes that decode to the same record.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "state/NrbfReader.h"
#include "state/SaveCodec.h"

namespace {

template <class T>
void roundTrip(state::ByteView in, state::Decoded<T> (*decode)(state::ByteView),
               state::Bytes (*encode)(const T&)) {
    state::Decoded<T> d = decode(in);
    if (!d) {
        if (d.error.empty()) std::abort();   // every refusal says why
        return;
    }
    const state::Bytes once = encode(*d.value);
    state::Decoded<T> again = decode(once);
    if (!again || encode(*again.value) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const state::ByteView in(data, size);
    const nrbf::DecodeResult r = nrbf::decode(in);
    if (!r.graph && r.error.empty()) std::abort();
    roundTrip(in, state::decodePlayer, state::encodePlayer);
    roundTrip(in, state::decodeOption, state::encodeOption);
    roundTrip(in, state::decodeCats, state::encodeCats);
    roundTrip(in, state::decodeCans, state::encodeCans);
    roundTrip(in, state::decodeItems, state::encodeItems);
    roundTrip(in, state::decodeQuests, state::encodeQuests);
    return 0;
}
