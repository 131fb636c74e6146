# The browser build's libraries, under the same target names the desktop build finds on the
# system, so the engine and the game link them unchanged. Box2D, Recast/Detour and SQLite were
# compiled with emscripten into MENAGERIE_WEB_DEPS by tools/web-deps.sh; GLFW, OpenGL ES 3 and
# OpenAL are emscripten's own; the rest is header-only.
set(MENAGERIE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/web-deps.sh installed the browser build's libraries")
set(MENAGERIE_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and the game land")
if(NOT EXISTS "${MENAGERIE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "no browser libraries in ${MENAGERIE_WEB_DEPS}: run tools/web-deps.sh (make web does)")
endif()

# The standard library bridge goes ahead of every C++ source. Exceptions are caught (the save store and the JSON readers recover from them); no threads.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  "$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_SOURCE_DIR}/engine/include/engine/core/StdCompat.hpp>")
add_link_options(-fexceptions)

function(menagerie_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${MENAGERIE_WEB_DEPS}/include")
  list(TRANSFORM ARG_LIBS PREPEND "${MENAGERIE_WEB_DEPS}/lib/lib")
  list(TRANSFORM ARG_LIBS APPEND ".a")
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

menagerie_web_library(box2d::box2d LIBS box2d)
menagerie_web_library(SQLite::SQLite3 LIBS sqlite3)
menagerie_web_library(recastnavigation LIBS DetourTileCache DetourCrowd Detour Recast)
target_include_directories(recastnavigation SYSTEM INTERFACE "${MENAGERIE_WEB_DEPS}/include/recastnavigation")
menagerie_web_library(nlohmann_json::nlohmann_json)
menagerie_web_library(glm::glm)
menagerie_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
menagerie_web_library(CLI11::CLI11)
menagerie_web_library(Threads::Threads)
menagerie_web_library(glfw OPTIONS -sUSE_GLFW=3)
menagerie_web_library(OpenGL::GL OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
menagerie_web_library(PkgConfig::EPOXY)
menagerie_web_library(OpenAL::OpenAL OPTIONS -lopenal)

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(stb STATIC "${CMAKE_SOURCE_DIR}/web/StbImplementation.c")
target_include_directories(stb SYSTEM PUBLIC "${MENAGERIE_WEB_DEPS}/include/stb")
