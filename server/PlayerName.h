#pragma once
// The rules for a shown name: trimmed, then in Unicode NFC, 1 to 12 characters, each a Hangul
// syllable or letter, a Latin letter, a digit 0-9 or a space, never two spaces in a row.
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct NameCheck {
    std::string name;      // the stored form (trimmed, NFC) when accepted
    std::string problem;   // why it was refused, empty when accepted
};
NameCheck checkPlayerName(std::string_view utf8);

// "냥집사" and four digits, the name a new account starts with.
std::string defaultPlayerName(unsigned fourDigits);

}  // namespace services
