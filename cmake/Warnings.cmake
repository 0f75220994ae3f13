# Warnings for every target of the project.
function(catcounter_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
