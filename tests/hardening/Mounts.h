#pragma once
// Data directories that cannot be written, made for real rather than faked: a read-only bind
// mount, and a small tmpfs filled to the last byte. Both need a mount namespace of the test
// process's own, so nothing outlives the test (the mounts go when the process ends): as root
// the process unshares its mounts; otherwise it first enters a user namespace of its own, where
// it may mount tmpfs and bind mounts. Where neither is allowed the tests that need it skip and
// say why.
#include <string>

namespace hardening {

// Gives this process private mounts; false (and why) when the system refuses.
bool privateMounts(std::string& why);

// Mounts `dir` read-only over itself (what is in it stays readable).
bool mountReadOnly(const std::string& dir, std::string& why);
// Mounts a tmpfs of `bytes` bytes on `dir`.
bool mountTmpfs(const std::string& dir, size_t bytes, std::string& why);
// Fills the file system of `dir` with a file until no byte is left; returns the bytes written.
size_t fillUp(const std::string& dir);
void unmount(const std::string& dir);

}  // namespace hardening
