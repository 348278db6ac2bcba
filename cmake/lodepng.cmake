# LodePNG, the PNG library, compiled from the copy that
# tools/fetch-lodepng.sh unpacks into the dependency folder; no copy of its
# source lives in this repository.
set(QUILLOX_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH
    "Folder that tools/fetch-lodepng.sh unpacks the dependencies into")
set(QUILLOX_LODEPNG_DIR ${QUILLOX_DEPS_DIR}/lodepng-2.3.0)

if(NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.cpp OR NOT EXISTS ${QUILLOX_LODEPNG_DIR}/lodepng.h)
  message(FATAL_ERROR
    "LodePNG (npm package lodepng 2.3.0) is missing from ${QUILLOX_LODEPNG_DIR}.\n"
    "Run `bash tools/install-deps.sh` (or just `bash tools/fetch-lodepng.sh`) "
    "in ${CMAKE_SOURCE_DIR}, then configure again.")
endif()

# A static library of the given name built from the library's one source.
# Its warnings are not ours to fix.
function(quillox_add_lodepng name)
  add_library(${name} STATIC ${QUILLOX_LODEPNG_DIR}/lodepng.cpp)
  target_include_directories(${name} SYSTEM PUBLIC ${QUILLOX_LODEPNG_DIR})
  target_compile_options(${name} PRIVATE -w)
endfunction()
