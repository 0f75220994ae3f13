#pragma once
// Tokens and link codes come from the kernel's random source (getrandom(2)); the database keeps
// only their SHA-256, so a copy of it lets nobody in.
#include <string>
#include <string_view>

namespace services {

// 256 random bits as 64 lower-case hex digits.
std::string newToken();
// Whether text has a token's form (checked before any lookup).
bool looksLikeToken(std::string_view text);

// Eight characters from kLinkAlphabet, uniformly drawn.
inline constexpr std::string_view kLinkAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";   // no I, L, O, 0, 1
std::string newLinkCode();
// The code as typed, upper-cased with spaces and dashes taken out; empty when it cannot be one.
std::string normalLinkCode(std::string_view typed);

// A uniformly drawn number below `bound` (from the same source).
unsigned randomBelow(unsigned bound);

// The stored form of a secret.
std::string secretHash(std::string_view secret);

}  // namespace services
