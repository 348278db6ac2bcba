# Native only: these tests fork, change user and wrap stdio at link time,
# so the Nth write, flush, seek, close or read of a file can be made to fail.
set(QUILLOX_WRAPPED_STDIO fwrite fputc putc fputs fprintf vfprintf fflush fseek fclose fread fgetc
    getc fgets)
file(GLOB fault_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(fault_sources)
  # The import's faults are tried on the command-line tool's small ROM.
  list(APPEND fault_sources ${CMAKE_CURRENT_LIST_DIR}/../cli/cli_rom.cpp)
  quillox_test_exe(test_faults SOURCES ${fault_sources} LIBS quillox_test_support)
  list(TRANSFORM QUILLOX_WRAPPED_STDIO PREPEND "LINKER:--wrap=" OUTPUT_VARIABLE wrap_options)
  target_link_options(test_faults PRIVATE ${wrap_options})
endif()
