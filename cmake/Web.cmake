# The browser build: the same engine, game and app sources compiled by emscripten into one page
# (puddle-panic.html, .js, .wasm and .data). Configured through the `web` preset or
# tools/web/build.sh. What runs on the build machine (the sound synthesiser, the sprite
# rasteriser) comes from a native build folder, PP_HOST_BUILD, which holds web-sounds/ (the
# effects packed, the songs as WAVs) and rasters/.
# The libraries are the static ones tools/web/build-deps.sh makes, under PP_WEB_DEPS.

set(PP_WEB_DEPS "$ENV{PP_WEB_DEPS}" CACHE PATH "prefix of the libraries built for the browser")
set(PP_HOST_BUILD "" CACHE PATH "native build folder holding the synthesised sounds and rasters")
set(PP_WEB_FONTS "" CACHE PATH "folder of the font files the page ships")
foreach(var PP_WEB_DEPS PP_HOST_BUILD PP_WEB_FONTS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (got '${${var}}'): run tools/web/build.sh")
  endif()
endforeach()

# The page is downloaded before it plays: optimise for size (-O3 makes the .wasm 9% larger, with
# no frame rate to show for it).
# Link-time optimisation lets the linker drop and inline across the game's own libraries.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -flto -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Os -flto")

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  # libc++ 13 keeps the coroutine machinery under std::experimental (see engine/core/Coroutine.h)
  -Wno-deprecated-experimental-coroutine
  # EM_ASM's JavaScript names its arguments $0, $1, ...
  -Wno-dollar-in-identifier-extension
  -fexceptions)
add_link_options(-fexceptions)

# nlohmann/json is header-only: the system's copy, in a folder of its own so the rest of the
# host's /usr/include never reaches emscripten's compiler.
find_path(PP_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  NO_DEFAULT_PATH)
if(NOT PP_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(PP_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PP_HOST_HEADERS})
file(CREATE_LINK ${PP_NLOHMANN_INCLUDE}/nlohmann ${PP_HOST_HEADERS}/nlohmann SYMBOLIC)

# The libraries, in link order (each before what it uses).
add_library(pp_web_deps INTERFACE)
target_include_directories(pp_web_deps SYSTEM INTERFACE
  ${PP_WEB_DEPS}/include/SDL2 ${PP_WEB_DEPS}/include)
foreach(lib SDL2_ttf harfbuzz freetype SDL2_image SDL2 box2d sqlite3 unibreak z)
  if(EXISTS ${PP_WEB_DEPS}/lib/lib${lib}.a)
    target_link_libraries(pp_web_deps INTERFACE ${PP_WEB_DEPS}/lib/lib${lib}.a)
  elseif(NOT lib STREQUAL "harfbuzz")
    message(FATAL_ERROR "${PP_WEB_DEPS}/lib/lib${lib}.a is missing: run tools/web/build-deps.sh")
  endif()
endforeach()
# OpenAL is emscripten's own, over Web Audio; IDBFS keeps the data folder in IndexedDB.
target_link_libraries(pp_web_deps INTERFACE -lopenal -lidbfs.js)

# ---- engine, game and app: the desktop's sources, with the packaged files' folders
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
# The online board's client needs sockets, TLS and a thread to wait on them: the page has none
# of them, so it keeps its scores in its own store (services/OnlineSettingsBrowser.cpp).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/engine/platform/Http(Client|Module)\\.cpp$")
add_library(pp_engine STATIC ${ENGINE_SOURCES})
target_include_directories(pp_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(pp_engine SYSTEM PUBLIC ${PP_HOST_HEADERS})
target_link_libraries(pp_engine PRIVATE pp_web_deps)
target_compile_definitions(pp_engine PRIVATE
  PP_ASSET_DIR="/assets" PP_SOUND_DIR="/sounds" PP_RASTER_DIR="/rasters" PP_FONT_DIR="/fonts"
  # The page has no install layout: executableDir() is empty there, so this is never used.
  PP_DATA_FROM_BIN="../share")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  data/*.cpp play/*.cpp progression/*.cpp menu/*.cpp ui/*.cpp skins/*.cpp services/*.cpp effects/*.cpp
  scenes/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX
  ".*/services/(OnlineGamesService|OnlineBoard|BoardPlayerFile|OnlineSettings)\\.cpp$")
add_library(pp_game STATIC ${GAME_SOURCES})
target_link_libraries(pp_game PUBLIC pp_engine)
# The leaderboard store includes sqlite3.h; nothing of SDL's reaches the game.
target_include_directories(pp_game SYSTEM PRIVATE ${PP_WEB_DEPS}/include)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(pp_app STATIC ${APP_SOURCES})
target_link_libraries(pp_app PUBLIC pp_game)
target_compile_definitions(pp_app PRIVATE PP_APP_ID="io.github.puddlepanic.PuddlePanic")
# The start checks the packaged folders against the same lists as the desktop's install.
file(GLOB SOUND_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.score)
# The page ships its effect sounds packed (web-sounds/, made by the host build).
set(PP_PACKED_SOUNDS ON)
include(cmake/ShippedFiles.cmake)

# ---- the page
add_executable(puddle-panic app/main.cpp)
set_target_properties(puddle-panic PROPERTIES SUFFIX ".html")
target_link_libraries(puddle-panic PRIVATE pp_app pp_web_deps)
target_compile_definitions(puddle-panic PRIVATE PP_VERSION="${PROJECT_VERSION}")
set(PP_PAGE_OPTIONS
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # The HTML minifier of this emscripten fails from -O1 up.
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString','addRunDependency','removeRunDependency']"
  # The page's frame callback runs the frames; main returns, the runtime stays.
  -sEXIT_RUNTIME=0
  # Shipped files, at the folders the engine was compiled to look in: the assets the desktop
  # install ships (not the scores or notes beside them), the sounds, rasters and fonts.
  # (SHELL: keeps CMake from folding the repeated option into one.)
  "SHELL:--preload-file ${PP_HOST_BUILD}/web-sounds@/sounds"
  "SHELL:--preload-file ${PP_HOST_BUILD}/rasters@/rasters"
  "SHELL:--preload-file ${PP_WEB_FONTS}@/fonts")
foreach(file ${PP_SHIPPED_ASSETS})
  list(APPEND PP_PAGE_OPTIONS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${file}@/assets/${file}")
endforeach()
set(PP_PAGE_DEPENDS)
# The page's own files (the page helper's web/ folder); without them emscripten's plain shell.
if(EXISTS ${CMAKE_SOURCE_DIR}/web/shell.html)
  list(APPEND PP_PAGE_OPTIONS "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
  list(APPEND PP_PAGE_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
endif()
foreach(js pre post)
  if(EXISTS ${CMAKE_SOURCE_DIR}/web/${js}.js)
    list(APPEND PP_PAGE_OPTIONS "SHELL:--${js}-js ${CMAKE_SOURCE_DIR}/web/${js}.js")
    list(APPEND PP_PAGE_DEPENDS ${CMAKE_SOURCE_DIR}/web/${js}.js)
  endif()
endforeach()
target_link_options(puddle-panic PRIVATE ${PP_PAGE_OPTIONS})
# The packaged files are read at link time: relink when any of them changes.
list(TRANSFORM PP_SHIPPED_ASSETS PREPEND ${CMAKE_SOURCE_DIR}/assets/ OUTPUT_VARIABLE PP_PACKAGED)
file(GLOB PP_PACKAGED_BUILT CONFIGURE_DEPENDS ${PP_HOST_BUILD}/web-sounds/* ${PP_WEB_FONTS}/*)
list(APPEND PP_PACKAGED ${PP_PACKAGED_BUILT} ${PP_HOST_BUILD}/rasters/made)
set_property(TARGET puddle-panic APPEND PROPERTY LINK_DEPENDS ${PP_PAGE_DEPENDS} ${PP_PACKAGED})
# The page's icons beside it.
if(EXISTS ${CMAKE_SOURCE_DIR}/web/favicon.sh)
  add_custom_command(TARGET puddle-panic POST_BUILD
    COMMAND ${CMAKE_SOURCE_DIR}/web/favicon.sh ${CMAKE_BINARY_DIR} VERBATIM)
endif()
