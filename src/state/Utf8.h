#pragma once
// UTF-8 checks for text read from save files: everything the game shows or compares is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace state {

// Length of the sequence that `lead` starts (1 to 4), 0 when it cannot start one.
size_t utf8SequenceLength(uint8_t lead);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);

}  // namespace state
