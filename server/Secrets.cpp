/*
 * Makes and checks the secrets clients hold: fillRandom() feeds tokens directly and link codes
 * through randomBelow(), and secretHash() gives the form the database is searched by.
 */
#include "Secrets.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "platform/Sha256.h"

namespace services {

namespace {

// getrandom() may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
// on until all n are filled.
void fillRandom(void* out, size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the kernel's random source failed");
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
}

}  // namespace

// `bound` must not be 0. For 10000 the limit is 4294960000, a multiple of it; the 7295 values
// above would favour small remainders, so they are drawn again.
unsigned randomBelow(unsigned bound) {
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        uint32_t v = 0;
        fillRandom(&v, sizeof v);
        if (v < limit) return v % bound;
    }
}

std::string newToken() {
    unsigned char bytes[32];
    fillRandom(bytes, sizeof bytes);
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(64);
    for (unsigned char b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

bool looksLikeToken(std::string_view t) {
    if (t.size() != 64) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string newLinkCode() {
    std::string code;
    for (int i = 0; i < 8; ++i) code.push_back(kLinkAlphabet[randomBelow(static_cast<unsigned>(kLinkAlphabet.size()))]);
    return code;
}

// "abcd-efgh" gives "ABCDEFGH". A letter outside the alphabet, such as "i", refuses the whole code
// instead of being dropped.
std::string normalLinkCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kLinkAlphabet.find(c) == std::string_view::npos) return {};
        code.push_back(c);
        if (code.size() > 8) return {};
    }
    return code.size() == 8 ? code : std::string();
}

std::string secretHash(std::string_view secret) { return plat::sha256Hex(secret); }

}  // namespace services
