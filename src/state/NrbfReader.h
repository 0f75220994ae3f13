#pragma once
// Reads any MS-NRBF stream that describes an object graph: records in place or referenced
// before or after they appear, strings shared by reference, every kind of null run, records
// with or without member types. Nothing in the input is trusted: every length is checked
// against the bytes that are left, nesting is bounded, and a bad stream yields an error that
// says where and what, never a crash.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "state/Nrbf.h"

namespace nrbf {

struct DecodeResult {
    std::optional<Graph> graph;
    std::string error;   // set when graph is empty
};

DecodeResult decode(std::span<const uint8_t> bytes);

// In-place objects may nest this deep inside one another; deeper streams are refused.
inline constexpr int kMaxNesting = 64;

}  // namespace nrbf
