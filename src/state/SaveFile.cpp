/*
 * Reads save files whole, moves bad ones aside under a free name, and replaces files by writing a
 * temporary and renaming it over the target. The writer remembers per path the bytes, generation
 * and file stamp of its last success, and uses them to skip a write that would change nothing. An
 * interrupted write can leave its temporary behind; the name pattern shared by the writer and
 * removeStaleTemporaries lets a later call find and delete it. Failure texts come from errno, so
 * they have to be built directly after the call that failed.
 */
#include "state/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Log.h"

namespace state {
namespace {

std::string errnoText() { return std::strerror(errno); }

// Closes a descriptor when the scope ends.
class Fd {
public:
    // Takes over the descriptor. A negative one, as a failed open returns, is accepted and is
    // simply never closed.
    explicit Fd(int fd) : fd_(fd) {}
    // With two owners the same number would be closed twice, and by the second time it could
    // belong to another open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Can be called early to learn the result, since close may report a write error late; the
    // destructor then finds -1 and does nothing. The descriptor is given up even when close fails,
    // because a second attempt could hit a reused number.
    int close() {
        if (fd_ < 0) return 0;
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked, so the loop carries on from what is done. A signal before
// any byte was written is retried; other errors return false with errno still set for the caller.
bool writeAll(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A writer's temporary is PATH + kTempMark + six characters that mkstemp chooses.
constexpr const char* kTempMark = ".tmp-";
// The same count supplies the X characters of the mkostemp template and the length that
// isOwnTemporary expects, so the two stay in step.
constexpr size_t kTempRandom = 6;
// A save holds its temporary for one write and flush; one this old was left by a crash.
constexpr time_t kStaleTempSeconds = 60;

bool isOwnTemporary(const std::string& name, const std::string& file) {
    if (name == file + ".tmp") return true;   // the one shared name of older builds
    const std::string prefix = file + kTempMark;
    // The length has to match exactly: "playerInfo.dat" has 14 characters and the mark 5, so its
    // temporaries have 25. Checking the length first also rules out names too short to hold the
    // prefix.
    if (name.size() != prefix.size() + kTempRandom || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Renames without replacing what is there: false with errno EEXIST when `to` exists.
bool renameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    // The kernel tests and renames in one step, so no other process can create the target in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean that the flag or the call is not supported, and the fallback below
    // takes over. Any other error, EEXIST included, is the real answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the flag: look first (only a racing second process can slip in).
    struct stat st {};
    // lstat does not follow links, so even a dangling link counts as a taken name. errno is set by
    // hand because lstat succeeded, and setAside tests for EEXIST to decide whether to try the
    // next name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// "save/a.dat" gives "a.dat", a path without a slash comes back unchanged, and one ending in a
// slash gives an empty string.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tells a file that is not there from one that is there but cannot be used. The error text is set
// for the second case, and bytes are returned just with the status Read.
ReadResult readSaveFile(const std::string& path) {
    ReadResult r;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;   // Missing
        r.status = ReadStatus::Unreadable;
        r.error = "cannot examine it: " + errnoText();
        return r;
    }
    // From here on each early return is a failure of an existing file, so the status is set once
    // and changed to Read after the last byte.
    r.status = ReadStatus::Unreadable;
    // Tested before opening, because opening something like a named pipe for reading could block.
    if (!S_ISREG(st.st_mode)) {
        r.error = "it is not a regular file";
        return r;
    }
    if (st.st_size > static_cast<off_t>(kMaxSaveFileSize)) {
        r.error = "it is " + std::to_string(st.st_size) + " bytes, too large for a save file";
        return r;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        r.error = "cannot open it: " + errnoText();
        return r;
    }
    // Read to the end rather than trusting the size: the limit still applies.
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = "cannot read it: " + errnoText();
            // Drops what was read so far, so that a partial file is not handed on with the error.
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<size_t>(n) > kMaxSaveFileSize) {
            r.error = "it is too large for a save file";
            r.bytes.clear();
            return r;
        }
        r.bytes.insert(r.bytes.end(), buf, buf + n);
    }
    r.status = ReadStatus::Read;
    return r;
}

// Tries NAME.corrupt, then NAME.corrupt.1 and so on. If kMaxSetAside were 3, the first two names
// would be used just when free and NAME.corrupt.2 would be replaced. Returns the new path, or an
// empty string when the file could not be moved; recoverSaveDirectory relies on that to leave the
// original alone.
std::string setAside(const std::string& path, const std::string& reason, const std::string& kept) {
    std::string line = "save file " + baseName(path) + " is unusable (" + reason + ")";
    // An earlier file set aside is kept: the first free name, and only when all are taken the
    // last one is replaced.
    std::string aside;
    bool moved = false;
    for (int n = 0; n < kMaxSetAside && !moved; ++n) {
        aside = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        if (n + 1 < kMaxSetAside) {
            moved = renameNoReplace(path, aside);
            // A taken name is the one failure that another name can cure. After any other error
            // the loop ends, with errno kept for the log line.
            if (!moved && errno != EEXIST) break;
        } else {
            moved = std::rename(path.c_str(), aside.c_str()) == 0;
        }
    }
    const std::string keeps =
        kept.empty() ? "defaults kept" : "kept " + kept + " read whole, defaults for the rest";
    if (moved)
        line += "; moved aside as " + baseName(aside) + ", " + keeps;
    else
        line += "; could not move it aside (" + errnoText() + "), " + keeps;
    plat::logWarning(line);
    return moved ? aside : std::string();
}

void logRepairs(const std::string& path, const std::vector<std::string>& repairs) {
    std::string line = "save file " + baseName(path) + " read with repairs (";
    for (size_t i = 0; i < repairs.size(); ++i) line += (i ? "; " : "") + repairs[i];
    plat::logWarning(line + "); the next save writes it in full");
}

void removeStaleTemporaries(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The directory part needs two special cases: "a.dat" is looked for in ".", and "/a.dat" in
    // "/" instead of an empty path. "/x/a.dat" gives "/x".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string file = baseName(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;   // no directory yet: nothing left behind
    // Collected first and deleted after the directory is closed, since removing entries during
    // readdir leaves open what it returns next.
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isOwnTemporary(name, file)) continue;
        // The age is measured from the last modification. A time ahead of the clock gives a
        // negative age, and the file is kept.
        struct stat st {};
        const std::string full = dir + "/" + name;
        // Another process saving into this directory may own a fresh one.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleTempSeconds)
            stale.push_back(full);
    }
    ::closedir(d);
    for (const std::string& full : stale)
        if (::unlink(full.c_str()) == 0)
            plat::logInfo("removed " + baseName(full) + ", left behind by an interrupted save");
}

// Uses the steady clock in seconds, so that changing the system time cannot stretch or cut short
// the recheck interval.
SaveWriter::SaveWriter()
    : clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

namespace {
// Both stampOf overloads build their result here, so a stamp taken from a descriptor compares
// equal to one taken later from the path while the file is untouched.
template <class Stamp>
Stamp stampFrom(const struct stat& st) {
    Stamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    // Seconds are widened before the multiplication, so a narrower time_t cannot overflow: 2 s and
    // 5 ns give 2000000005.
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}
}  // namespace

// An empty result, as for a file that was deleted, makes writeAt write the file again.
std::optional<SaveWriter::Stamp> SaveWriter::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampFrom<Stamp>(st);
}

std::optional<SaveWriter::Stamp> SaveWriter::stampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return stampFrom<Stamp>(st);
}

// The record for a path is created at its first write and reused afterwards, which is what allows
// later writes of the same content to be skipped.
bool SaveWriter::write(const std::string& path, const Bytes& bytes) {
    auto known = written_.find(path);
    if (known == written_.end()) known = written_.emplace(path, File(path)).first;
    return write(known->second, bytes);
}

// Skips the write when the content is what was last written and the file on disk still looks the
// same. A generation of 0 means none was given, and then the bytes are compared. An equal nonzero
// generation is accepted without comparing them, so a caller has to change it whenever the bytes
// change.
bool SaveWriter::writeAt(File& file, const Bytes& bytes, uint64_t generation, double now) {
    const std::string& path = file.path_;
    if (file.written_ &&
        ((generation != 0 && generation == file.generation_) || file.bytes_ == bytes)) {
        // Within the interval the disk is not touched. checkedAt_ stays as it is, so frequent
        // calls cannot put off the next check.
        if (now - file.checkedAt_ < kRecheckSeconds) return true;
        // A changed or missing stamp means something else replaced, edited or removed the file, so
        // control falls through and it is written again.
        const auto stamp = stampOf(path);
        if (stamp && *stamp == file.stamp_) {
            file.checkedAt_ = now;
            return true;
        }
    }

    // A temporary of this writer's own: a second process saving into the same directory can
    // never open, empty or rename the file this one is writing, so the last rename wins whole.
    std::string temp = path + kTempMark + std::string(kTempRandom, 'X');
    // The chain below stops at its first failure, and its order matters. The data is flushed
    // before the rename, or a crash could leave the final name on an incomplete file. The stamp is
    // taken after the last write, while the descriptor is still open. The rename comes last, so
    // until then the old file stays whole.
    std::string failure;
    std::optional<Stamp> written;
    {
        // mkostemp replaces the X characters in temp itself, so temp holds the real name
        // afterwards. It creates the file readable by its owner alone, hence the mode change that
        // follows. The temporary lies in the target's own directory because rename works within
        // one file system.
        Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.valid()) {
            failure = "cannot create a temporary file for " + baseName(path) + ": " + errnoText();
            // No file was created, so the cleanup below must have no name to delete.
            temp.clear();
        } else if (::fchmod(fd.get(), 0644) != 0) {
            failure = "cannot set the mode of " + baseName(temp) + ": " + errnoText();
        } else if (!writeAll(fd.get(), bytes)) {
            failure = "cannot write " + baseName(temp) + ": " + errnoText();
        } else if (::fdatasync(fd.get()) != 0 && errno != EINVAL) {
            failure = "cannot flush " + baseName(temp) + ": " + errnoText();
        } else if (written = stampOf(fd.get()); fd.close() != 0) {
            failure = "cannot close " + baseName(temp) + ": " + errnoText();
        } else if (std::rename(temp.c_str(), path.c_str()) != 0) {
            failure = "cannot replace " + baseName(path) + ": " + errnoText();
        }
    }
    if (!failure.empty()) {
        if (!temp.empty()) ::unlink(temp.c_str());
        // Forgetting the last write makes the next call try again, even with the same bytes or
        // generation.
        file.written_ = false;
        file.bytes_.clear();
        file.generation_ = 0;
        plat::logOnce(plat::LogLevel::Error, "state.save-failed",
                      "saving failed (" + failure +
                          "); the game goes on, and later save failures are not logged");
        return false;
    }
    file.written_ = true;
    file.bytes_ = bytes;
    file.generation_ = generation;
    // The renamed file keeps the temporary's inode, size and time.
    file.stamp_ = written ? *written : Stamp{};
    // A finished write counts as a check, so the next look at the disk is a full interval away.
    file.checkedAt_ = now;
    return true;
}

}  // namespace state
