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
# registered with CTest, under Wine the executable runs as one test. Tests
# under Wine run one at a time: the Wine server and the services it starts
# keep the output pipes of the test that started them, so a test running
# beside a long one would not end before that one does.
function(quillox_test_exe name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillox_core_state quillox_core_window_state
                        GTest::gtest)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
