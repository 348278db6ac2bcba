// The plain and the wide (AVX2) build of the heavy loops, and the run-time choice between them.
#pragma once
// The canvas's copies, with and without the grid, are built twice from one
// source: plain, for the SSE2 that every x86-64 has, and wide, for AVX2,
// which copies them at least 1.2 times as fast (bench/README.md). The wide
// build runs where the processor and its system have AVX2, chosen at run
// time, so the program still runs on any x86-64.

enum class VectorPath { Plain, Wide };

// Whether this processor can run the wide build.
bool WidePathSupported();
// The build the loops run: Wide from the start where it is supported.
VectorPath ActiveVectorPath();
// Runs the loops on path from now on; false, changing nothing, for Wide on
// a processor without it. Tests use it to compare the two builds.
bool UseVectorPath(VectorPath path);

// A loop is written once as a QUILLOX_KERNEL body, which a plain function
// and a QUILLOX_WIDE function both inline; the caller picks one of the two
// by ActiveVectorPath().
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QUILLOX_HAS_WIDE_PATH 1
#define QUILLOX_WIDE __attribute__((target("avx2")))
#else
#define QUILLOX_HAS_WIDE_PATH 0
#define QUILLOX_WIDE
#endif
#define QUILLOX_KERNEL inline __attribute__((always_inline))
