// Damaged and differently written save files: what the reference serializer would read is read
// (a member missing, integers of other widths, bytes after the end, members in another order),
// with the patches named; a file that still does not decode gives up every member read whole
// before the damage and defaults for the rest, never a value the file did not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "state/NrbfReader.h"
#include "state/NrbfWriter.h"
#include "state/SampleGraphs.h"
#include "state/StateJson.h"
#include "state/StoreFixture.h"

using state::Bytes;

namespace {

// One of the six files, its lived-in sample, its defaults and its codec, type-erased: records
// are compared as the JSON of the dumps.
struct File {
    const char* name;          // "playerInfo.dat"
    const char* recordClass;   // the class whose members the variants change
    std::function<Bytes()> livedIn;
    plat::Json livedInJson;
    plat::Json defaultsJson;   // the records a store starts with before loading
    // The public decoder: records as JSON, salvage as JSON (null when none), error, repairs.
    struct Result {
        bool decodes = false;
        plat::Json json;
        plat::Json salvaged;
        std::string error;
        std::vector<std::string> repairs;
    };
    std::function<Result(state::ByteView)> decode;
    // `json` with member `member` of every record set to its default.
    std::function<plat::Json(plat::Json, const std::string& member)> withDefault;
};

template <class T, class ToJson>
File::Result resultOf(const state::Decoded<T>& d, ToJson toJson) {
    File::Result r;
    r.decodes = d.value.has_value();
    if (d.value) r.json = toJson(*d.value);
    if (d.salvaged) r.salvaged = toJson(*d.salvaged);
    r.error = d.error;
    r.repairs = d.repairs;
    return r;
}

// Sets `member` of one record's JSON to the default record's value.
plat::Json defaultOf(plat::Json record, const plat::Json& defaults, const std::string& member) {
    record.set(member, *defaults.find(member));
    return record;
}

template <class T, class ToJson>
File rootFile(const char* name, T livedIn, ToJson toJson, state::Decoded<T> (*decode)(state::ByteView),
              state::Bytes (*encode)(const T&)) {
    const plat::Json defaults = toJson(T{});
    return {name,
            std::string(state::Record<T>::kName) == "Player" ? "Player" : "Option",
            [=] { return encode(livedIn); },
            toJson(livedIn),
            defaults,
            [=](state::ByteView b) { return resultOf(decode(b), toJson); },
            [=](plat::Json j, const std::string& m) { return defaultOf(std::move(j), defaults, m); }};
}

template <class T, class ToJson>
File listFile(const char* name, const char* cls, std::vector<T> livedIn, ToJson toJson,
              state::Decoded<std::vector<T>> (*decode)(state::ByteView),
              state::Bytes (*encode)(const std::vector<T>&)) {
    const plat::Json one = state::recordJson(T{});
    return {name,
            cls,
            [=] { return encode(livedIn); },
            toJson(livedIn),
            plat::Json::array(),
            [=](state::ByteView b) { return resultOf(decode(b), toJson); },
            [=](plat::Json j, const std::string& m) {
                plat::Json out = plat::Json::array();
                for (size_t i = 0; i < j.size(); ++i) out.push(defaultOf(j.at(i), one, m));
                return out;
            }};
}

std::vector<File> files() {
    using namespace state;
    return {
        rootFile("playerInfo.dat", samples::variedPlayer(), playerJson, decodePlayer, encodePlayer),
        rootFile("optionInfo.dat", samples::variedOption(), optionJson, decodeOption, encodeOption),
        listFile("catsInfo.dat", "Cats", samples::variedCats(), catsJson, decodeCats, encodeCats),
        listFile("CanInfo.dat", "CanData", samples::variedCans(), cansJson, decodeCans, encodeCans),
        listFile("ItemInfo.dat", "Items", samples::variedItems(), itemsJson, decodeItems, encodeItems),
        listFile("QuestInfo.dat", "Quest", samples::variedQuests(), questsJson, decodeQuests,
                 encodeQuests),
    };
}

// The file's graph with one change made, written back by the general writer.
Bytes rewritten(const Bytes& bytes, const std::function<void(nrbf::Graph&)>& change) {
    nrbf::DecodeResult r = nrbf::decode(bytes);
    EXPECT_TRUE(r.graph) << r.error;
    if (!r.graph) return {};
    change(*r.graph);
    return nrbf::encode(*r.graph);
}

// Every record of class `cls`, with the index of member `member` in it.
void eachRecord(nrbf::Graph& g, const std::string& cls, const std::string& member,
                const std::function<void(nrbf::ClassInfo&, size_t, nrbf::ClassNode*)>& fn) {
    for (uint32_t c = 0; c < g.classes.size(); ++c) {
        nrbf::ClassInfo& info = g.classes[c];
        if (info.name != cls) continue;
        const auto it = std::find(info.memberNames.begin(), info.memberNames.end(), member);
        ASSERT_NE(it, info.memberNames.end()) << cls << "." << member;
        const auto k = static_cast<size_t>(it - info.memberNames.begin());
        fn(info, k, nullptr);
        for (nrbf::Node& n : g.nodes)
            if (auto* r = std::get_if<nrbf::ClassNode>(&n.body); r && r->classIndex == c) fn(info, k, r);
    }
}

Bytes withoutMember(const Bytes& b, const std::string& cls, const std::string& member) {
    return rewritten(b, [&](nrbf::Graph& g) {
        eachRecord(g, cls, member, [](nrbf::ClassInfo& info, size_t k, nrbf::ClassNode* r) {
            if (r) {
                r->members.erase(r->members.begin() + static_cast<std::ptrdiff_t>(k));
                return;
            }
            info.memberNames.erase(info.memberNames.begin() + static_cast<std::ptrdiff_t>(k));
            info.memberTypes.erase(info.memberTypes.begin() + static_cast<std::ptrdiff_t>(k));
        });
    });
}

// An Int32 member stored as `type`, each value as `value(old)` gives it (its bits).
Bytes withWidth(const Bytes& b, const std::string& cls, const std::string& member,
                nrbf::PrimitiveType type, const std::function<uint64_t(int32_t)>& value) {
    return rewritten(b, [&](nrbf::Graph& g) {
        eachRecord(g, cls, member, [&](nrbf::ClassInfo& info, size_t k, nrbf::ClassNode* r) {
            if (!r) {
                info.memberTypes[k].primitive = type;
                return;
            }
            auto& p = std::get<nrbf::Primitive>(r->members[k]);
            p.bits = value(p.asInt32());
            p.type = type;
        });
    });
}

Bytes reversedMembers(const Bytes& b, const std::string& cls) {
    return rewritten(b, [&](nrbf::Graph& g) {
        for (uint32_t c = 0; c < g.classes.size(); ++c) {
            nrbf::ClassInfo& info = g.classes[c];
            if (info.name != cls) continue;
            std::reverse(info.memberNames.begin(), info.memberNames.end());
            std::reverse(info.memberTypes.begin(), info.memberTypes.end());
            for (nrbf::Node& n : g.nodes)
                if (auto* r = std::get_if<nrbf::ClassNode>(&n.body); r && r->classIndex == c)
                    std::reverse(r->members.begin(), r->members.end());
        }
    });
}

struct Variant {
    const char* file;
    const char* what;
    std::function<Bytes(const File&)> bytes;
    std::function<plat::Json(const File&)> expect;   // the records it must load as
};

uint64_t asInt64(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

const File& fileNamed(const std::vector<File>& fs, const std::string& name) {
    return *std::find_if(fs.begin(), fs.end(), [&](const File& f) { return name == f.name; });
}

std::vector<Variant> variants() {
    using P = nrbf::PrimitiveType;
    auto same = [](const File& f) { return f.livedInJson; };
    auto missing = [](const char* member) {
        return [member](const File& f) { return f.withDefault(f.livedInJson, member); };
    };
    auto drop = [](const char* member) {
        return [member](const File& f) { return withoutMember(f.livedIn(), f.recordClass, member); };
    };
    return {
        // A member missing keeps its default.
        {"playerInfo.dat", "without tutorial", drop("tutorial"), missing("tutorial")},
        {"playerInfo.dat", "without coupon", drop("coupon"), missing("coupon")},
        {"optionInfo.dat", "without uiGuide", drop("uiGuide"), missing("uiGuide")},
        {"catsInfo.dat", "without level", drop("level"), missing("level")},
        {"CanInfo.dat", "without curLevel", drop("curLevel"), missing("curLevel")},
        {"ItemInfo.dat", "without type", drop("type"), missing("type")},
        {"QuestInfo.dat", "without step", drop("step"), missing("step")},
        // Integers of other widths: taken when the value fits, else the default.
        {"playerInfo.dat", "Gold as Int64",
         [](const File& f) { return withWidth(f.livedIn(), "Player", "Gold", P::Int64, asInt64); }, same},
        {"playerInfo.dat", "Dia as Int16",
         [](const File& f) {
             return withWidth(f.livedIn(), "Player", "Dia", P::Int16,
                              [](int32_t v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); });
         },
         same},
        {"playerInfo.dat", "Gold as an Int64 beyond Int32",
         [](const File& f) {
             return withWidth(f.livedIn(), "Player", "Gold", P::Int64, [](int32_t) { return uint64_t{5000000000}; });
         },
         missing("Gold")},
        {"playerInfo.dat", "Life as a UInt32 beyond Int32",
         [](const File& f) {
             return withWidth(f.livedIn(), "Player", "Life", P::UInt32, [](int32_t) { return uint64_t{0xFFFFFFFF}; });
         },
         missing("Life")},
        {"catsInfo.dat", "exp as Int64",
         [](const File& f) { return withWidth(f.livedIn(), "Cats", "exp", P::Int64, asInt64); }, same},
        {"CanInfo.dat", "curLevel as Byte",
         [](const File& f) {
             return withWidth(f.livedIn(), "CanData", "curLevel", P::Byte,
                              [](int32_t v) { return static_cast<uint64_t>(static_cast<uint8_t>(v)); });
         },
         same},
        {"ItemInfo.dat", "possession as Int64",
         [](const File& f) { return withWidth(f.livedIn(), "Items", "possession", P::Int64, asInt64); }, same},
        {"QuestInfo.dat", "step as UInt16",
         [](const File& f) {
             return withWidth(f.livedIn(), "Quest", "step", P::UInt16,
                              [](int32_t v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); });
         },
         same},
        // Bytes after the end record are ignored.
        {"playerInfo.dat", "two bytes after the end",
         [](const File& f) { Bytes b = f.livedIn(); b.push_back(0); b.push_back(0x0B); return b; }, same},
        {"optionInfo.dat", "a byte after the end",
         [](const File& f) { Bytes b = f.livedIn(); b.push_back(0xFF); return b; }, same},
        {"ItemInfo.dat", "a record's worth after the end",
         [](const File& f) { Bytes b = f.livedIn(); b.insert(b.end(), 40, 0x01); return b; }, same},
        // Members in another order are matched by name.
        {"playerInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "Player"); }, same},
        {"optionInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "Option"); }, same},
        {"catsInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "Cats"); }, same},
        {"CanInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "CanData"); }, same},
        {"ItemInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "Items"); }, same},
        {"QuestInfo.dat", "members reversed", [](const File& f) { return reversedMembers(f.livedIn(), "Quest"); }, same},
    };
}

}  // namespace

TEST(Salvage, WhatTheReferenceReadsIsReadWithItsPatchesNamed) {
    const std::vector<File> fs = files();
    for (const Variant& v : variants()) {
        const File& f = fileNamed(fs, v.file);
        const std::string label = std::string(v.file) + " " + v.what;
        const Bytes bytes = v.bytes(f);
        ASSERT_FALSE(bytes.empty()) << label;
        const File::Result r = f.decode(bytes);
        ASSERT_TRUE(r.decodes) << label << ": " << r.error;
        EXPECT_EQ(r.json.dump(), v.expect(f).dump()) << label;
        EXPECT_FALSE(r.repairs.empty()) << label << ": read without saying what was patched";
    }
}

TEST(Salvage, APatchedFileLoadsWithOneLineAndIsWrittenBackInOurLayout) {
    const std::vector<File> fs = files();
    const File& f = fileNamed(fs, "playerInfo.dat");
    const std::string dir = test::freshDir("salvage-patched");
    Bytes b = withWidth(withoutMember(f.livedIn(), "Player", "tutorial"), "Player", "Gold",
                        nrbf::PrimitiveType::Int64, asInt64);
    b.push_back(0);
    test::writeBytes(dir + state::kPlayerFile, b);
    test::StoreWorld w(dir);
    w.start();
    EXPECT_EQ(w.logCount("playerInfo.dat read with repairs"), 1u);
    EXPECT_EQ(w.logCount("\"tutorial\""), 1u);
    EXPECT_EQ(w.logCount("\"Gold\" of Player is stored as Int64"), 1u);
    EXPECT_EQ(w.logCount("1 bytes after the end"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir + state::kPlayerFile + ".corrupt"));
    Player want = samples::variedPlayer();
    want.tutorial = false;
    EXPECT_EQ(PlayerData::getPlayer(), want);
    EXPECT_EQ(test::readBytes(dir + state::kPlayerFile), state::encodePlayer(want));
}

namespace {

// Where each member's value lies in a file, found by changing that member alone: [first, last]
// byte that differs. For a list, where each record ends (its last member's last byte).
struct Span {
    size_t first = 0, last = 0;
};

Span differing(const Bytes& a, const Bytes& b) {
    Span s{SIZE_MAX, 0};
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            s.first = std::min(s.first, i);
            s.last = i;
        }
    return s;
}

// The lived-in player with member `k` changed in every byte it takes.
Player changedPlayer(size_t k) {
    Player p = samples::variedPlayer();
    state::forEachMember<Player>([&](auto i) {
        constexpr auto mi = state::Record<Player>::kMembers[i];
        if (i != k) return;
        if constexpr (mi.field == state::Field::Boolean) p.*mi.boolean = !(p.*mi.boolean);
        else if constexpr (mi.field == state::Field::Int32) p.*mi.int32 = ~(p.*mi.int32);
    });
    return p;
}

}  // namespace

TEST(Salvage, ACutFileKeepsEveryMemberReadWholeBeforeTheCutAndNothingElse) {
    // The player: each member kept exactly when the cut lies after its last byte; the coupon
    // list (written after the record) only when everything but the end record is there.
    const Bytes good = state::encodePlayer(samples::variedPlayer());
    const auto& members = state::Record<Player>::kMembers;
    std::vector<size_t> ends(members.size(), good.size() - 1);
    for (size_t k = 0; k < members.size(); ++k)
        if (members[k].field != state::Field::Flags)
            ends[k] = differing(good, state::encodePlayer(changedPlayer(k))).last + 1;
    const plat::Json lived = state::playerJson(samples::variedPlayer());
    const plat::Json defaults = state::playerJson(Player{});
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        const state::Decoded<Player> d = state::decodePlayer(bytes);
        ASSERT_FALSE(d) << "cut at " << cut;
        EXPECT_FALSE(d.error.empty()) << "cut at " << cut;
        plat::Json want = defaults;
        for (size_t k = 0; k < members.size(); ++k)
            if (ends[k] <= cut) want.set(std::string(members[k].name), *lived.find(std::string(members[k].name)));
        const plat::Json got = d.salvaged ? state::playerJson(*d.salvaged) : defaults;
        EXPECT_EQ(got.dump(), want.dump()) << "cut at " << cut;
    }

    // The lists: the records read whole, in order; each list's records end where changing the
    // record's last member stops making a difference.
    const std::vector<File> fs = files();
    for (const File& f : fs) {
        if (!f.livedInJson.isArray()) continue;
        const Bytes bytes = f.livedIn();
        const size_t n = f.livedInJson.size();
        size_t previous = 0;
        std::vector<bool> seen(n + 1, false);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            const File::Result r = f.decode(part);
            ASSERT_FALSE(r.decodes) << f.name << " cut at " << cut;
            // What is salvaged is a prefix of the lived-in records, never more, and it grows
            // one record at a time as the cut moves on.
            const size_t kept = r.salvaged.isArray() ? r.salvaged.size() : 0;
            ASSERT_LE(kept, n) << f.name << " cut at " << cut;
            for (size_t i = 0; i < kept; ++i)
                EXPECT_EQ(r.salvaged.at(i).dump(), f.livedInJson.at(i).dump())
                    << f.name << " cut at " << cut << " record " << i;
            EXPECT_TRUE(kept == previous || kept == previous + 1) << f.name << " cut at " << cut;
            previous = kept;
            seen[kept] = true;
        }
        // The cut just before the end record keeps every record; every count on the way was met.
        EXPECT_EQ(previous, n) << f.name;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<std::ptrdiff_t>(n + 1)) << f.name;
    }
}

TEST(Salvage, ADamagedFileIsSetAsideAndItsReadableValuesKept) {
    const std::string dir = test::freshDir("salvage-cut");
    const Bytes good = test::golden("varied-playerInfo.dat");
    const Bytes cut(good.begin(), good.begin() + 540);   // inside the record's values
    test::writeBytes(dir + state::kPlayerFile, cut);
    const Bytes cats = test::golden("varied-catsInfo.dat");
    const Bytes catsCut(cats.begin(), cats.end() - 30);   // the last records lost
    test::writeBytes(dir + state::kCatsFile, catsCut);
    test::StoreWorld w(dir);
    w.start();
    EXPECT_EQ(test::readBytes(dir + state::kPlayerFile + ".corrupt"), cut);
    EXPECT_EQ(w.logCount("playerInfo.dat is unusable"), 1u);
    EXPECT_EQ(w.logCount("members of Player read whole, defaults for the rest"), 1u);
    const Player& p = PlayerData::getPlayer();
    const Player lived = samples::variedPlayer();
    EXPECT_EQ(p.Gold, lived.Gold);
    EXPECT_EQ(p.getTotalGold(), lived.getTotalGold());
    EXPECT_FALSE(p.newPlayer);   // no intro again
    EXPECT_EQ(p.awareness, lived.awareness);   // the last member before the cut
    EXPECT_EQ(p.achRate, 0);                   // cut in the middle: a default, not a part
    EXPECT_EQ(p.coupon, Player{}.coupon);   // written after the record: lost with the cut
    // The cats read whole are kept by position; the rest are defaults.
    const auto& live = PlayerData::getCats();
    const auto want = samples::variedCats();
    size_t kept = 0;
    while (kept < live.size() && live[kept] == want[kept]) ++kept;
    EXPECT_GE(kept, 15u);
    EXPECT_LT(kept, 20u);
    for (size_t i = kept; i < live.size(); ++i) EXPECT_EQ(live[i], Cats{}) << i;
    EXPECT_EQ(test::readBytes(dir + state::kCatsFile + ".corrupt"), catsCut);
}
