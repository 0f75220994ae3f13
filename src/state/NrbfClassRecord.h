#pragma once
// The one writer of class records with member types (SystemClassWithMembersAndTypes and
// ClassWithMembersAndTypes): the general graph writer writes them as it meets each class, and
// the save-file layouts build their constant runs with it.
#include <cstdint>
#include <functional>
#include <string_view>

#include "state/Nrbf.h"
#include "state/NrbfByteWriter.h"

namespace nrbf {

// `libraryId`: 0 for a system class (no library), else the library of a user class.
// `memberLibrary(name)` gives the id of the library that a Class-typed member's type belongs to.
void writeClassRecord(ByteWriter& w, int32_t objectId, const ClassInfo& info, int32_t libraryId,
                      const std::function<int32_t(const std::string&)>& memberLibrary);

}  // namespace nrbf
