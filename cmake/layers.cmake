# The portable core as one static library per layer, each linking the layer
# below it: rom, gfx, io, edit, cli. The program-wide definitions are no
# layer: each program links them itself, app/main.cpp as <name>_state and,
# where there is a window, app/window_state.cpp as <name>_window_state.
# cli/main.cpp is the command-line tool's entry and stays out of the library.
#
# quillox_add_core(<name> [OPTIONS <compile options>] [LINK_OPTIONS <...>])
# defines <name>_rom, <name>_gfx, ... and the interface library <name> that
# links all of them, so a program links <name> and <name>_state. The io
# layer links its own build of the PNG library, <name>_lodepng, made with
# the same options.
function(quillox_add_core name)
  cmake_parse_arguments(C "" "" "OPTIONS;LINK_OPTIONS" ${ARGN})
  add_library(${name}_state OBJECT ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_library(${name}_window_state OBJECT ${CMAKE_SOURCE_DIR}/app/window_state.cpp)
  set(layers state window_state)
  set(below)
  foreach(layer rom gfx io edit cli)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/cli/main.cpp)
    add_library(${name}_${layer} STATIC ${sources})
    if(below)
      target_link_libraries(${name}_${layer} PUBLIC ${below})
    endif()
    if(layer STREQUAL "io")
      quillox_add_lodepng(${name}_lodepng)
      target_compile_options(${name}_lodepng PRIVATE ${C_OPTIONS})
      target_link_libraries(${name}_io PUBLIC ${name}_lodepng)
    endif()
    set(below ${name}_${layer})
    list(APPEND layers ${layer})
  endforeach()
  foreach(layer ${layers})
    target_include_directories(${name}_${layer} PUBLIC ${CMAKE_SOURCE_DIR} ${QUILLOX_GENERATED_DIR})
    target_compile_options(${name}_${layer} PUBLIC ${C_OPTIONS})
    target_link_options(${name}_${layer} PUBLIC ${C_LINK_OPTIONS})
  endforeach()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${below})
endfunction()
