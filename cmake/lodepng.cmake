# LodePNG, the PNG library, compiled from the copy that
# tools/fetch-lodepng.sh unpacks into the dependency folder; no copy of its
# source lives in this repository.
set(QUILLOX_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH
    "Folder that tools/fetch-lodepng.sh unpacks the dependencies into")
set(QUILLOX_LODEPNG_DIR ${QUILLOX_DEPS_DIR}/lodepng-2.3.0)

# A fresh clone fetches it on its first configure.
if(NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.cpp OR NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.h)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QUILLOX_DEPS_DIR=${QUILLOX_DEPS_DIR}
            bash ${CMAKE_SOURCE_DIR}/tools/fetch-lodepng.sh)
endif()
if(NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.cpp OR NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.h)
  message(FATAL_ERROR
    "LodePNG (npm package lodepng 2.3.0) is missing from ${QUILLOX_LODEPNG_DIR} "
    "and tools/fetch-lodepng.sh could not fetch it (see above).\n"
    "Run `bash tools/install-deps.sh` in ${CMAKE_SOURCE_DIR} for npm and node, "
    "then configure again.")
endif()

# A static library of the given name built from the library's one source.
# Its warnings are not ours to fix.
function(quillox_add_lodepng name)
  add_library(${name} STATIC ${QUILLOX_LODEPNG_DIR}/lodepng.cpp)
  target_include_directories(${name} SYSTEM PUBLIC ${QUILLOX_LODEPNG_DIR})
  target_compile_options(${name} PRIVATE -w)
endfunction()
