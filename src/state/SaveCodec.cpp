#include "state/SaveCodec.h"

#include "state/SaveCodecFast.h"
#include "state/SaveCodecGeneral.h"

// Every file is written by the fast codec, which gives the general writer's bytes without
// building a graph. A file is read by the fast codec when it is laid out as we write it (the
// files this game wrote, and the reference serializer's), and otherwise by the general reader,
// which reads any stream, explains what is wrong with a bad one and salvages what it can.
namespace state {
namespace {

template <class T>
Decoded<T> decodeEither(ByteView bytes, std::optional<T> (*fast)(ByteView),
                        Decoded<T> (*general)(ByteView)) {
    if (std::optional<T> v = fast(bytes)) {
        Decoded<T> d;
        d.value = std::move(v);
        return d;
    }
    return general(bytes);
}

}  // namespace

Bytes encodePlayer(const Player& player) { return fast::encodePlayer(player); }
Bytes encodeOption(const Option& option) { return fast::encodeOption(option); }
Bytes encodeCats(const std::vector<Cats>& cats) { return fast::encodeCats(cats); }
Bytes encodeCans(const std::vector<CanData>& cans) { return fast::encodeCans(cans); }
Bytes encodeItems(const std::vector<Items>& items) { return fast::encodeItems(items); }
Bytes encodeQuests(const std::vector<Quest>& quests) { return fast::encodeQuests(quests); }

Decoded<Player> decodePlayer(ByteView bytes) {
    return decodeEither(bytes, fast::decodePlayer, general::decodePlayer);
}
Decoded<Option> decodeOption(ByteView bytes) {
    return decodeEither(bytes, fast::decodeOption, general::decodeOption);
}
Decoded<std::vector<Cats>> decodeCats(ByteView bytes) {
    return decodeEither(bytes, fast::decodeCats, general::decodeCats);
}
Decoded<std::vector<CanData>> decodeCans(ByteView bytes) {
    return decodeEither(bytes, fast::decodeCans, general::decodeCans);
}
Decoded<std::vector<Items>> decodeItems(ByteView bytes) {
    return decodeEither(bytes, fast::decodeItems, general::decodeItems);
}
Decoded<std::vector<Quest>> decodeQuests(ByteView bytes) {
    return decodeEither(bytes, fast::decodeQuests, general::decodeQuests);
}

}  // namespace state
