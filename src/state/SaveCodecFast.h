#pragma once
// The save files without the general graph: each file is written straight into one buffer as
// the constant runs of its layout (SaveCodecLayout.h) with the member values between them, and
// read back by checking those runs and taking the values at their places. The bytes written are
// the general writer's for every input. The reader takes only streams laid out as the writer
// lays them out (member values, list sizes and capacities, string sharing and string ids may
// vary); for any other stream it gives nothing, and the caller hands the stream to the general
// reader (SaveCodecGeneral.h), which reads other writers' layouts and words the errors. Whatever
// this reader takes, the general reader takes too and reads as the same records.
#include <optional>
#include <vector>

#include "state/SaveCodec.h"

namespace state::fast {

Bytes encodePlayer(const Player& player);
Bytes encodeOption(const Option& option);
Bytes encodeCats(const std::vector<Cats>& cats);
Bytes encodeCans(const std::vector<CanData>& cans);
Bytes encodeItems(const std::vector<Items>& items);
Bytes encodeQuests(const std::vector<Quest>& quests);

std::optional<Player> decodePlayer(ByteView bytes);
std::optional<Option> decodeOption(ByteView bytes);
std::optional<std::vector<Cats>> decodeCats(ByteView bytes);
std::optional<std::vector<CanData>> decodeCans(ByteView bytes);
std::optional<std::vector<Items>> decodeItems(ByteView bytes);
std::optional<std::vector<Quest>> decodeQuests(ByteView bytes);

}  // namespace state::fast
