// The fuzz harness: the fuzzer's bytes as files, a failed check, and numbers from the input.
#include "fuzz/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& MadeFiles() {
    static std::vector<std::string> files;
    return files;
}

void RemoveMadeFiles() {
    for (const std::string& f : MadeFiles()) unlink(f.c_str());
}

// One file per tag and process, removed when the process ends normally.
std::string PathFor(const char* tag) {
    // Chosen once per process, with /tmp as the fallback where /dev/shm can't be written. The
    // process id in the name keeps parallel processes off each other's files.
    static const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(dir) + "/quillox-fuzz-" + std::to_string(getpid()) + "-" + tag;
    // The call to MadeFiles constructs the list before atexit registers the handler, so at exit
    // the handler runs before the list is destroyed. The list is empty only on the first call, so
    // the handler is registered once.
    if (MadeFiles().empty()) std::atexit(RemoveMadeFiles);
    for (const std::string& f : MadeFiles())
        if (f == path) return path;
    MadeFiles().push_back(path);
    return path;
}

}  // namespace

std::string WriteInputFile(const char* tag, const uint8_t* data, size_t size) {
    std::string path = PathFor(tag);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) FuzzFail("cannot create the input file", __FILE__, __LINE__);
    size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than asked, so the loop goes on from done. Size 0 skips the
        // loop and leaves an empty file.
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) FuzzFail("cannot write the input file", __FILE__, __LINE__);
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

std::string MakeSparseFile(const char* tag, long length) {
    std::string path = PathFor(tag);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, length) != 0)
        FuzzFail("cannot create the sparse file", __FILE__, __LINE__);
    close(fd);
    return path;
}

void PatchInputFile(const std::string& path, long offset, const uint8_t* data, size_t size) {
    // Without O_CREAT and O_TRUNC the file must exist already, and it keeps its bytes outside the
    // patch.
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0 || pwrite(fd, data, size, offset) != static_cast<ssize_t>(size))
        FuzzFail("cannot patch the input file", __FILE__, __LINE__);
    close(fd);
}

std::string ReadFileBytes(const std::string& path, size_t limit) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char chunk[65536];
    size_t n;
    while (bytes.size() < limit && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    // The last chunk can overshoot limit.
    if (bytes.size() > limit) bytes.resize(limit);
    std::fclose(f);
    return bytes;
}

void FuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    // abort skips the atexit handlers, so the files of a failing run stay on disk.
    std::abort();
}

uint8_t FuzzInput::Byte() {
    // Running out of input yields 0 instead of failing, so Int32 with the single byte 01 left
    // returns 0x01000000.
    if (size == 0) return 0;
    uint8_t b = *data;
    ++data;
    --size;
    return b;
}

int32_t FuzzInput::Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
}

int32_t FuzzInput::Int16() {
    uint16_t v = static_cast<uint16_t>((Byte() << 8) | Byte());
    return static_cast<int16_t>(v);
}
