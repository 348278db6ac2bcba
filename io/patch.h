// IPS and BPS patches made and applied in memory, and telling their format apart.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/whole_file.h"
#include "rom/io_result.h"

// Patches that turn one file (the source) into another (the target), in
// the two formats players' patchers read. Everything is done in memory:
// a patch and both files are read whole before anything is written.

using PatchBytes = std::vector<uint8_t>;

// IPS addresses its records with 3-byte offsets: nothing at or behind
// 16 MiB can be changed, and a target shorter than the source is cut with
// a 3-byte size after the end mark.
constexpr size_t kIpsLimit = 0x1000000;
// The 3 bytes "EOF" read as an offset: no record may start there.
constexpr size_t kIpsEofOffset = 0x454F46;
// No patch builds a file larger than this; a patch that claims to is refused
// before anything is allocated for it.
constexpr size_t kMaxPatchedBytes = 64 * 1024 * 1024;

IoResult MakeIps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch);
IoResult ApplyIps(const PatchBytes& source, const PatchBytes& patch, PatchBytes& target);

// BPS: runs of the target found anywhere in the source or in the target
// before them become copies, so bytes that moved cost a few bytes, not
// their length; the rest goes as literal bytes. Never larger than the linear
// form, whose size it puts in linearBytes when given. The source's, the
// target's and the patch's CRC32 are in its last 12 bytes, and apply
// refuses a patch whose sums or sizes do not match.
IoResult MakeBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch,
                 size_t* linearBytes = nullptr);
// BPS as a linear patch: runs copied from the source at the same place,
// repeated bytes as copies of the target, everything else as literal bytes.
IoResult MakeLinearBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch);
IoResult ApplyBps(const PatchBytes& source, const PatchBytes& patch, PatchBytes& target);

enum class PatchFormat { kUnknown, kIps, kBps };
// By the file name's extension (".ips", ".bps", any case).
PatchFormat PatchFormatOfName(const char* path);
// By the patch's first bytes ("PATCH", "BPS1").
PatchFormat PatchFormatOfBytes(const PatchBytes& patch);
