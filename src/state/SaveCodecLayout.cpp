#include "state/SaveCodecLayout.h"

#include "state/NrbfByteWriter.h"
#include "state/SaveCodec.h"

namespace state::layout {
namespace {

using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

MemberType boolean() { return MemberType::of(PrimitiveType::Boolean); }
MemberType int32() { return MemberType::of(PrimitiveType::Int32); }
MemberType single() { return MemberType::of(PrimitiveType::Single); }

std::string gameClassFullName(std::string_view className) {
    return std::string(className) + ", " + std::string(kGameLibrary);
}

// The runs are written as the general writer writes the same records (src/state/NrbfWriter.cpp);
// the golden-file and fast-against-general tests hold both to the same bytes.
void record(nrbf::ByteWriter& w, RecordType type) { w.u8(static_cast<uint8_t>(type)); }

void header(nrbf::ByteWriter& w) {
    record(w, RecordType::SerializedStreamHeader);
    w.i32(kRootId);
    w.i32(-1);
    w.i32(1);
    w.i32(0);
    record(w, RecordType::BinaryLibrary);
    w.i32(kLibraryId);
    w.lps(kGameLibrary);
}

// A class record with member types; `user` classes belong to the game library.
void classRecord(nrbf::ByteWriter& w, int32_t id, std::string_view name, const Members& members,
                 bool user) {
    record(w, user ? RecordType::ClassWithMembersAndTypes
                   : RecordType::SystemClassWithMembersAndTypes);
    w.i32(id);
    w.lps(name);
    w.i32(static_cast<int32_t>(members.size()));
    for (const auto& m : members) w.lps(m.first);
    for (const auto& m : members) w.u8(static_cast<uint8_t>(m.second.binary));
    for (const auto& [memberName, t] : members) {
        switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            w.u8(static_cast<uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            w.lps(t.className);
            break;
        case BinaryType::Class:
            w.lps(t.className);   // every user class here is in the game library
            w.i32(kLibraryId);
            break;
        default:
            break;
        }
    }
    if (user) w.i32(kLibraryId);
}

void reference(nrbf::ByteWriter& w, int32_t id) {
    record(w, RecordType::MemberReference);
    w.i32(id);
}

ListRuns listRuns(std::string_view className, const Members& recordMembers) {
    ListRuns r;
    {
        nrbf::ByteWriter w(512);
        header(w);
        classRecord(w, kRootId, recordListName(className), recordListMembers(className), false);
        reference(w, kArrayId);
        r.head = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(16);
        record(w, RecordType::BinaryArray);
        w.i32(kArrayId);
        w.u8(static_cast<uint8_t>(nrbf::ArrayKind::Single));
        w.i32(1);   // rank
        r.arrayHead = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(64);
        w.u8(static_cast<uint8_t>(BinaryType::Class));
        w.lps(className);
        w.i32(kLibraryId);
        r.arrayType = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(256);
        classRecord(w, kFirstRecordId, className, recordMembers, true);
        r.firstRecord = std::move(w).finish();
    }
    return r;
}

}  // namespace

const Members& playerMembers() {
    static const Members m = {
        {"newPlayer", boolean()},   {"tutorial", boolean()},    {"Gold", int32()},
        {"Dia", int32()},           {"TotalGold", int32()},     {"TotalDia", int32()},
        {"Life", int32()},          {"maxLife", int32()},       {"curCan", int32()},
        {"totalCan", int32()},      {"bestCan", int32()},       {"failCan", int32()},
        {"brokenheart", int32()},   {"exp", int32()},           {"awareness", int32()},
        {"achRate", int32()},       {"resetGameFlag", boolean()}, {"stage", int32()},
        {"catNum", int32()},        {"maxCatNum", int32()},     {"tablecloth", int32()},
        {"curMap", int32()},        {"curDay", int32()},
        {"coupon", MemberType::systemClass(boolListName())}};
    return m;
}

const Members& optionMembers() {
    static const Members m = {{"bgmVol", single()}, {"seVol", single()}, {"uiseVol", single()},
                              {"vib", boolean()},   {"uiGuide", boolean()}};
    return m;
}

const Members& catsMembers() {
    static const Members m = {
        {"exp", int32()}, {"level", int32()}, {"maxExp", int32()}, {"openFlag", boolean()}};
    return m;
}

const Members& canMembers() {
    static const Members m = {{"openFlag", boolean()}, {"curLevel", int32()}};
    return m;
}

const Members& itemsMembers() {
    static const Members m = {{"name", MemberType::string()},
                              {"type", MemberType::string()},
                              {"possession", int32()}};
    return m;
}

const Members& questMembers() {
    static const Members m = {
        {"name", MemberType::string()}, {"step", int32()}, {"clear", boolean()}};
    return m;
}

std::string listClassName(std::string_view elementFullName) {
    return std::string(kListPrefix) + std::string(elementFullName) + "]]";
}

std::string recordListName(std::string_view className) {
    return listClassName(gameClassFullName(className));
}

Members recordListMembers(std::string_view className) {
    return {{"_items", MemberType::userClass(std::string(className) + "[]",
                                             std::string(kGameLibrary))},
            {"_size", int32()},
            {"_version", int32()}};
}

const std::string& boolListName() {
    static const std::string name =
        listClassName("System.Boolean, " + std::string(kSystemLibrary));
    return name;
}

const Members& boolListMembers() {
    static const Members m = {{"_items", MemberType::primitiveArray(PrimitiveType::Boolean)},
                              {"_size", int32()},
                              {"_version", int32()}};
    return m;
}

const PlayerRuns& playerRuns() {
    static const PlayerRuns runs = [] {
        PlayerRuns r;
        {
            nrbf::ByteWriter w(1024);
            header(w);
            classRecord(w, kRootId, "Player", playerMembers(), true);
            r.head = std::move(w).finish();
        }
        {
            nrbf::ByteWriter w(512);
            reference(w, kCouponListId);
            classRecord(w, kCouponListId, boolListName(), boolListMembers(), false);
            reference(w, kCouponArrayId);
            r.coupon = std::move(w).finish();
        }
        {
            nrbf::ByteWriter w(8);
            record(w, RecordType::ArraySinglePrimitive);
            w.i32(kCouponArrayId);
            r.flagsHead = std::move(w).finish();
        }
        r.flagsType = {static_cast<uint8_t>(PrimitiveType::Boolean)};
        return r;
    }();
    return runs;
}

const Run& optionHead() {
    static const Run run = [] {
        nrbf::ByteWriter w(256);
        header(w);
        classRecord(w, kRootId, "Option", optionMembers(), true);
        return std::move(w).finish();
    }();
    return run;
}

const ListRuns& catsRuns() {
    static const ListRuns runs = listRuns("Cats", catsMembers());
    return runs;
}
const ListRuns& canRuns() {
    static const ListRuns runs = listRuns("CanData", canMembers());
    return runs;
}
const ListRuns& itemsRuns() {
    static const ListRuns runs = listRuns("Items", itemsMembers());
    return runs;
}
const ListRuns& questRuns() {
    static const ListRuns runs = listRuns("Quest", questMembers());
    return runs;
}

}  // namespace state::layout
