#pragma once
// How long the hardening runs are. CTest runs the short form; tests/hardening/run-full.sh sets
// CATCOUNTER_HARDENING=full for the full one. CATCOUNTER_HARDENING_DIVISOR divides the short
// counts of the runs that may be shortened (the sanitizer build, several times slower, defaults
// to its own divisor).
#include <algorithm>
#include <cstdlib>
#include <string>

#ifndef CATCOUNTER_HARDENING_DEFAULT_DIVISOR
#define CATCOUNTER_HARDENING_DEFAULT_DIVISOR 1
#endif

namespace hardening {

inline bool fullForm() {
    const char* v = std::getenv("CATCOUNTER_HARDENING");
    return v && std::string(v) == "full";
}

inline long long count(long long shortForm, long long fullFormCount, bool divisible = false) {
    if (fullForm()) return fullFormCount;
    if (!divisible) return shortForm;
    long long divisor = CATCOUNTER_HARDENING_DEFAULT_DIVISOR;
    if (const char* v = std::getenv("CATCOUNTER_HARDENING_DIVISOR")) divisor = std::atoll(v);
    return std::max(1LL, shortForm / std::max(1LL, divisor));
}

}  // namespace hardening
