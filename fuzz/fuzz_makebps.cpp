// `quillox-art patch` to BPS and `apply` over pairs of files built from the
// input, so that the target holds what the writer looks for: runs of the
// source moved about, new bytes, repeats of the target itself.
//
// Input: two bytes of source length, one byte choosing its content (odd:
// noise from that seed; even: runs and a slow ramp), then edits of four
// bytes each (kind, a 16-bit position, a length) that append to the target:
// kind 0 a run of the source, 1 bytes of the input, 2 a run of the target
// so far, 3 one byte of the target so far changed.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fuzz/harness.h"
#include "io/patch.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes SourceOf(size_t length, uint8_t kind) {
    Bytes source(length);
    uint32_t state = kind;
    for (size_t i = 0; i < length; i++) {
        state = state * 1103515245u + 12345u;
        source[i] = kind & 1 ? static_cast<uint8_t>(state >> 24)
                             : static_cast<uint8_t>(i / 37 % 3 == 0 ? 0 : i / 101);
    }
    return source;
}

void Append(Bytes& to, const Bytes& from, size_t at, size_t length) {
    for (size_t k = 0; k < length && at + k < from.size(); k++) to.push_back(from[at + k]);
}

Bytes TargetOf(const Bytes& source, FuzzInput& in) {
    Bytes target;
    while (in.size >= 4) {
        uint8_t kind = in.Byte();
        size_t at = static_cast<uint16_t>(in.Int16());
        size_t length = size_t{in.Byte()} * ((kind >> 2) % 16 + 1);
        switch (kind & 3) {
            case 0:
                if (!source.empty()) Append(target, source, at % source.size(), length);
                break;
            case 1:
                length = std::min(length, in.size);
                target.insert(target.end(), in.data, in.data + length);
                in.data += length;
                in.size -= length;
                break;
            case 2:
                if (!target.empty()) Append(target, Bytes(target), at % target.size(), length);
                break;
            default:
                if (!target.empty()) target[at % target.size()] ^= static_cast<uint8_t>(length | 1);
                break;
        }
    }
    return target;
}

int Run(const std::vector<std::string>& args, std::string& said) {
    std::ostringstream out, err;
    CliIo io{out, err, false};
    int code = RunQuilloxArt(args, io);
    said = out.str();
    FUZZ_CHECK((code == kExitOk) == err.str().empty());
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    size_t length = static_cast<uint16_t>(in.Int16());
    Bytes source = SourceOf(length, in.Byte());
    Bytes target = TargetOf(source, in);

    std::string original = WriteInputFile("original", source.data(), source.size());
    std::string modified = WriteInputFile("modified", target.data(), target.size());
    std::string patchPath = WriteInputFile("patch.bps", nullptr, 0);
    std::string out = WriteInputFile("out", nullptr, 0);
    std::string said;
    FUZZ_CHECK(Run({"patch", original, modified, patchPath}, said) == kExitOk);
    std::string written = ReadFileBytes(patchPath, kMaxPatchedBytes);
    Bytes patch(written.begin(), written.end()), linear;
    FUZZ_CHECK(MakeLinearBps(source, target, linear).ok);
    FUZZ_CHECK(patch.size() <= linear.size());
    FUZZ_CHECK(said.find(": a linear patch would be " + std::to_string(linear.size()) +
                         " bytes;") != std::string::npos);

    FUZZ_CHECK(Run({"apply", original, patchPath, out}, said) == kExitOk);
    std::string back = ReadFileBytes(out, kMaxPatchedBytes);
    FUZZ_CHECK(Bytes(back.begin(), back.end()) == target);
    return 0;
}
