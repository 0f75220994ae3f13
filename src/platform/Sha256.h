#pragma once
// SHA-256 (FIPS 180-4), for comparing a typed secret with a stored hash so the secret itself is
// never shipped: the coupon code is kept in the settings only as the hash of a salt and the code.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

std::array<uint8_t, 32> sha256(std::string_view bytes);
// The digest as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace plat
