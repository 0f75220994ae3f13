#pragma once
// What every command-line option of the program has in common, on top of the CLI11 library that
// parses them (the shared options in src/app/CommandLine.cpp, the window's in
// src/platform/DesktopOptions.cpp): a value option takes one value, the last one given wins,
// and the value never starts with "--" (that is the next option, so the value is missing);
// whole numbers are plain decimals within a range; a path is never empty (an unset variable in
// a script, `--data-dir "$DIR"`, must not fall back to the player's own profile); a name is one
// of a known list, which --help and the refusal both give; and a refused command line is
// described the same way whichever parser refused it.
#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
class ParseError;
}  // namespace CLI

namespace plat {

class CommandLineRules {
public:
    // --NAME VALUE (or --NAME=VALUE) into `target`, shown in --help as "--NAME TYPE  help".
    static CLI::Option* text(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                             const std::string& help);
    // The same for a file or directory (`type` FILE or DIR): an empty value is refused.
    static CLI::Option* path(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                             const std::string& help);
    // The same for one of `choices`, things called `what` ("scene"): --help lists them after
    // `help`, and anything else is refused with the list ("no scene is named x; the scenes are
    // a, b and c").
    static CLI::Option* choice(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                               const std::string& what, const std::vector<std::string>& choices,
                               const std::string& help);
    // "a, b and c" (`conjunction` "and"), "a, b or c".
    static std::string listed(const std::vector<std::string>& items, const std::string& conjunction);
    // The same for a whole number from `lo` to `hi`.
    static CLI::Option* whole(CLI::App& app, const std::string& name, int64_t& target, int64_t lo, int64_t hi,
                              const std::string& help);
    static CLI::Option* whole(CLI::App& app, const std::string& name, uint64_t& target, const std::string& help);
    // Whether `s` is a decimal number from lo to hi, and its value.
    static bool wholeNumber(const std::string& s, int64_t lo, int64_t hi, int64_t& out);
    // One line for a refused command line: "unknown option --x", "unexpected argument x",
    // "--x: needs a value (FILE)", or the library's own words for anything else.
    static std::string describe(const CLI::ParseError& e, const CLI::App& app, const std::string& lastArgument);
};

}  // namespace plat
