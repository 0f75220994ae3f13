#pragma once
// Writes an object graph as the system class library's object serializer does: root first with
// object id 1, libraries announced just before the first record that needs them, strings written
// in place the first time and referenced afterwards, every other object referenced and written
// later in the order of first reference, a class's later records as ClassWithId, and runs of null
// array slots folded into one record.
#include <cstdint>
#include <vector>

#include "state/Nrbf.h"

namespace nrbf {

std::vector<uint8_t> encode(const Graph& graph);

}  // namespace nrbf
