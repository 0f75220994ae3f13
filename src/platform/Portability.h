#pragma once
// The few places where our two toolchains differ (g++ with libstdc++ for the desktop, and
// emscripten's clang with its older libc++ for the browser), kept here so the rest of the code
// reads as plain C++20:
//   - coroutines: emscripten's libc++ has only <experimental/coroutine>; its names are brought
//     into std so Sequence.h can say std::coroutine_handle everywhere;
//   - floating-point to_chars / from_chars: missing there; plat::toChars and plat::fromChars
//     are std's where it has them and a printf/strtod fallback that prints the same shortest
//     round-trip text where it does not;
//   - std::bit_cast: plat::bitCast;
//   - threads: the browser build has none (no SharedArrayBuffer needed to serve it), so
//     PLAT_HAVE_THREADS tells code that would start one to do the work in place;
//   - settings files: PLAT_HAVE_SETTINGS_FILES (below).
#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif

#if __has_include(<bit>)
#include <bit>
#endif

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PLAT_HAVE_THREADS 0
#else
#define PLAT_HAVE_THREADS 1
#endif

// Settings files: the browser has no settings file of the user's and no environment, and the INI
// library is compiled C of the desktop's; the page keeps the built-in settings, which a desktop
// test holds equal to the shipped assets/settings.ini.
#if defined(__EMSCRIPTEN__)
#define PLAT_HAVE_SETTINGS_FILES 0
#else
#define PLAT_HAVE_SETTINGS_FILES 1
#endif

namespace plat {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

namespace port {
// The fallbacks, compiled everywhere so the desktop tests can hold them to std's output.
// Shortest text that reads back as the same value, in the shorter of plain and exponent form
// (plain on a tie), as std::to_chars(first, last, value) writes it.
std::to_chars_result shortestToChars(char* first, char* last, double value, bool single);
// A decimal number as std::from_chars(first, last, value) reads it (general format: optional
// '-', digits with an optional point, an optional exponent; no leading '+', blanks or hex).
std::from_chars_result decimalFromChars(const char* first, const char* last, double& value, bool single);
}  // namespace port

#if defined(__EMSCRIPTEN__)
inline std::to_chars_result toChars(char* first, char* last, double v) { return port::shortestToChars(first, last, v, false); }
inline std::to_chars_result toChars(char* first, char* last, float v) { return port::shortestToChars(first, last, v, true); }
inline std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return port::decimalFromChars(first, last, v, false);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    double d = 0;
    auto r = port::decimalFromChars(first, last, d, true);
    if (r.ec == std::errc()) v = static_cast<float>(d);
    return r;
}
#else
inline std::to_chars_result toChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
inline std::to_chars_result toChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
inline std::from_chars_result fromChars(const char* first, const char* last, double& v) { return std::from_chars(first, last, v); }
inline std::from_chars_result fromChars(const char* first, const char* last, float& v) { return std::from_chars(first, last, v); }
#endif

}  // namespace plat
