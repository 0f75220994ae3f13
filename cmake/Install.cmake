# Installing the game as a desktop application, and its Debian package:
#   cmake --build BUILD --target shipped  what the install takes (play.sh builds it too)
#   cmake --install BUILD --prefix P      P/bin/catcounter and P/bin/savetool,
#                                         P/share/catcounter/assets, the .desktop entry in
#                                         P/share/applications, icons in P/share/icons/hicolor
#   cmake --build BUILD --target deb -j8  the shipped targets, then catcounter_VERSION_ARCH.deb
#                                         (installed under /usr); plain cpack -G DEB packages
#                                         what is built
# The installed game finds its assets relative to its own program (src/platform/Resources.cpp),
# so the prefix can be anywhere.
include(GNUInstallDirs)

# Neither the install nor cpack builds the whole tree (tests and benchmarks included, on one
# core, silently): `shipped` is what they take, and an install of a tree where it is not built
# stops with one line that says what to run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
add_custom_target(shipped)
add_dependencies(shipped catcounter)
set(_shipped_files $<TARGET_FILE:catcounter>)
if(TARGET savetool)
  add_dependencies(shipped savetool)
  list(APPEND _shipped_files $<TARGET_FILE:savetool>)
endif()
install(CODE "
  foreach(_f ${_shipped_files})
    if(NOT EXISTS \"\${_f}\")
      message(FATAL_ERROR \"\${_f} is not built: run  cmake --build ${CMAKE_BINARY_DIR} --target shipped  first\")
    endif()
  endforeach()")

set(CATCOUNTER_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/catcounter/assets")
file(RELATIVE_PATH _assets_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${CATCOUNTER_INSTALL_ASSETS}")
target_compile_definitions(platform PRIVATE CATCOUNTER_ASSETS_FROM_EXE="${_assets_from_bin}")

install(TARGETS catcounter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET savetool)
  install(TARGETS savetool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${CATCOUNTER_INSTALL_ASSETS}
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/catcounter.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is the first guest cat's portrait from the game's own art, at the hicolor theme's
# sizes (rasterised at build time) and as the scalable picture itself.
set(_icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/assets/Images/Cat/Portrait/cat0.svg)
set(_icon_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${_icon_svg} DESTINATION ${_icon_hicolor}/scalable/apps RENAME catcounter.svg)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(_icons)
  foreach(_size 16 24 32 48 64 128 256 512)
    set(_png ${CMAKE_CURRENT_BINARY_DIR}/icons/${_size}x${_size}/catcounter.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${_size}x${_size}
      COMMAND ${RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${_icon_svg}
      DEPENDS ${_icon_svg} VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${_icon_hicolor}/${_size}x${_size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${_icons})
  add_dependencies(shipped icons)
else()
  message(WARNING "rsvg-convert not found (apt-get install librsvg2-bin): only the scalable icon is installed")
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME catcounter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: open cans for the cats at your counter")
set(CPACK_PACKAGE_DESCRIPTION "Guest cats queue at a little counter and the player opens cans for them with five gestures. Korean text, portrait screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)   # the build keeps its debugging information; the package does not
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "catcounter maintainers <maintainers@catcounter.invalid>")
# The libraries come from what the packaged programs link (dpkg-shlibdeps, of dpkg-dev), so a
# library added to the build is never missing from the package; what no program links is named
# here: the Korean font the window draws its texts with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET desktop_start)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
endif()
include(CPack)
# The package from the shipped targets alone, built in parallel with the build tool's progress.
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packaging catcounter_${PROJECT_VERSION} as a .deb"
  VERBATIM USES_TERMINAL)
add_dependencies(deb shipped)
