# ---- installing: `cmake --install build --prefix P` lays the game out as a Linux desktop game
# (bin/, share/puddle-panic/, the launcher, the icons, AppStream data, the man page), and
# `cpack -G DEB` in the build folder wraps that same layout into a Debian package.
include(GNUInstallDirs)

# The desktop knows the game by one reverse-DNS id: the launcher's and the metainfo's file names,
# the icon's name and the window's class all use it.
set(PP_APP_ID "io.github.puddlepanic.PuddlePanic")
set(PP_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/puddle-panic")

# The binary finds its files from where it runs: the data folder as seen from the binary's
# folder ("../share" for the usual layout), wherever the prefix is.
file(RELATIVE_PATH PP_DATA_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${CMAKE_INSTALL_DATADIR}")
target_compile_definitions(pp_engine PRIVATE PP_DATA_FROM_BIN="${PP_DATA_FROM_BIN}")
# The HTTP module likewise, from the binary's folder.
set(PP_HTTP_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/puddle-panic")
file(RELATIVE_PATH PP_HTTP_MODULE_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${PP_HTTP_MODULE_DIR}/pp_http.so")
target_compile_definitions(pp_engine PRIVATE PP_HTTP_MODULE_FROM_BIN="${PP_HTTP_MODULE_FROM_BIN}")
target_compile_definitions(pp_app PRIVATE PP_APP_ID="${PP_APP_ID}")
target_compile_definitions(pp_sdl_tests PRIVATE PP_ICON="${CMAKE_SOURCE_DIR}/assets/icon.svg")

include(cmake/ShippedFiles.cmake)

# ---- the desktop's files, made in the build folder
find_program(RSVG_CONVERT rsvg-convert)
find_program(HELP2MAN help2man)
if(NOT RSVG_CONVERT OR NOT HELP2MAN)
  message(FATAL_ERROR "rsvg-convert (librsvg2-bin) and help2man are needed to build the icons "
    "and the man page: run ./setup.sh --install")
endif()

set(PP_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icon.svg)
set(PP_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(PP_ICON_PNGS)
foreach(size ${PP_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${PP_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
      --output ${png} ${PP_ICON_SVG}
    DEPENDS ${PP_ICON_SVG}
    COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND PP_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(PP_DESKTOP_FILE ${CMAKE_BINARY_DIR}/packaging/${PP_APP_ID}.desktop)
set(PP_METAINFO_FILE ${CMAKE_BINARY_DIR}/packaging/${PP_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/puddle-panic.desktop.in ${PP_DESKTOP_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/puddle-panic.metainfo.xml.in ${PP_METAINFO_FILE}
  @ONLY)

# The man page is the program's own --help, with the sections --help has no room for.
set(PP_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/puddle-panic.6)
add_custom_command(OUTPUT ${PP_MAN_PAGE} ${PP_MAN_PAGE}.gz
  COMMAND ${HELP2MAN} --no-info --section=6
    "--name=step a duck out of the way of bouncing balls"
    --include=${CMAKE_SOURCE_DIR}/packaging/puddle-panic.h2m
    --output=${PP_MAN_PAGE} $<TARGET_FILE:puddle-panic>
  COMMAND gzip -9 -n -f -k ${PP_MAN_PAGE}
  DEPENDS puddle-panic ${CMAKE_SOURCE_DIR}/packaging/puddle-panic.h2m
  COMMENT "Writing the man page from --help" VERBATIM)
add_custom_target(desktop-files ALL DEPENDS ${PP_ICON_PNGS} ${PP_MAN_PAGE}.gz)

# ---- the layout
install(TARGETS puddle-panic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pp_http LIBRARY DESTINATION ${PP_HTTP_MODULE_DIR})
foreach(file ${PP_SHIPPED_ASSETS})
  get_filename_component(dir ${file} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/${file} DESTINATION ${PP_SHARE_DIR}/${dir})
endforeach()
install(FILES ${SOUND_OUTPUTS} DESTINATION ${PP_SHARE_DIR}/sounds)
install(FILES ${PP_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PP_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PP_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${PP_APP_ID}.svg)
install(FILES ${PP_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- the Debian package: `cpack -G DEB` in the build folder writes puddle-panic_VERSION_ARCH.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME puddle-panic)
set(CPACK_PACKAGE_VENDOR "Puddle Panic developers")
set(CPACK_PACKAGE_CONTACT "Puddle Panic developers <puddlepanic@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual arcade game: step a duck out of the balls' way")
# Debian wraps nothing itself: each line here becomes one line of the long description.
set(CPACK_PACKAGE_DESCRIPTION "A duck stands on a row of lily pads at the bottom of a sunny
pond. Balls bounce from pad to pad, aiming at it. Step it left and right out
of their way, collect gems, dodge the falling killers, level up, and spend
gems on new duck and ball skins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://puddlepanic.example.org/")
# dpkg-shlibdeps finds the libraries the binary and the HTTP module link (SDL2 and its text
# part, Box2D, SQLite, cpp-httplib, OpenSSL, the C++ runtime) and adds them to these: the fonts
# the game draws with, which nothing links, and SDL_image, fontconfig and OpenAL, which the game
# opens when it first reads an image, first searches the installed fonts or first plays sound.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-comfortaa, fonts-noto-cjk, libsdl2-image-2.0-0, libfontconfig1, libopenal1")
include(CPack)

# ---- checks: the installed launcher and metainfo validate, and an installed copy plays from a
# staging prefix on its own files.
add_test(NAME install.StagedCopyValidatesAndPlays
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/check-install.sh ${CMAKE_BINARY_DIR} ${PP_APP_ID})
