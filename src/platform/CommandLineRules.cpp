/*
 * Adds value options to a CLI11 parser under one set of rules and words the refusals. Each helper
 * binds an option to the caller's variable, which must still exist when the parser runs, and
 * attaches checks that return an empty string to accept a value or the message that refuses it.
 * The shared rules go on first, so a following option taken as a value is reported as such before
 * a path, name or number check sees it. After a failed parse, describe turns the library's error
 * into one line.
 */
#include "platform/CommandLineRules.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace plat {

namespace {

std::string needsValue(const CLI::Option& o) { return "needs a value (" + o.get_type_name() + ")"; }

// A value that starts with "--" is the next option: the value itself was left out. Without this
// the library would take "--fullscreen" as the file name of "--record --fullscreen".
CLI::Option* valueRules(CLI::Option* o) {
    // Without this policy a repeated option would raise an ArgumentMismatch, which describe reads
    // as a missing value.
    o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Searching backwards from position 0 tests the prefix only: "--x" is refused, while "-5" and
    // "a--b" pass. The captured option belongs to the parser, so the pointer holds for as long as
    // the parser does.
    o->check(CLI::Validator(
        [o](std::string& v) { return v.rfind("--", 0) == 0 ? needsValue(*o) + ", not the option " + v : std::string(); },
        "", "value"));
    return o;
}

template <class Number>
bool decimal(const std::string& s, Number& out) {
    // from_chars skips no spaces, takes no plus sign and reports overflow. For "12x" it stops at
    // the x, so the end test refuses it, though out already holds 12.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

CLI::Option* CommandLineRules::text(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                                    const std::string& help) {
    return valueRules(app.add_option(name, target, help)->type_name(type));
}

CLI::Option* CommandLineRules::path(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                                    const std::string& help) {
    CLI::Option* o = text(app, name, target, type, help);
    o->check(CLI::Validator(
        [o](std::string& v) { return v.empty() ? needsValue(*o) + ", not an empty one" : std::string(); }, "", "path"));
    return o;
}

std::string CommandLineRules::listed(const std::vector<std::string>& items, const std::string& conjunction) {
    std::string out;
    // Three items give "a, b and c", two give "a and b". A single item stands alone because the
    // first position is tested before the last, and an empty list gives an empty string.
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " " + conjunction + " " : ", ") + items[i];
    return out;
}

CLI::Option* CommandLineRules::choice(CLI::App& app, const std::string& name, std::string& target, const std::string& type,
                                      const std::string& what, const std::vector<std::string>& choices,
                                      const std::string& help) {
    CLI::Option* o = text(app, name, target, type, help + ": " + listed(choices, "or"));
    // The word and the list are captured by copy because the check runs during the parse, after
    // this call's arguments may be gone.
    o->check(CLI::Validator(
        [o, what, choices](std::string& v) {
            for (const std::string& c : choices)
                if (v == c) return std::string();
            return (v.empty() ? needsValue(*o) + ", not an empty one" : "no " + what + " is named " + v) + "; the " +
                   what + "s are " + listed(choices, "and");
        },
        "", "choice"));
    return o;
}

CLI::Option* CommandLineRules::whole(CLI::App& app, const std::string& name, int64_t& target, int64_t lo, int64_t hi,
                                     const std::string& help) {
    CLI::Option* o = valueRules(app.add_option(name, target, help)->type_name("N"));
    // The check only judges the text: its n is dropped, and the library does the conversion into
    // target.
    o->check(CLI::Validator(
        [lo, hi](std::string& v) {
            int64_t n = 0;
            if (wholeNumber(v, lo, hi, n)) return std::string();
            return "needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + v;
        },
        "", "whole"));
    return o;
}

CLI::Option* CommandLineRules::whole(CLI::App& app, const std::string& name, uint64_t& target, const std::string& help) {
    CLI::Option* o = valueRules(app.add_option(name, target, help)->type_name("N"));
    o->check(CLI::Validator(
        [](std::string& v) {
            uint64_t n = 0;
            // No range test is needed: 18446744073709551616, one above the maximum, already fails
            // as an overflow.
            if (decimal(v, n)) return std::string();   // a sign is not a digit: "-1" is refused
            return "needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not " + v;
        },
        "", "whole"));
    return o;
}

bool CommandLineRules::wholeNumber(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    // The number is stored before the range is tested, so out can change even when the answer is
    // false.
    return decimal(s, out) && out >= lo && out <= hi;
}

std::string CommandLineRules::describe(const CLI::ParseError& e, const CLI::App& app, const std::string& lastArgument) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::string out;
        for (const std::string& a : app.remaining()) {
            if (!out.empty()) out += "; ";
            // A lone "-" counts as an argument, "-x" as an option.
            out += (a.size() > 1 && a[0] == '-' ? "unknown option " : "unexpected argument ") + a;
        }
        return out.empty() ? e.what() : out;
    }
    // The library runs out of arguments only at the end of the line: the last one is the option
    // whose value is missing.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // For "--size=" this leaves "--size"; with no equals sign the whole argument is kept. If
        // no option has that name, the library's own words are used.
        const std::string name = lastArgument.substr(0, lastArgument.find('='));
        for (const CLI::Option* o : app.get_options())
            if (o->check_name(name)) return o->get_name() + ": " + needsValue(*o);
    }
    return e.what();
}

}  // namespace plat
