/*
 * Builds the constant byte runs that surround the member values in a save file, one set for files
 * holding a list of records and one for files whose root is a single record. Each run is cut where
 * a value that varies must follow, so run order and cut points together define the stream. Both
 * sets share the same header and class-record helpers. The class descriptions and list names at
 * the end feed these runs and also the general codec, so a change to them alters what both write.
 */
#include "state/SaveCodecLayout.h"


#include "state/NrbfByteWriter.h"
#include "state/NrbfClassRecord.h"

namespace state::layout {
namespace {

using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

std::string gameClassFullName(std::string_view className) {
    return std::string(className) + ", " + std::string(kGameLibrary);
}

// The runs are written as the general writer writes the same records (src/state/NrbfWriter.cpp,
// through the same class-record writer); the golden-file and fast-against-general tests hold
// both to the same bytes.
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

// Every user class of the files is in the game library.
void classRecord(nrbf::ByteWriter& w, int32_t id, const nrbf::ClassInfo& info) {
    // A class without a library, such as the generic lists, gets id 0; the callback gives the game
    // library's id for whatever library a member type names.
    nrbf::writeClassRecord(w, id, info, info.library.empty() ? 0 : kLibraryId,
                           [](const std::string&) { return kLibraryId; });
}

void reference(nrbf::ByteWriter& w, int32_t id) {
    record(w, RecordType::MemberReference);
    w.i32(id);
}

}  // namespace

// Expected order: head, the list's size and version, arrayHead, the array length, arrayType, then
// firstRecord and its values.
ListRuns makeListRuns(const nrbf::ClassInfo& recordClass) {
    ListRuns r;
    {
        nrbf::ByteWriter w(512);
        header(w);
        classRecord(w, kRootId, recordListInfo(recordClass.name));
        // The reference fills _items, the list's first member, so the run stops just before the
        // _size value.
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
        w.lps(recordClass.name);
        w.i32(kLibraryId);
        r.arrayType = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(256);
        classRecord(w, kFirstRecordId, recordClass);
        r.firstRecord = std::move(w).finish();
    }
    return r;
}

// The flags runs are built for every root class, whether or not it has a Flags member.
RootRuns makeRootRuns(const nrbf::ClassInfo& info) {
    RootRuns r;
    {
        nrbf::ByteWriter w(1024);
        header(w);
        classRecord(w, kRootId, info);
        r.head = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(512);
        classRecord(w, kFlagsListId, boolListInfo());
        reference(w, kFlagsArrayId);
        r.flagsList = std::move(w).finish();
    }
    {
        nrbf::ByteWriter w(8);
        record(w, RecordType::ArraySinglePrimitive);
        w.i32(kFlagsArrayId);
        r.flagsHead = std::move(w).finish();
    }
    // Kept apart from flagsHead because the array's length stands between the array id and the
    // element type.
    r.flagsType = {static_cast<uint8_t>(PrimitiveType::Boolean)};
    return r;
}

MemberType memberType(Field field) {
    switch (field) {
    case Field::Boolean: return MemberType::of(PrimitiveType::Boolean);
    case Field::Int32: return MemberType::of(PrimitiveType::Int32);
    case Field::Single: return MemberType::of(PrimitiveType::Single);
    case Field::String: return MemberType::string();
    case Field::Flags: return MemberType::systemClass(boolListName());
    }
    // Reached only by a value that matches none of the cases above.
    return {};
}

// Needs the element's name with its library: "Cats" must arrive as "Cats, " plus the library,
// since the general reader matches the prefix, the class name and a comma.
std::string listClassName(std::string_view elementFullName) {
    return std::string(kListPrefix) + std::string(elementFullName) + "]]";
}

std::string recordListName(std::string_view className) {
    return listClassName(gameClassFullName(className));
}

// The library stays unset here; the game library appears inside the list's name and in the type of
// _items.
nrbf::ClassInfo recordListInfo(std::string_view className) {
    nrbf::ClassInfo c;
    c.name = recordListName(className);
    c.memberNames = {"_items", "_size", "_version"};
    c.memberTypes = {MemberType::userClass(std::string(className) + "[]", std::string(kGameLibrary)),
                     MemberType::of(PrimitiveType::Int32), MemberType::of(PrimitiveType::Int32)};
    return c;
}

// Built on first use and kept until the program ends, so callers may hold the reference.
const std::string& boolListName() {
    static const std::string name =
        listClassName("System.Boolean, " + std::string(kSystemLibrary));
    return name;
}

const nrbf::ClassInfo& boolListInfo() {
    static const nrbf::ClassInfo c = [] {
        nrbf::ClassInfo info;
        info.name = boolListName();
        info.memberNames = {"_items", "_size", "_version"};
        info.memberTypes = {MemberType::primitiveArray(PrimitiveType::Boolean),
                            MemberType::of(PrimitiveType::Int32),
                            MemberType::of(PrimitiveType::Int32)};
        return info;
    }();
    return c;
}


}  // namespace state::layout
