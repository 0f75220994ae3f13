# The outside libraries the game's own code uses, from Debian's packages (scripts/packages.txt):
#   nlohmann-json3-dev  JSON text (src/platform/Json.cpp)             header only
#   libcli11-dev        the command line (src/app/CommandLine.cpp)    header only
#   libinih-dev         the settings file's INI text (src/app/IniReader.cpp)
# The header-only ones are found by their headers alone, never through a CMake package config,
# and their folders are copied into the build tree: that copy is a plain include path which any
# toolchain can take, the web one included, without putting the host's whole /usr/include (and
# its C library's headers) in front of its own.
set(CATCOUNTER_LIBRARY_INCLUDE "${CMAKE_BINARY_DIR}/library-include")

function(catcounter_header_library folder probe package)
  find_path(_dir_${folder} ${folder}/${probe} PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _dir_${folder})
    message(FATAL_ERROR "${folder}/${probe} not found: install the Debian package ${package} (scripts/install-deps.sh)")
  endif()
  file(COPY ${_dir_${folder}}/${folder} DESTINATION ${CATCOUNTER_LIBRARY_INCLUDE})
endfunction()

catcounter_header_library(nlohmann json.hpp nlohmann-json3-dev)
catcounter_header_library(CLI CLI.hpp libcli11-dev)
add_library(header_libraries INTERFACE)
target_include_directories(header_libraries SYSTEM INTERFACE ${CATCOUNTER_LIBRARY_INCLUDE})

# inih is compiled C: the host's library, found by its header and archive (the desktop build's
# only; the page has no settings file to read).
if(EMSCRIPTEN)
  return()
endif()
find_path(CATCOUNTER_INIH_INCLUDE ini.h)
find_library(CATCOUNTER_INIH_LIBRARY NAMES inih)
if(NOT CATCOUNTER_INIH_INCLUDE OR NOT CATCOUNTER_INIH_LIBRARY)
  message(FATAL_ERROR "inih not found: install the Debian package libinih-dev (scripts/install-deps.sh)")
endif()
add_library(inih UNKNOWN IMPORTED)
set_target_properties(inih PROPERTIES IMPORTED_LOCATION ${CATCOUNTER_INIH_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${CATCOUNTER_INIH_INCLUDE})
