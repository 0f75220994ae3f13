#pragma once
// Reads any MS-NRBF stream that describes an object graph: records in place or referenced
// before or after they appear, strings shared by reference, every kind of null run, records
// with or without member types; bytes after the end record are counted and left alone, as the
// serializer itself leaves them. Nothing in the input is trusted: every length is checked
// against the bytes that are left, nesting is bounded, and a bad stream yields an error that
// says where and what, never a crash, together with what was read before the failure.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "state/Nrbf.h"

namespace nrbf {

struct DecodeResult {
    std::optional<Graph> graph;
    std::string error;   // set when graph is empty
    // Bytes after the end record, which the stream's own readers never look at either.
    size_t trailingBytes = 0;
    // When the stream could not be read: the objects read before the failure. References to
    // objects never reached are Pending, the record being read is not whole (its members so
    // far), and the root is the root id's node if it was reached (else out of range).
    std::optional<Graph> partial;
};

DecodeResult decode(std::span<const uint8_t> bytes);

// In-place objects may nest this deep inside one another; deeper streams are refused.
inline constexpr int kMaxNesting = 64;

}  // namespace nrbf
