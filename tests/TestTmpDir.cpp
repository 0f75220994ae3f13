// Points the tests' temporary folder (::testing::TempDir()) at the build's own folder before any
// test runs, so two builds or checkouts testing at once never share a save directory. A
// TEST_TMPDIR set by the caller wins.
#include <cstdlib>

namespace {
const bool kTmpDirSet = [] { return ::setenv("TEST_TMPDIR", CATCOUNTER_TEST_TMPDIR, 0) == 0; }();
}  // namespace
