/*
 * The process is first moved into its own mount namespace, then a directory is covered either by a
 * read-only bind of itself or by a small tmpfs that is filled up. privateMounts must succeed
 * before the mount functions are called, so that their mounts stay out of the rest of the system.
 * Failures come back as false with a reason built from errno.
 */
#include "hardening/Mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace hardening {
namespace {

// The stream buffers, so a refusal by the kernel shows only once the text is flushed; hence the
// state is tested after that.
bool writeProc(const char* path, const std::string& text) {
    std::ofstream f(path);
    f << text;
    f.flush();
    return static_cast<bool>(f);
}

std::string err(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool privateMounts(std::string& why) {
    // The namespace is entered at most once per process; later calls repeat the first answer and
    // its reason.
    static int state = 0;   // 0 not tried, 1 done, -1 refused
    static std::string reason;
    if (state == 0) {
        // Read before unshare, because inside a new user namespace the ids read as unmapped until
        // the maps are written.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        bool ok = false;
        if (uid == 0 && ::unshare(CLONE_NEWNS) == 0) {
            ok = true;
        } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // The order matters: an unprivileged process may write gid_map only after setgroups is
            // denied. For uid 1000 the map is "0 1000 1", making that one user root inside.
            ok = writeProc("/proc/self/setgroups", "deny") &&
                 writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                 writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            if (!ok) reason = "cannot map the user namespace's ids";
        } else {
            reason = err("unshare of the mount namespace refused");
        }
        // Mounts inherited as shared would otherwise pass new mounts on to their peers.
        if (ok && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ok = false;
            reason = err("cannot make the mounts private");
        }
        state = ok ? 1 : -1;
    }
    why = reason;
    return state == 1;
}

bool mountReadOnly(const std::string& dir, std::string& why) {
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why = err("bind mount of " + dir);
        return false;
    }
    // A bind mount ignores the read-only flag when it is created, so a second call has to set it.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        // The reason is taken before the unmount, which could overwrite errno.
        why = err("read-only remount of " + dir);
        ::umount2(dir.c_str(), MNT_DETACH);
        return false;
    }
    return true;
}

bool mountTmpfs(const std::string& dir, size_t bytes, std::string& why) {
    const std::string opts = "size=" + std::to_string(bytes) + ",nr_inodes=256,mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
        why = err("tmpfs mount on " + dir);
        return false;
    }
    return true;
}

size_t fillUp(const std::string& dir) {
    const std::string path = dir + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    std::vector<char> block(4096, 'f');
    size_t total = 0;
    // Whole pages first, then single bytes, so not even a partial page is left.
    for (size_t chunk : {block.size(), size_t{1}}) {
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), chunk);
            // A full file system ends the pass for this chunk size; short writes still count
            // towards the total.
            if (n <= 0) break;
            total += static_cast<size_t>(n);
        }
    }
    ::fsync(fd);
    ::close(fd);
    return total;
}

void unmount(const std::string& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

}  // namespace hardening
