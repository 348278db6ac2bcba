# The Win32 program, its resources and its tests (cross build only).
enable_language(RC)

# Compiled resources as an object library: resources inside a static
# library would be dropped by the linker.
add_library(quillox_res OBJECT res/quillox.rc)
target_include_directories(quillox_res PRIVATE ${CMAKE_SOURCE_DIR} ${QUILLOX_GENERATED_DIR})
set_source_files_properties(res/quillox.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/res/quillox.ico;${CMAKE_SOURCE_DIR}/res/quillox.manifest;${CMAKE_SOURCE_DIR}/res/resource.h;${QUILLOX_GENERATED_DIR}/quillox_version.h")

file(GLOB QUILLOX_UI_SOURCES CONFIGURE_DEPENDS ui/*.cpp)
add_library(quillox_ui STATIC ${QUILLOX_UI_SOURCES})
target_link_libraries(quillox_ui PUBLIC quillox_core comdlg32 gdi32 shell32 user32)

add_executable(quillox-art-editor WIN32 app/winmain.cpp)
target_link_libraries(quillox-art-editor PRIVATE quillox_ui quillox_res quillox_core_state
                      quillox_core_window_state)

# Helpers for driving real dialogs from a test: the modal-box watcher.
file(GLOB QUILLOX_WIN32_TEST_SUPPORT CONFIGURE_DEPENDS tests/win32/support/*.cpp)
add_library(quillox_win32_test_support STATIC ${QUILLOX_WIN32_TEST_SUPPORT})
target_include_directories(quillox_win32_test_support PUBLIC ${CMAKE_SOURCE_DIR}
                           ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(quillox_win32_test_support PUBLIC quillox_ui GTest::gtest version)

# The soak run that CTest starts; a long run passes its own --seed and
# --actions to the test executable.
set(QUILLOX_SOAK_SEED 1 CACHE STRING "Seed of the soak run under CTest")
set(QUILLOX_SOAK_ACTIONS 200 CACHE STRING "Editor actions of the soak run under CTest")

# One test executable per folder of tests/win32 (run under Wine by CTest
# through the cross-compiling emulator). They need an X display.
file(GLOB QUILLOX_WIN32_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/win32/*)
foreach(dir ${QUILLOX_WIN32_TEST_DIRS})
  get_filename_component(area ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR area STREQUAL "support")
    continue()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  set(args)
  if(area STREQUAL "soak")
    set(args --seed=${QUILLOX_SOAK_SEED} --actions=${QUILLOX_SOAK_ACTIONS})
  endif()
  # Every call of a save is failed in turn, each round on a freshly opened
  # ROM with its backup: about 5 minutes under Wine on a busy machine, so
  # in eight shares side by side.
  set(shards)
  set(timeout 600)
  if(area STREQUAL "faults")
    set(shards SHARDS 8)
    set(timeout 900)
  endif()
  quillox_test_exe(test_win32_${area} SOURCES ${sources}
                   LIBS quillox_win32_test_support quillox_test_support quillox_res ARGS ${args}
                   ${shards} TIMEOUT ${timeout})
endforeach()

# End-to-end: the built program driven from outside with X input.
file(GLOB QUILLOX_E2E_TOOL CONFIGURE_DEPENDS tests/e2e/*.cpp)
add_executable(quillox-e2e-tool ${QUILLOX_E2E_TOOL})
target_link_libraries(quillox-e2e-tool PRIVATE quillox_test_kit quillox_core quillox_core_state)
add_test(NAME e2e_editor
         COMMAND bash ${QUILLOX_WINE_TEST} bash ${CMAKE_SOURCE_DIR}/tests/e2e/run-e2e.sh
                 $<TARGET_FILE:quillox-art-editor> $<TARGET_FILE:quillox-e2e-tool>)
set_tests_properties(e2e_editor PROPERTIES TIMEOUT 300)

# The soak run starts from the demo ROM that the tool writes.
if(TARGET test_win32_soak)
  add_dependencies(test_win32_soak quillox-demo-rom)
  target_compile_definitions(test_win32_soak PRIVATE
                             QUILLOX_DEMO_ROM_TOOL="$<TARGET_FILE:quillox-demo-rom>")
endif()

# Fault injection: the C runtime's stdio wrapped at link time, so the Nth
# write, flush, seek or close of a file can be made to fail.
if(TARGET test_win32_faults)
  target_sources(test_win32_faults PRIVATE tests/win32/soak/frame_reader.cpp)
  foreach(call fwrite fputc fflush fseek fclose)
    target_link_options(test_win32_faults PRIVATE LINKER:--wrap=${call})
  endforeach()
endif()

# The main window's tests read saved frames with the soak's own reader.
if(TARGET test_win32_main)
  target_sources(test_win32_main PRIVATE tests/win32/soak/frame_reader.cpp)
endif()

# The safety tests drive the fault tests' window over its fixture ROM.
if(TARGET test_win32_safety)
  target_sources(test_win32_safety PRIVATE tests/win32/faults/fault_window.cpp
                                           tests/win32/soak/frame_reader.cpp)
endif()

# The command-line tool's Windows build, run under Wine on the demo ROM.
add_test(NAME cli_exe
         COMMAND bash ${QUILLOX_WINE_TEST} bash ${CMAKE_SOURCE_DIR}/tests/cli/run-exe.sh
                 $<TARGET_FILE:quillox-art> $<TARGET_FILE:quillox-demo-rom>)
set_tests_properties(cli_exe PROPERTIES TIMEOUT 300)

# The release zip of tools/package.sh, made from this build, unpacked into
# an empty folder and both of its programs run from there under Wine.
add_test(NAME package_zip
         COMMAND bash ${QUILLOX_WINE_TEST} bash ${CMAKE_SOURCE_DIR}/tests/package/run-package.sh
                 ${CMAKE_BINARY_DIR} $<TARGET_FILE:quillox-demo-rom>
                 $<TARGET_FILE:quillox-e2e-tool>)
set_tests_properties(package_zip PROPERTIES TIMEOUT 300)
