/*
 * Validates text one sequence at a time: the lead byte gives the length, the bytes after it must
 * be continuations, and some leads narrow the range of the second byte. Empty text is valid.
 */
#include "state/Utf8.h"

namespace state {

size_t utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // upwards would pass U+10FFFF, so they all end at 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        const size_t n = utf8SequenceLength(b0);
        // The remaining length is tested before any later byte is read, so a sequence cut off at
        // the end fails without reading past it.
        if (n == 0 || s.size() - i < n) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
        if (n >= 3) {
            const auto b1 = static_cast<uint8_t>(s[i + 1]);
            if (b0 == 0xE0 && b1 < 0xA0) return false;   // overlong
            if (b0 == 0xED && b1 > 0x9F) return false;   // surrogate
            if (b0 == 0xF0 && b1 < 0x90) return false;   // overlong
            if (b0 == 0xF4 && b1 > 0x8F) return false;   // above U+10FFFF
        }
        i += n;
    }
    return true;
}

}  // namespace state
