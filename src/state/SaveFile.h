#pragma once
// Reading and writing one save file in the data directory, safely:
// - a missing file is the normal first-run case;
// - a file that the reference serializer would read, but only with patches (a member missing,
//   an integer of another width, bytes after the end, members in another order), loads, with
//   one log line naming the file and what was patched; the next save writes it in our layout;
// - a file that exists but cannot be read or does not decode to the expected records is moved
//   aside as NAME.corrupt (or the first free NAME.corrupt.N, so an earlier one is kept; never
//   destroyed), with one log line naming it; the caller gets what could be salvaged from it
//   (every member read whole before the damage, defaults for the rest) or keeps its defaults;
// - a save replaces the file atomically (a temporary file of the writer's own in the same
//   directory, then a rename), so neither a crash mid-save nor a second process saving into
//   the same directory leaves a torn file; temporaries a crash left behind are removed when the
//   stores load;
// - a save that fails leaves the game running; only the first failure is logged, since saves
//   repeat every frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "state/ByteSnapshot.h"
#include "state/SameSaved.h"
#include "state/SaveCodec.h"

namespace state {

// Larger files are refused unread: a save file is well under a kilobyte.
inline constexpr size_t kMaxSaveFileSize = 1 << 20;

enum class ReadStatus { Missing, Read, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    Bytes bytes;
    std::string error;   // Unreadable: why
};

ReadResult readSaveFile(const std::string& path);

// Moves `path` to the first free name of `path + ".corrupt"`, `path + ".corrupt.1"`, ... (the
// last of kMaxSetAside names is replaced once all are taken) and logs one line with the reason
// and `kept`, what the caller keeps of it (empty: nothing, its defaults). Returns the name it
// was moved to, or empty when it could not be moved.
inline constexpr int kMaxSetAside = 100;
std::string setAside(const std::string& path, const std::string& reason,
                     const std::string& kept = {});

// The one log line of a file read with repairs.
void logRepairs(const std::string& path, const std::vector<std::string>& repairs);

// Removes the temporaries of `path` that an interrupted save left behind (the writer's own
// names: PATH.tmp-XXXXXX, and PATH.tmp of older builds), once they are old enough that no
// running save can still own them. Logs one line per file removed.
void removeStaleTemporaries(const std::string& path);

// The file name without its directory, for messages ("playerInfo.dat").
std::string baseName(const std::string& path);

// Reads and decodes a save file. Empty when the file is missing, or was set aside as corrupt
// with nothing to salvage; for a file set aside, what was salvaged from it.
template <class T>
std::optional<T> loadSaveFile(const std::string& path, Decoded<T> (*decode)(ByteView)) {
    ReadResult r = readSaveFile(path);
    if (r.status == ReadStatus::Missing) return std::nullopt;
    if (r.status == ReadStatus::Unreadable) {
        setAside(path, r.error);
        return std::nullopt;
    }
    Decoded<T> d = decode(r.bytes);
    if (!d) {
        setAside(path, d.error, d.salvaged ? d.kept : std::string());
        return std::move(d.salvaged);
    }
    if (!d.repairs.empty()) logRepairs(path, d.repairs);
    return std::move(d.value);
}

// The bytes of one file as last encoded, beside a copy of the records they were encoded from:
// saving every frame encodes only when the live records are not saved as the same bytes as the
// copy. Whether they are is asked first of a snapshot of the live records' bytes (ByteSnapshot:
// one comparison of a block of memory), and only when some byte differs of the records member
// by member (sameSaved). `generation()` counts the encodings, so whoever keeps what it did with
// the bytes of one generation knows they have not changed while the count stays the same.
template <class T>
class EncodedRecords {
public:
    explicit EncodedRecords(Bytes (*encode)(const T&)) : encode_(encode) {}

    const Bytes& of(const T& live) {
        if (copy_ && snapshot_.unchanged(live, *copy_)) return bytes_;
        if (!copy_ || !sameSaved(*copy_, live)) {
            bytes_ = encode_(live);
            copy_ = live;
            ++generation_;
        }
        snapshot_.take(live);
        return bytes_;
    }
    // 0 before the first encoding.
    uint64_t generation() const { return generation_; }

private:
    Bytes (*encode_)(const T&);
    std::optional<T> copy_;
    ByteSnapshot<T> snapshot_;   // of the live records, when they were last the same as copy_
    Bytes bytes_;
    uint64_t generation_ = 0;
};

// Writes save files for one store. It remembers what it last wrote to each file, so a save
// whose bytes did not change, to a file that is still the one it wrote, costs no disk write.
// Whether the file is still the one it wrote (not removed or replaced by someone else, which
// the next save repairs) is looked at no more than once per kRecheckSeconds of its clock, so
// that a save every frame does not examine six files every frame.
class SaveWriter {
public:
    // Seconds on a clock that never goes back.
    using Clock = std::function<double()>;
    static constexpr double kRecheckSeconds = 1.0;

private:
    struct Stamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

public:
    // What the writer last put in one file, kept by whoever saves that file again and again
    // (SavedFile below): a save through it needs no look-up of the path, and bytes of the
    // generation last written are known to be the same without comparing them.
    class File {
    public:
        File() = default;
        explicit File(std::string path) : path_(std::move(path)) {}
        const std::string& path() const { return path_; }

    private:
        friend class SaveWriter;
        std::string path_;
        bool written_ = false;   // the file held `bytes_` at the last look
        Bytes bytes_;
        uint64_t generation_ = 0;   // of `bytes_`; 0: not known
        Stamp stamp_;
        double checkedAt_ = 0;   // clock reading when the stamp was last found to match
    };

    // Without a clock: the process's monotonic clock.
    SaveWriter();
    explicit SaveWriter(Clock clock) : clock_(std::move(clock)) {}

    // True when the file now holds `bytes`.
    bool write(const std::string& path, const Bytes& bytes);
    // The same for a file kept by the caller. `generation` numbers `bytes` as EncodedRecords
    // does (a new number whenever they may have changed; 0 when not known): while it is the
    // number of the last write, the bytes are not compared again.
    bool write(File& file, const Bytes& bytes, uint64_t generation = 0) {
        const double now = clock_();
        // The save of every frame with nothing changed, kept inline: the generation last
        // written, to a file looked at less than kRecheckSeconds ago.
        if (file.written_ && generation != 0 && generation == file.generation_ &&
            now - file.checkedAt_ < kRecheckSeconds)
            return true;
        return writeAt(file, bytes, generation, now);
    }

private:
    bool writeAt(File& file, const Bytes& bytes, uint64_t generation, double now);
    static std::optional<Stamp> stampOf(const std::string& path);
    static std::optional<Stamp> stampOf(int fd);

    Clock clock_;
    std::unordered_map<std::string, File> written_;
};

// The data directory one store saves into, as the store last saw it. The store hands it the
// directory once per save, so that a save of several files compares the path once; each of
// its files joins its path again only when `changes()` has moved on.
class SaveDirectory {
public:
    const SaveDirectory& at(const std::string& dataDir) {
        if (changes_ == 0 || dataDir != path_) {
            path_ = dataDir;
            ++changes_;
        }
        return *this;
    }
    // 0 before the first at().
    uint64_t changes() const { return changes_; }

private:
    std::string path_;
    uint64_t changes_ = 0;
};

// One save file of a store, written on every save: the bytes last encoded and the records they
// came from, the file's full path (joined again only when the data directory changes, so a save
// every frame builds no strings) and what the writer last put there. A save with nothing
// changed compares the records' bytes with their snapshot and nothing else, but for the
// writer's look at the file's stamp once a second.
template <class T>
class SavedFile {
public:
    SavedFile(const char* name, Bytes (*encode)(const T&)) : name_(name), records_(encode) {}

    // Writes `live` to the file `name` of the store's data directory `dir` (always the same
    // SaveDirectory for one file), whose full path `join(name)` makes; true when the file now
    // holds them.
    template <class Join>
    bool save(SaveWriter& writer, const SaveDirectory& dir, Join join, const T& live) {
        if (joinedAt_ != dir.changes()) {
            file_ = SaveWriter::File(join(name_));
            joinedAt_ = dir.changes();
        }
        const Bytes& bytes = records_.of(live);
        return writer.write(file_, bytes, records_.generation());
    }

private:
    const char* name_;
    EncodedRecords<T> records_;
    uint64_t joinedAt_ = 0;   // the directory's changes() that file_ was joined for
    SaveWriter::File file_;
};

}  // namespace state
