/*
 * Turns a typed name into its stored form or a reason for refusal, and builds starting names. The
 * text is trimmed and normalised before it is counted and checked, and out.name is filled only
 * after every character has passed, so a refused name leaves it empty.
 */
#include "PlayerName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <cstdio>

namespace services {

namespace {

constexpr int32_t kMaxChars = 12;

bool isHangul(UChar32 c) {
    return (c >= 0xAC00 && c <= 0xD7A3)     // syllables
           || (c >= 0x3131 && c <= 0x318E);  // compatibility letters (ㅋ, ㅏ), as typed alone
}

// The script test lets é through but not the Cyrillic а, which looks like a Latin a.
bool isLatinLetter(UChar32 c) {
    if (!u_isalpha(c)) return false;
    UErrorCode err = U_ZERO_ERROR;
    return uscript_getScript(c, &err) == USCRIPT_LATIN && U_SUCCESS(err);
}

}  // namespace

NameCheck checkPlayerName(std::string_view utf8) {
    NameCheck out;
    // Strict UTF-8: ICU turns bad bytes into U+FFFD, which the character rule below refuses.
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    s.trim();
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err)) {
        out.problem = "The name cannot be checked now.";
        return out;
    }
    const icu::UnicodeString n = nfc->normalize(s, err);
    if (U_FAILURE(err)) {
        out.problem = "The name cannot be checked now.";
        return out;
    }
    // Counted in code points after composition: a 가 sent as two conjoining jamo counts as one
    // character.
    const int32_t chars = n.countChar32();
    if (chars < 1 || chars > kMaxChars) {
        out.problem = "A name has 1 to 12 characters.";
        return out;
    }
    UChar32 prev = 0;
    for (int32_t i = 0; i < n.length(); i = n.moveIndex32(i, 1)) {
        const UChar32 c = n.char32At(i);
        if (c == ' ') {
            if (prev == ' ') {
                out.problem = "A name has single spaces only.";
                return out;
            }
        } else if (!(isHangul(c) || isLatinLetter(c) || (c >= '0' && c <= '9'))) {
            out.problem = "A name has Hangul, Latin letters, digits and spaces only.";
            return out;
        }
        prev = c;
    }
    n.toUTF8String(out.name);
    return out;
}

std::string defaultPlayerName(unsigned fourDigits) {
    char digits[8];
    // The remainder keeps the number to four digits, padded with zeros: 12345 gives 2345 and 7
    // gives 0007.
    std::snprintf(digits, sizeof digits, "%04u", fourDigits % 10000);
    return std::string("냥집사") + digits;
}

}  // namespace services
