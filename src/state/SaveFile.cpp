#include "state/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace state {
namespace {

std::string errnoText() { return std::strerror(errno); }

// Closes a descriptor when the scope ends.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int close() {
        if (fd_ < 0) return 0;
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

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

}  // namespace

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReadResult readSaveFile(const std::string& path) {
    ReadResult r;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;   // Missing
        r.status = ReadStatus::Unreadable;
        r.error = "cannot examine it: " + errnoText();
        return r;
    }
    r.status = ReadStatus::Unreadable;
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

void setAside(const std::string& path, const std::string& reason) {
    const std::string aside = path + ".corrupt";
    std::string line = "save file " + baseName(path) + " is unusable (" + reason + ")";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        line += "; moved aside as " + baseName(aside) + ", defaults kept";
    else
        line += "; could not move it aside (" + errnoText() + "), defaults kept";
    plat::logWarning(line);
}

std::optional<SaveWriter::Stamp> SaveWriter::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    Stamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

bool SaveWriter::write(const std::string& path, const Bytes& bytes) {
    auto known = written_.find(path);
    if (known != written_.end() && known->second.bytes == bytes) {
        const auto now = stampOf(path);
        if (now && *now == known->second.stamp) return true;
    }

    const std::string temp = path + ".tmp";
    std::string failure;
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.valid()) {
            failure = "cannot create " + baseName(temp) + ": " + errnoText();
        } else if (!writeAll(fd.get(), bytes)) {
            failure = "cannot write " + baseName(temp) + ": " + errnoText();
        } else if (::fdatasync(fd.get()) != 0 && errno != EINVAL) {
            failure = "cannot flush " + baseName(temp) + ": " + errnoText();
        } else if (fd.close() != 0) {
            failure = "cannot close " + baseName(temp) + ": " + errnoText();
        } else if (std::rename(temp.c_str(), path.c_str()) != 0) {
            failure = "cannot replace " + baseName(path) + ": " + errnoText();
        }
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        written_.erase(path);
        plat::logOnce(plat::LogLevel::Error, "state.save-failed",
                      "saving failed (" + failure +
                          "); the game goes on, and later save failures are not logged");
        return false;
    }
    Written w;
    w.bytes = bytes;
    if (auto s = stampOf(path)) w.stamp = *s;
    written_[path] = std::move(w);
    return true;
}

}  // namespace state
