/*
 * Reads, reports on, repairs and edits the six save files of one directory. Each public function
 * runs a generic callback over the files through forEachFile; load reads and decodes a file, and
 * reportOf turns the outcome into a status that decides what happens next. Dumping, checking and
 * reporting leave the files alone, while recoverSaveDirectory and setSaveFields encode records
 * again and write them through a SaveWriter. An edit travels from setSaveFields through assign to
 * setMember, which checks the text against the record table before it stores anything.
 */
#include "state/SaveDirReport.h"

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "state/SaveCodec.h"
#include "state/SaveFile.h"
#include "state/SaveRecords.h"
#include "state/StateJson.h"

namespace state {
namespace {

// One of the six files: its JSON key, its name and its codec.
template <class T>
struct FileDef {
    using Records = T;
    // Doubles as the section name in assignments, the part before the first dot, so renaming it
    // changes both the JSON dump and what setSaveFields accepts.
    const char* key;
    const char* file;
    Decoded<T> (*decode)(ByteView);
    Bytes (*encode)(const T&);
};

// The callback must be generic, because each call passes a FileDef of another type. The order here
// is the order of every report. There is no early exit: a callback that wants to stop has to
// return at once on the remaining calls, as the one in setSaveFields does when an error is set.
template <class Fn>
void forEachFile(Fn&& fn) {
    fn(FileDef<Player>{"player", kPlayerFile, decodePlayer, encodePlayer});
    fn(FileDef<Option>{"option", kOptionFile, decodeOption, encodeOption});
    fn(FileDef<std::vector<Cats>>{"cats", kCatsFile, decodeCats, encodeCats});
    fn(FileDef<std::vector<CanData>>{"cans", kCanFile, decodeCans, encodeCans});
    fn(FileDef<std::vector<Items>>{"items", kItemFile, decodeItems, encodeItems});
    fn(FileDef<std::vector<Quest>>{"quests", kQuestFile, decodeQuests, encodeQuests});
}

template <class T>
plat::Json toJson(const T& record) {
    return recordJson(record);
}
// Overload resolution prefers this more specialized form for the list files, so callers can write
// toJson(value) without knowing whether a file holds one record or many.
template <class T>
plat::Json toJson(const std::vector<T>& list) {
    plat::Json a = plat::Json::array();
    for (const T& t : list) a.push(recordJson(t));
    return a;
}

// A file read and decoded; `decoded` is empty when the file is missing or unreadable.
template <class T>
struct Loaded {
    ReadResult read;
    // Being set does not mean the file was usable: a failed decode still sits here with its error
    // and perhaps salvaged records, which recoverSaveDirectory falls back on.
    std::optional<Decoded<T>> decoded;
};
template <class T>
Loaded<T> load(const std::string& dir, const FileDef<T>& f) {
    Loaded<T> l;
    l.read = readSaveFile(dir + f.file);
    if (l.read.status == ReadStatus::Read) l.decoded = f.decode(l.read.bytes);
    return l;
}

template <class T>
FileReport reportOf(const FileDef<T>& f, const Loaded<T>& l) {
    FileReport r;
    r.file = baseName(f.file);
    r.section = f.key;
    // Returns the report with its status untouched, so FileReport has to start out as Missing; the
    // callers compare against that value.
    if (l.read.status == ReadStatus::Missing) return r;
    if (l.read.status == ReadStatus::Unreadable) {
        r.status = FileStatus::Unusable;
        r.reason = l.read.error;
        return r;
    }
    // Dereferencing is valid only after the two returns above, since load fills decoded just for
    // files that were read.
    const Decoded<T>& d = *l.decoded;
    if (!d) {
        r.status = FileStatus::Unusable;
        r.reason = d.error;
        if (d.salvaged) r.kept = d.kept;
        return r;
    }
    r.status = d.repairs.empty() ? FileStatus::Good : FileStatus::Repaired;
    r.repairs = d.repairs;
    return r;
}

// ---- setting fields ---------------------------------------------------------------------------

bool parseBool(const std::string& s, bool& out) {
    // The comma expression stores the value and then yields true as the result. Matching is exact,
    // so "True" or "yes" fails, and out keeps its old value on failure.
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

// std::to_string prints six decimals, so the zeros are trimmed and then a bare point: 0.5 goes
// from "0.500000" to "0.5", and 100 from "100.000000" through "100." to "100". The point stops the
// trimming, which keeps the zeros of 100 itself.
std::string rangeText(double lo, double hi) {
    auto num = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return num(lo) + " to " + num(hi);
}

// Sets member `field` of `record` from `text`, within the member's range. Empty when done.
template <class T>
std::string setMember(T& record, const std::string& field, const std::string& text) {
    // Starts as the answer for an unknown name. A member that matches either clears it after
    // storing or replaces it with a more exact message, so whatever remains after the loop is the
    // result.
    std::string error = std::string(Record<T>::kName) + " has no member \"" + field + "\"";
    const std::string flagsPrefix = field.substr(0, field.find('.'));
    // k carries its index in its type, which lets m be constexpr and each if constexpr pick the
    // one member pointer that fits the field's kind.
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::Flags) {
            // A flag is addressed as the member name, a dot and an index. The size test turns away
            // the bare name, which then ends as an unknown member, and keeps the substr below
            // within the string.
            if (flagsPrefix != m.name || field.size() <= m.name.size()) return;
            FlagList& flags = record.*m.flags;
            const std::string index = field.substr(m.name.size() + 1);
            size_t i = 0;
            const auto [p, ec] = std::from_chars(index.data(), index.data() + index.size(), i);
            bool b = false;
            // The whole index must be digits: "3x" stops early, an empty index is an error, and
            // "-1" fails because the target is unsigned.
            if (ec != std::errc() || p != index.data() + index.size() || i >= flags.size())
                error = "\"" + field + "\": there are " + std::to_string(flags.size()) + " entries, from 0";
            else if (!parseBool(text, b))
                error = "\"" + field + "\" takes true or false, not \"" + text + "\"";
            else
                error.clear(), flags.set(i, b);
            return;
        }
        if (field != m.name) return;
        if constexpr (m.field == Field::Boolean) {
            bool b = false;
            if (!parseBool(text, b)) {
                error = "\"" + field + "\" takes true or false, not \"" + text + "\"";
                return;
            }
            record.*m.boolean = b;
            error.clear();
        } else if constexpr (m.field == Field::Int32) {
            long long v = 0;
            const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || p != text.data() + text.size()) {
                error = "\"" + field + "\" takes a whole number, not \"" + text + "\"";
                return;
            }
            // The range is tested on the wide value, before the cast to int, so a number such as
            // 5000000000 is refused rather than narrowed as long as the table's bounds fit an int.
            if (static_cast<double>(v) < m.lo || static_cast<double>(v) > m.hi) {
                error = "\"" + field + "\" is kept within " + rangeText(m.lo, m.hi) + " by the game";
                return;
            }
            record.*m.int32 = static_cast<int>(v);
            error.clear();
        } else if constexpr (m.field == Field::Single) {
            char* end = nullptr;
            const float v = std::strtof(text.c_str(), &end);
            // strtof accepts more than is wanted here. Empty text would leave end on the
            // terminator and pass as 0, and "inf", "nan" or an overflowing number would parse,
            // hence the extra tests.
            if (text.empty() || *end != '\0' || !std::isfinite(v)) {
                error = "\"" + field + "\" takes a number, not \"" + text + "\"";
                return;
            }
            if (v < m.lo || v > m.hi) {
                error = "\"" + field + "\" is kept within " + rangeText(m.lo, m.hi) + " by the game";
                return;
            }
            record.*m.single = v;
            error.clear();
        } else {
            error = "\"" + field + "\" is a name the game matches records by; it is not set here";
        }
    });
    return error;
}

// Gives the JSON text of a field for the "before -> after" line, with "name.3" meaning element 3
// of an array. It also runs on names that have not been checked yet, so anything it cannot find
// becomes "?" instead of an error.
std::string valueAt(const plat::Json& record, const std::string& field) {
    const size_t dot = field.find('.');
    const plat::Json* v = record.find(field.substr(0, dot));
    if (v && dot != std::string::npos && v->isArray()) {
        const size_t i = std::strtoul(field.c_str() + dot + 1, nullptr, 10);
        v = i < v->size() ? &v->at(i) : nullptr;
    }
    return v ? v->dump() : "?";
}

// One assignment to the records of one file: the record it names and its field.
template <class T>
std::string assign(T& record, const std::string& rest, const std::string& text, std::string& line,
                   const std::string& label) {
    // Has to be taken before setMember overwrites the record.
    const std::string before = valueAt(recordJson(record), rest);
    std::string error = setMember(record, rest, text);
    if (error.empty()) line = label + ": " + before + " -> " + valueAt(recordJson(record), rest);
    return error;
}
// Peels the record selector off and hands the rest to the single-record overload. For
// "cats.2.X=5", rest is "2.X": record 2, the third in the list, then field X. Items are selected
// by name instead of number, and the name ends at the first dot.
template <class T>
std::string assign(std::vector<T>& list, const std::string& rest, const std::string& text,
                   std::string& line, const std::string& label) {
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) return "\"" + label + "\" names no field; say which record and field";
    const std::string which = rest.substr(0, dot);
    T* record = nullptr;
    if constexpr (std::is_same_v<T, Items>) {
        for (Items& it : list)
            if (it.name == which) record = &it;
        if (!record) return "there is no item named \"" + which + "\"";
    } else {
        size_t i = 0;
        const auto [p, ec] = std::from_chars(which.data(), which.data() + which.size(), i);
        if (ec != std::errc() || p != which.data() + which.size() || i >= list.size())
            return "\"" + label + "\": the list holds " + std::to_string(list.size()) +
                   " records, numbered from 0";
        record = &list[i];
    }
    return assign(*record, rest.substr(dot + 1), text, line, label);
}

}  // namespace

DirectoryDump dumpSaveDirectory(const std::string& dir) {
    DirectoryDump out;
    out.json = plat::Json::object();
    forEachFile([&](const auto& f) {
        const auto l = load(dir, f);
        const FileReport r = reportOf(f, l);
        if (r.status == FileStatus::Missing) {
            out.missing.push_back(r.file);
        } else if (r.status == FileStatus::Unusable) {
            out.problems.push_back({r.file, r.reason});
        } else {
            // The value can be dereferenced because reportOf gives Good or Repaired only to a file
            // that decoded. Repaired files are dumped like good ones, without a mention here of
            // their repairs.
            out.json.set(f.key, toJson(*l.decoded->value));
        }
    });
    return out;
}

// A missing file is not a problem in this sense; the dump lists those separately.
std::vector<FileProblem> checkSaveDirectory(const std::string& dir) {
    return dumpSaveDirectory(dir).problems;
}

std::vector<FileReport> reportSaveDirectory(const std::string& dir) {
    std::vector<FileReport> out;
    forEachFile([&](const auto& f) { out.push_back(reportOf(f, load(dir, f))); });
    return out;
}

// Finds copies named after a save file plus ".corrupt", optionally followed by a dot and digits,
// and tries to decode each again to say what is wrong with it. A directory that cannot be opened
// gives an empty list.
std::vector<FileProblem> setAsideFiles(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    // readdir promises no order. The sort is by text, so ".corrupt.10" comes before ".corrupt.2".
    std::sort(names.begin(), names.end());
    std::vector<FileProblem> out;
    forEachFile([&](const auto& f) {
        const std::string file = baseName(f.file);
        for (const std::string& n : names) {
            const std::string mark = file + ".corrupt";
            if (n.compare(0, mark.size(), mark) != 0) continue;
            const std::string tail = n.substr(mark.size());
            // Accepts an empty tail or ".12"; a lone ".", "old" or ".1.txt" is some other file and
            // is skipped.
            if (!tail.empty() && (tail[0] != '.' || tail.size() == 1 ||
                                  tail.find_first_not_of("0123456789", 1) != std::string::npos))
                continue;
            const ReadResult r = readSaveFile(dir + "/" + n);
            std::string why = r.error;
            if (r.status == ReadStatus::Read) {
                const auto d = f.decode(r.bytes);
                why = d ? "it reads now" : d.error;
            }
            out.push_back({n, why});
        }
    });
    return out;
}

// Rewrites each file that is repaired or unusable from the best records available: the decoded
// value, then the salvaged part, then defaults. A failure on one file clears ok but does not stop
// the others.
RecoverResult recoverSaveDirectory(const std::string& dir) {
    RecoverResult out;
    SaveWriter writer;
    forEachFile([&](const auto& f) {
        const auto l = load(dir, f);
        const FileReport r = reportOf(f, l);
        const std::string path = dir + f.file;
        if (r.status == FileStatus::Missing || r.status == FileStatus::Good) return;
        using T = typename std::decay_t<decltype(f)>::Records;
        std::optional<T> records;
        std::string what;
        if (l.decoded && l.decoded->value) {
            records = l.decoded->value;
            what = "read with repairs, written in full";
        } else if (l.decoded && l.decoded->salvaged) {
            records = l.decoded->salvaged;
            what = "kept " + l.decoded->kept + " read whole, the rest left to the game's defaults";
        } else {
            // What the game itself starts from when the file is not there: a default record,
            // or an empty list (every entry of the game's own lists then keeps its default).
            records = T{};
            what = "nothing could be read; written anew with the game's defaults";
        }
        // The original is moved away before anything is written to its path. If the move fails the
        // file is skipped, so the only copy is never overwritten.
        const std::string aside = setAside(path, r.status == FileStatus::Unusable ? r.reason : "recovered",
                                           r.kept);
        if (aside.empty()) {
            out.lines.push_back(r.file + ": could not be moved aside; left as it was");
            out.ok = false;
            return;
        }
        if (!writer.write(path, f.encode(*records))) {
            out.lines.push_back(r.file + ": could not be written (the original is " + baseName(aside) + ")");
            out.ok = false;
            return;
        }
        out.lines.push_back(r.file + ": " + what + "; the original is kept as " + baseName(aside));
    });
    return out;
}

// Works in two stages so that a bad assignment or unusable file changes nothing on disk: all edits
// are made in memory and the encoded files queued, and writing starts only once every assignment
// has succeeded.
SetResult setSaveFields(const std::string& dir, const std::vector<std::string>& assignments) {
    SetResult out;
    SaveWriter writer;
    std::vector<std::function<bool()>> writes;
    // What can be told from the assignments alone comes first, whatever the files hold.
    for (const std::string& a : assignments) {
        const size_t eq = a.find('=');
        const size_t dot = a.find('.');
        // Only the first "=" and the first "." count, so a value may contain either. The dot must
        // precede the "=", which rejects "player=1.5".
        if (eq == std::string::npos || dot == std::string::npos || dot > eq) {
            out.error = "\"" + a + "\" is not FIELD=VALUE (say player.Gold=500)";
            out.badAssignment = true;
            return out;
        }
        const std::string key = a.substr(0, dot);
        bool any = false;
        forEachFile([&](const auto& f) { any = any || key == f.key; });
        if (!any) {
            out.error = "\"" + key + "\" is none of player, option, cats, cans, items, quests";
            out.badAssignment = true;
            return out;
        }
    }
    forEachFile([&](const auto& f) {
        if (!out.error.empty()) return;
        using T = typename std::decay_t<decltype(f)>::Records;
        std::optional<T> records;
        for (const std::string& a : assignments) {
            const size_t eq = a.find('=');
            const size_t dot = a.find('.');
            if (a.compare(0, dot, f.key) != 0 || dot != std::string(f.key).size()) continue;
            // A file is loaded at its first assignment and kept for the later ones, so edits to
            // the same file add up and untouched files are neither read nor written.
            if (!records) {
                const auto l = load(dir, f);
                const FileReport r = reportOf(f, l);
                if (r.status == FileStatus::Missing) {
                    out.error = r.file + " is missing: start the game once to make it";
                    return;
                }
                if (r.status == FileStatus::Unusable) {
                    out.error = r.file + " is unusable (" + r.reason + "): run savetool recover first";
                    return;
                }
                records = *l.decoded->value;
            }
            std::string line;
            const std::string label = a.substr(0, eq);
            // For "player.Gold=500" the dot is at 6 and "=" at 11, so the field is the 4
            // characters from 7, "Gold", and the value starts at 12.
            const std::string error = assign(*records, a.substr(dot + 1, eq - dot - 1), a.substr(eq + 1), line, label);
            if (!error.empty()) {
                out.error = error;
                out.badAssignment = true;
                return;
            }
            out.lines.push_back(line);
        }
        if (records) {
            const std::string path = dir + f.file;
            // The closure runs after f is gone, so it owns its path and bytes; writer is held by
            // reference and outlives the queue.
            writes.push_back([&writer, path, bytes = f.encode(*records)] { return writer.write(path, bytes); });
        }
    });
    if (!out.error.empty()) {
        // Nothing has been written at this point, so lines describing changes would be untrue.
        out.lines.clear();
        return out;
    }
    // A failed write does not hold back the remaining ones, so some files may be changed even when
    // an error is returned.
    for (auto& w : writes)
        if (!w()) out.error = "a file could not be written; see the line above";
    return out;
}

}  // namespace state
