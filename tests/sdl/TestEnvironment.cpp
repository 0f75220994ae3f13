// Set-up shared by every SDL test of this program.
#include <cstdlib>

namespace {
// Windows open on SDL's offscreen video driver unless the caller chose another one, so these
// tests need no display.
const bool kOffscreen = [] { return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0; }();
}  // namespace

// Under the sanitizers, address errors and undefined behaviour still stop these tests, but the
// leak check at exit is skipped: the system's graphics drivers, which SDL loads and unloads at
// run time, leave allocations whose stacks end in unloaded code and cannot be told from ours.
extern "C" int __lsan_is_turned_off() { return 1; }
