// What every fuzz target shares: its input as files, a failed check, and numbers from the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The core reads its input through files, so each run hands the fuzzer's
// bytes over as a file in memory-backed storage. Each tag names one file
// of this process, rewritten on every call.
std::string WriteInputFile(const char* tag, const uint8_t* data, size_t size);

// A sparse file of the given length, all zero except where later calls of
// PatchInputFile put bytes; cheap even for a full-sized ROM image.
std::string MakeSparseFile(const char* tag, long length);
void PatchInputFile(const std::string& path, long offset, const uint8_t* data, size_t size);

// At most limit bytes from the start of the file.
std::string ReadFileBytes(const std::string& path, size_t limit);

// A failed property: the fuzzer records the input that led here.
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);
#define FUZZ_CHECK(cond) ((cond) ? static_cast<void>(0) : FuzzFail(#cond, __FILE__, __LINE__))

// Splits the fuzzer's bytes into small numbers taken from the front and the
// rest, so one input drives both the arguments and the file.
struct FuzzInput {
    const uint8_t* data;
    size_t size;

    uint8_t Byte();
    int32_t Int32();
    int32_t Int16();
};
