// `quillox-art apply` over arbitrary patch files, IPS and BPS.
//
// Input: one byte of source length (times 37 bytes of a fixed pattern), one
// byte of flags, then the patch. With flag 1 a patch that starts with
// "BPS1" gets its source and patch CRC32s set right, so the actions behind
// the checksums are reached too.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fuzz/harness.h"
#include "io/crc32.h"
#include "io/patch.h"

namespace {

void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void MendBpsSums(std::vector<uint8_t>& patch, const std::vector<uint8_t>& source) {
    if (patch.size() < 16 || std::memcmp(patch.data(), "BPS1", 4) != 0) return;
    size_t n = patch.size();
    PutLE32(patch, n - 12, Crc32(source.data(), source.size()));
    PutLE32(patch, n - 4, Crc32(patch.data(), n - 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    std::vector<uint8_t> source(size_t{in.Byte()} * 37);
    for (size_t i = 0; i < source.size(); i++) source[i] = static_cast<uint8_t>(i * 31 + i / 7);
    uint8_t flags = in.Byte();
    std::vector<uint8_t> patch(in.data, in.data + in.size);
    if (flags & 1) MendBpsSums(patch, source);

    std::string rom = WriteInputFile("rom", source.data(), source.size());
    std::string patchPath = WriteInputFile("patch", patch.data(), patch.size());
    std::string out = WriteInputFile("out", nullptr, 0);
    std::ostringstream said, complained;
    CliIo io{said, complained, false};
    int code = RunQuilloxArt({"apply", rom, patchPath, out}, io);
    FUZZ_CHECK(code == kExitOk || code == kExitFailure);
    FUZZ_CHECK((code == kExitOk) == complained.str().empty());
    if (code != kExitOk) return 0;

    // What was applied can be made again: each writer's own patch of the
    // same pair gives the same file back.
    std::string written = ReadFileBytes(out, kMaxPatchedBytes);
    std::vector<uint8_t> target(written.begin(), written.end());
    std::vector<uint8_t> again, back;
    if (MakeIps(source, target, again).ok) {
        FUZZ_CHECK(ApplyIps(source, again, back).ok && back == target);
    }
    FUZZ_CHECK(MakeBps(source, target, again).ok);
    FUZZ_CHECK(ApplyBps(source, again, back).ok && back == target);
    return 0;
}
