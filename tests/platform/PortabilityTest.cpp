// The browser build's stand-ins for what its C++ library lacks, held to the desktop's own
// library: the same text for every number, the same numbers for every text.
#include "platform/Portability.h"
#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference: std::to_chars without a format gives the shortest text that reads back to the
// same value. It writes no terminator, so the string is cut at the returned pointer.
template <class F>
std::string stdText(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The last argument says whether the value was a float. Without it 0.1f would need the digits of
// its double value, 0.10000000149011612, where the float needs just 0.1.
template <class F>
std::string fallbackText(F v) {
    char buf[64];
    auto r = plat::port::shortestToChars(buf, buf + sizeof buf, v, std::is_same_v<F, float>);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(Portability, ShortestTextMatchesTheLibrary) {
    // Covers the sign of zero, the smallest and largest magnitudes, and sizes where the exponent
    // form becomes shorter: 100000 is written 1e+05.
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1.0 / 3, 100000.0, 1e15, 1e16, 1e20, 1e21, 1.5e-7, 123456789012.0,
                              1e-5, 0.0001, 5e-324, 1.7976931348623157e308, 60.0, 2.5, 16.666666666666668, 1234.5};
    for (double d : doubles) EXPECT_EQ(fallbackText(d), stdText(d)) << d;
    const float floats[] = {0.f, 1.f, 0.1f, 1.f / 3, 100000.f, 1e7f, 1e8f, 3.4028235e38f, 1e-45f, 0.016666668f, 60.f, 7.5f};
    for (float f : floats) EXPECT_EQ(fallbackText(f), stdText(f)) << f;

    // Random bit patterns over the whole range, and values of the game's own sizes.
    std::mt19937_64 rng(7);
    // The fixed seed repeats the same values on each run, and the ASSERTs stop at the first
    // mismatch instead of reporting thousands.
    for (int i = 0; i < 50000; ++i) {
        const uint64_t bits = rng();
        const double d = plat::bitCast<double>(bits);
        const float f = plat::bitCast<float>(static_cast<uint32_t>(bits));
        // Random bits can also spell infinity or NaN, which are left out of the comparison.
        if (std::isfinite(d)) {
            ASSERT_EQ(fallbackText(d), stdText(d)) << bits;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(fallbackText(f), stdText(f)) << bits;
        }
        // Steps of 1/64 from -10000 to just under 21250, all exact in a double.
        const double game = static_cast<double>(bits % 2000000) / 64.0 - 10000.0;
        ASSERT_EQ(fallbackText(game), stdText(game));
        ASSERT_EQ(fallbackText(static_cast<float>(game)), stdText(static_cast<float>(game)));
    }
}

TEST(Portability, DecimalReadingMatchesTheLibrary) {
    // Many of these stop early or are refused: 12abc reads 12 and stops at the a, 1e reads 1 and
    // leaves the e, 0x10 reads 0, while a leading plus or space is an error.
    const char* texts[] = {"0", "-0", "1", "2.5", "-7.25", ".5", "5.", "1e3", "1E-3", "1e", "1e+", "12abc", "0.1",
                           "1e400", "-1e400", "1e-400", "+1", " 1", "", "-", ".", "0x10", "inf", "nan", "3.4028236e38",
                           "0.30000000000000004", "123456789012345678901234567890"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const char* end = t + std::strlen(t);
        double a = -99, b = -99;
        const auto ra = std::from_chars(t, end, a);
        const auto rb = plat::port::decimalFromChars(t, end, b, false);
        // std::from_chars accepts these two words, so its answer cannot serve as the reference
        // here.
        if (std::string(t) == "inf" || std::string(t) == "nan") {
            EXPECT_NE(rb.ec, std::errc());   // never wanted: every caller needs a finite number
            continue;
        }
        EXPECT_EQ(rb.ec, ra.ec);
        EXPECT_EQ(rb.ptr - t, ra.ptr - t);
        if (ra.ec == std::errc()) {
            EXPECT_EQ(b, a);
        }
        // The same text read as a float: 3.4028236e38 fits a double but lies beyond the largest
        // float. The fallback hands back a double in both modes, so its result is narrowed before
        // comparing. Where the library reports an error, the stop position alone is compared.
        float fa = -99, fb = -99;
        const auto rfa = std::from_chars(t, end, fa);
        double fbd = 0;
        const auto rfb = plat::port::decimalFromChars(t, end, fbd, true);
        fb = static_cast<float>(fbd);
        EXPECT_EQ(rfb.ptr - t, rfa.ptr - t);
        if (rfa.ec == std::errc()) {
            EXPECT_EQ(fb, fa);
        }
    }
}

TEST(Sha256, KnownDigests) {
    // FIPS 180-4 examples, and lengths around the one- and two-block padding edges.
    EXPECT_EQ(plat::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(plat::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(plat::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Padding adds one marker byte and an eight-byte length. 55 + 9 = 64 just fills a block, 56
    // spills into a second, and 64 needs a whole extra block for padding.
    EXPECT_EQ(plat::sha256Hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(plat::sha256Hex(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(plat::sha256Hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    // Exactly 15625 full blocks, so the padding again gets a block of its own.
    EXPECT_EQ(plat::sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
