# Each game folder builds one library. Its headers are reached as "<folder>/Header.hpp" through a
# build-tree include root that holds only the game folders, so game code cannot reach the engine's
# private sources by accident: the engine offers its public headers alone.
set(MENAGERIE_GAME_INCLUDE_DIR "${CMAKE_BINARY_DIR}/game-include")

function(menagerie_game_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(MAKE_DIRECTORY "${MENAGERIE_GAME_INCLUDE_DIR}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${MENAGERIE_GAME_INCLUDE_DIR}/${folder}" SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  set(target menagerie_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${MENAGERIE_GAME_INCLUDE_DIR}")
  target_compile_options(${target} PRIVATE ${MENAGERIE_WARNINGS})
  target_link_libraries(${target} PUBLIC engine ${ARG_DEPENDS})
  # The game's libraries are compiled with the same flags, so the first one's precompiled
  # headers serve them all.
  get_property(pch_owner GLOBAL PROPERTY MENAGERIE_GAME_PCH)
  if(pch_owner)
    target_precompile_headers(${target} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${target} PRIVATE ${MENAGERIE_PRECOMPILED_HEADERS})
    set_property(GLOBAL PROPERTY MENAGERIE_GAME_PCH ${target})
  endif()
  menagerie_unity_build(${target})
endfunction()
