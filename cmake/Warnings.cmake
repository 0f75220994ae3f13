# Warnings for every target of the project. The test script turns them into errors
# (CATCOUNTER_WERROR), so CI fails on the first new one; a plain build only reports them.
option(CATCOUNTER_WERROR "Treat compiler warnings as errors" OFF)

function(catcounter_warnings target)
  # Sign conversions are left out: containers' sizes against ints are everywhere and checked.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
  if(CATCOUNTER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
