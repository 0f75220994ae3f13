/*
 * Emits a class record in the order the stream reader takes it apart, leaving the member values to
 * the caller.
 */
#include "state/NrbfClassRecord.h"

namespace nrbf {

void writeClassRecord(ByteWriter& w, int32_t objectId, const ClassInfo& info, int32_t libraryId,
                      const std::function<int32_t(const std::string&)>& memberLibrary) {
    w.u8(static_cast<uint8_t>(libraryId != 0 ? RecordType::ClassWithMembersAndTypes
                                             : RecordType::SystemClassWithMembersAndTypes));
    w.i32(objectId);
    w.lps(info.name);
    w.i32(static_cast<int32_t>(info.memberNames.size()));
    for (const std::string& m : info.memberNames) w.lps(m);
    // All kind bytes go first, then the details of the kinds that have them: an Int32 and a String
    // member give 0, 1, then a single 8.
    for (const MemberType& t : info.memberTypes) w.u8(static_cast<uint8_t>(t.binary));
    for (const MemberType& t : info.memberTypes) {
        switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            w.u8(static_cast<uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            w.lps(t.className);
            break;
        case BinaryType::Class:
            w.lps(t.className);
            // This runs in the middle of the record, so the callback must not write a library
            // record to the same writer.
            w.i32(memberLibrary(t.library));
            break;
        default:
            break;
        }
    }
    if (libraryId != 0) w.i32(libraryId);
}

}  // namespace nrbf
