/*
 * Converts floating-point values to text and back through printf and strtod. Writing finds the
 * fewest digits that round-trip, spells them in exponent and plain form and stores the shorter.
 * Reading first scans how far the number extends, then converts just that stretch. Both report the
 * end position and an error code, as std's functions do.
 */
#include "platform/Portability.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat::port {

namespace {

// The fewest significant digits that read back as the value: its digits (no point) and the
// decimal exponent of the first one.
void shortestDigits(double v, bool single, std::string& digits, int& exponent) {
    char buf[64];
    const int maxPrecision = single ? 9 : 17;
    // p counts significant digits, so p - 1 follow the point. 0.1 stops at p = 1 with "1e-01"; 9
    // digits always suffice for a float and 17 for a double.
    for (int p = 1; p <= maxPrecision; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
        const bool same = single ? std::strtof(buf, nullptr) == static_cast<float>(v) : std::strtod(buf, nullptr) == v;
        if (same || p == maxPrecision) break;
    }
    // buf is d[.ddd]e[+-]XX
    digits.clear();
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Writes all of s or nothing, and adds no terminating zero.
std::to_chars_result put(char* first, char* last, const std::string& s) {
    if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, s.data(), s.size());
    return {first + s.size(), std::errc()};
}

}  // namespace

std::to_chars_result shortestToChars(char* first, char* last, double value, bool single) {
    if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
    // signbit() also catches negative zero, which comes out as "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return put(first, last, sign + "0");
    std::string digits;
    int e = 0;
    shortestDigits(std::fabs(value), single, digits, e);
    const int n = static_cast<int>(digits.size());

    // 1500 has digits "15" and e = 3, giving "1.5e+03" here and "1500" below.
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    sci += exp;

    std::string fixed;
    if (e >= n - 1) {
        // A whole number: the plain form spells the value's exact digits (as printf's %.0f), not
        // the shortest digits padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    }
    else if (e >= 0) fixed = digits.substr(0, static_cast<size_t>(e + 1)) + "." + digits.substr(static_cast<size_t>(e + 1));
    else fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;

    // 100000 becomes "1e+05" (5 characters against 6), but 10000 ties at 5 and stays plain.
    return put(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value, bool single) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* digitsStart = p;
    size_t digits = 0;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
    }
    // Only the total counts, so ".5" and "5." are both accepted.
    if (digits == 0) return {first, std::errc::invalid_argument};
    (void)digitsStart;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* expDigits = q;
        while (q < last && *q >= '0' && *q <= '9') ++q;
        if (q > expDigits) p = q;   // an 'e' without digits is not part of the number
    }
    // The input need not be zero-terminated, but strtod needs that, hence the copy.
    const std::string text(first, p);
    errno = 0;
    const double d = single ? static_cast<double>(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
    // ERANGE can also accompany a subnormal result, which is kept; only overflow to infinity or
    // underflow to zero fails, leaving value unchanged.
    if (errno == ERANGE && (std::isinf(d) || d == 0)) return {p, std::errc::result_out_of_range};
    value = d;
    return {p, std::errc()};
}

}  // namespace plat::port
