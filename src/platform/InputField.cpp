/*
 * Edits the field's text by UTF-8 code points rather than bytes, so a three-byte Korean syllable
 * counts once against the limit and goes with one erase.
 */
#include "platform/InputField.h"

namespace plat {

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character, so only the others count: C3 A9 gives 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void InputField::type(const std::string& utf8) {
    size_t have = codePoints(text);
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (i + len > utf8.size()) break;                       // a cut-off sequence is dropped
        // Text already over the limit is not shortened; it just takes no more.
        if (characterLimit && have >= characterLimit) break;
        if (c < 0x20 || c == 0x7F) { i += len; continue; }   // no control characters
        text.append(utf8, i, len);
        ++have;
        i += len;
    }
}

void InputField::erase(int n) {
    while (n-- > 0 && !text.empty()) {
        // Backs up from the last byte to the one that starts its character; stopping at 0 keeps
        // the index valid.
        size_t i = text.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
        text.erase(i);
    }
}

}  // namespace plat
