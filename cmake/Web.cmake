# Flags of the browser build (WebAssembly through emscripten; see src/platform/web and
# scripts/web.sh). Included by the top-level CMakeLists.txt when the emscripten toolchain is in use.
#
# - Exceptions on: the save reader reports a damaged file by throwing, and a damaged save must
#   go aside as .corrupt, not end the page.
# - No threads (no SharedArrayBuffer, so the page needs no cross-origin-isolation headers); code
#   that would start one works in place (platform/Portability.h).
# - The assets are read from the in-memory file system under /assets.
# - Optimised for size (-Os, compiler and wasm-opt): on a slow phone the download is most of the
#   first start, and -Os sends 80 KB (a fifth) less of the program than -O3 with no frame cost
#   to measure (docs/performance.md, the slow-phone figures). Link-time optimisation sends about
#   26 KB (brotli) less of the program again, which on the slow phone's line is 0.15-0.2 s of
#   the cold start.
set(CATCOUNTER_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(CATCOUNTER_SDL OFF CACHE BOOL "Build the SDL2 desktop backend" FORCE)
set(CATCOUNTER_ASSETS_DIR "/assets" CACHE PATH "Assets directory compiled in as the default" FORCE)
option(CATCOUNTER_WEB_TEST_HOOKS "Expose the automation driver to the page (the test build only)" OFF)

string(APPEND CMAKE_CXX_FLAGS " -fexceptions -flto -Wno-deprecated-experimental-coroutine")
foreach(_config RELEASE RELWITHDEBINFO)
  string(REGEX REPLACE "-O[23s]" "-Os" CMAKE_CXX_FLAGS_${_config} "${CMAKE_CXX_FLAGS_${_config}}")
  string(REGEX REPLACE "-O[23s]" "-Os" CMAKE_C_FLAGS_${_config} "${CMAKE_C_FLAGS_${_config}}")
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fexceptions -flto")

# emscripten's JavaScript optimiser (run at link time) needs Debian's node modules.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
endif()
