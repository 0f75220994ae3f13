#pragma once
// The save files through the general graph codec (src/state/NrbfWriter.cpp and NrbfReader.cpp):
// encoding builds the object graph of the records and writes it; decoding reads any MS-NRBF
// stream and finds the records in its graph by class and member names. The public codec
// (SaveCodec.h) writes with the fast codec and reads with it where it can; this one reads every
// other stream and is what the fast codec is tested against.
#include <vector>

#include "state/SaveCodec.h"

namespace state::general {

Bytes encodePlayer(const Player& player);
Bytes encodeOption(const Option& option);
Bytes encodeCats(const std::vector<Cats>& cats);
Bytes encodeCans(const std::vector<CanData>& cans);
Bytes encodeItems(const std::vector<Items>& items);
Bytes encodeQuests(const std::vector<Quest>& quests);

Decoded<Player> decodePlayer(ByteView bytes);
Decoded<Option> decodeOption(ByteView bytes);
Decoded<std::vector<Cats>> decodeCats(ByteView bytes);
Decoded<std::vector<CanData>> decodeCans(ByteView bytes);
Decoded<std::vector<Items>> decodeItems(ByteView bytes);
Decoded<std::vector<Quest>> decodeQuests(ByteView bytes);

}  // namespace state::general
