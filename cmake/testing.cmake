# GoogleTest: Debian's library natively; built from Debian's sources for the
# cross build, where no MinGW package of it exists; MSYS2's package on Windows.
if(WIN32 AND NOT CMAKE_HOST_WIN32)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest 1.11 and later define the GTest:: names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# One test executable per folder of tests; natively every test case is
# registered with CTest, under Wine the executable runs as one test, on a
# display and in a Wine prefix of its own (tools/wine-test.sh), so tests
# under Wine run side by side. A long executable under Wine may be split
# into SHARDS tests, each running its share of the cases (GoogleTest's
# sharding), all of them together every case.
set(QUILLOX_WINE_TEST ${CMAKE_SOURCE_DIR}/tools/wine-test.sh)
set(QUILLOX_WINE_RUN ${CMAKE_SOURCE_DIR}/tools/wine-run.sh)
function(quillox_test_exe name)
  cmake_parse_arguments(T "" "SHARDS;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillox_core_state quillox_core_window_state
                        GTest::gtest)
  if(NOT WIN32)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
    return()
  endif()
  set(command bash ${QUILLOX_WINE_TEST} bash ${QUILLOX_WINE_RUN} $<TARGET_FILE:${name}> ${T_ARGS})
  if(NOT T_SHARDS)
    add_test(NAME ${name} COMMAND ${command})
    if(T_TIMEOUT)
      set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    set(test ${name}_${number}of${T_SHARDS})
    add_test(NAME ${test} COMMAND ${command})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT
                         "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    if(T_TIMEOUT)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
  endforeach()
endfunction()
