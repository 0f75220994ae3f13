/*
 * Reads the cells of a fetched row as integers, text or bytes, by column position. A null reads as
 * 0 or as an empty value, so a caller that must tell the two apart asks isNull first. A position
 * past the last cell throws from at(), and a cell of the wrong kind throws runtime_error.
 */
#include "SqlEngine.h"

#include <charconv>

namespace services {

int64_t SqlRow::integer(size_t i) const {
    const SqlValue& v = cells.at(i);
    if (const auto* n = std::get_if<int64_t>(&v)) return *n;
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        if (ec == std::errc() && end == s->data() + s->size()) return out;
        // PostgreSQL's SUM over bigint is numeric; a whole number still reads as one.
        const auto dot = s->find('.');
        // Parses only what stands before the dot: "42.00" gives 42.
        if (dot != std::string::npos && std::from_chars(s->data(), s->data() + dot, out).ec == std::errc()) return out;
        throw std::runtime_error("column " + std::to_string(i) + " is not an integer");
    }
    if (std::holds_alternative<std::nullptr_t>(v)) return 0;
    throw std::runtime_error("column " + std::to_string(i) + " is not an integer");
}

const std::string& SqlRow::text(size_t i) const {
    // Static, because the reference returned must outlive the call.
    static const std::string empty;
    const SqlValue& v = cells.at(i);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (std::holds_alternative<std::nullptr_t>(v)) return empty;
    throw std::runtime_error("column " + std::to_string(i) + " is not text");
}

const Blob& SqlRow::blob(size_t i) const {
    static const Blob empty;
    const SqlValue& v = cells.at(i);
    if (const auto* b = std::get_if<Blob>(&v)) return *b;
    if (std::holds_alternative<std::nullptr_t>(v)) return empty;
    throw std::runtime_error("column " + std::to_string(i) + " is not bytes");
}

}  // namespace services
