#pragma once
// INI text read line by line with the inih library, for the settings file: every
// "key = value" with its section and line number, every section header, and every line that
// could not be read, also with its number, so that the caller can say where each problem is.
// Comments start with ';' or '#' (also after a value, as " ; note"); a line that follows a
// header which could not be read belongs to no section until the next good header.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class IniReader {
public:
    enum class Problem {
        NotKeyValue,        // neither a comment, a header nor key = value
        BadSectionHeader,   // "[name" without its ']'
        TooLong,            // longer than kMaxLineLength
        NulByte,            // a NUL byte: not text
    };
    struct Events {
        std::function<void(size_t line, const std::string& section)> section;
        std::function<void(size_t line, const std::string& section, const std::string& key, const std::string& value)> value;
        std::function<void(size_t line, Problem problem)> problem;
    };
    static constexpr size_t kMaxLineLength = 1000;

    static void read(std::string_view text, const Events& events);
};
