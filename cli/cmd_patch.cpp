// The patch and apply commands: making an IPS or BPS patch of two files, and applying one.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "io/file_names.h"
#include "io/patch.h"
#include "io/whole_file.h"

namespace {

// Anything that is not IPS is called BPS, so callers must rule out kUnknown first, as RunPatch and
// RunApply both do.
const char* FormatName(PatchFormat f) {
    return f == PatchFormat::kIps ? "IPS" : "BPS";
}

// "12.5%", or "under 0.1%" where the copies saved nearly everything.
std::string ShareOf(size_t part, size_t whole) {
    // The test is done in whole numbers, before rounding could turn a tiny share into "0.0%". For
    // 1 of 2000 bytes, 1000 is below 2000 and the text is "under 0.1%"; 125 of 1000 gives "12.5%".
    // A part larger than the whole gives more than 100%.
    if (part * 1000 < whole) return "under 0.1%";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / whole);
    return text;
}

// Builds the patch in memory from two fully loaded files and writes OUT as the last step, so a
// failure to read or to express the difference leaves an existing OUT alone.
int RunPatch(const Args& args, CliIo& io) {
    const std::string& original = args.positional[0];
    const std::string& modified = args.positional[1];
    const std::string& out = args.positional[2];
    // The name of OUT decides the format, so this can be refused as bad usage before a file is
    // read.
    PatchFormat format = PatchFormatOfName(out.c_str());
    if (format == PatchFormat::kUnknown) {
        return BadUsage(io, kPatchCommand, "OUT must end in .ips or .bps");
    }
    if (RefusedFolder(io, original) || RefusedFolder(io, modified)) return kExitFailure;
    // Writing OUT over one of its own inputs would destroy that input, and --force does not lift
    // this refusal.
    if (SameFile(out, original) || SameFile(out, modified)) {
        return FailOn(io, out, "is one of the files compared; write the patch elsewhere");
    }
    if (!MayReplace(io, out, args.Has("force"))) return kExitFailure;
    PatchBytes source, target, patch;
    // Filled in by MakeBps alone. For IPS it stays 0, which is why the comparison further down is
    // printed for BPS only.
    size_t linearBytes = 0;
    IoResult r = LoadWholeFile(original.c_str(), source, kMaxPatchedBytes);
    if (!r.ok) return FailOn(io, original, r.reason);
    r = LoadWholeFile(modified.c_str(), target, kMaxPatchedBytes);
    if (!r.ok) return FailOn(io, modified, r.reason);
    r = format == PatchFormat::kIps ? MakeIps(source, target, patch)
                                    : MakeBps(source, target, patch, &linearBytes);
    // A failure here concerns the format or the making of the patch, so it is reported against OUT
    // and not against an input.
    if (!r.ok) return FailOn(io, out, r.reason);
    r = WriteWholeFile(out.c_str(), patch);
    if (!r.ok) return FailOn(io, out, r.reason);
    io.out << out << ": " << FormatName(format) << " patch of " << patch.size() << " bytes\n";
    if (format == PatchFormat::kBps) {
        io.out << out << ": a linear patch would be " << linearBytes << " bytes; this one is "
               << ShareOf(patch.size(), linearBytes) << " of it\n";
    }
    return kExitOk;
}

// Mirrors RunPatch: the refusals come first, then both files are loaded, the result is built in
// memory, and OUT is written once the patch has applied without error.
int RunApply(const Args& args, CliIo& io) {
    const std::string& rom = args.positional[0];
    const std::string& patchPath = args.positional[1];
    const std::string& out = args.positional[2];
    if (RefusedFolder(io, rom) || RefusedFolder(io, patchPath)) return kExitFailure;
    if (SameFile(out, rom) || SameFile(out, patchPath)) {
        return FailOn(io, out, "is one of the files read; write the patched file elsewhere");
    }
    if (!MayReplace(io, out, args.Has("force"))) return kExitFailure;
    PatchBytes source, patch, target;
    // The patch is loaded and recognised before the ROM, so a file that is no patch is turned down
    // without loading the ROM.
    IoResult r = LoadWholeFile(patchPath.c_str(), patch, kMaxPatchedBytes);
    if (!r.ok) return FailOn(io, patchPath, r.reason);
    // Here the bytes decide and not the name, so a patch with a wrong or missing extension still
    // applies.
    PatchFormat format = PatchFormatOfBytes(patch);
    if (format == PatchFormat::kUnknown) return FailOn(io, patchPath, "not an IPS or BPS patch");
    r = LoadWholeFile(rom.c_str(), source, kMaxPatchedBytes);
    if (!r.ok) return FailOn(io, rom, r.reason);
    r = format == PatchFormat::kIps ? ApplyIps(source, patch, target)
                                    : ApplyBps(source, patch, target);
    // The patch file is named for whatever went wrong in applying it, including a BPS patch that
    // was made from another ROM.
    if (!r.ok) return FailOn(io, patchPath, r.reason);
    r = WriteWholeFile(out.c_str(), target);
    if (!r.ok) return FailOn(io, out, r.reason);
    io.out << out << ": " << target.size() << " bytes, " << FormatName(format)
           << " patch applied\n";
    return kExitOk;
}

}  // namespace

// The order of the positional arguments is ORIGINAL, MODIFIED, OUT. Swapping the first two yields
// a patch for the opposite direction.
const Command kPatchCommand = {
    "patch",
    "patch ORIGINAL MODIFIED OUT [--force]",
    "write a patch that turns ORIGINAL into MODIFIED",
    "Compares the two files and writes OUT, an IPS patch when its name ends in\n"
    ".ips, a BPS patch when it ends in .bps. IPS reaches only the first 16 MiB\n"
    "and cuts a shorter MODIFIED with a size after its end mark; BPS carries the\n"
    "CRC32 of both files, so applying it to any other file is refused. BPS copies\n"
    "what moved within the file, so an insertion or a deletion costs about the\n"
    "bytes that are new; its size is told against a linear patch's. An OUT that\n"
    "is read-only is not replaced.\n\n"
    "  --force   replace OUT although it is read-only\n\n"
    "Exit status: 0 written, 2 bad usage or a file that cannot be read, written\n"
    "or expressed in the format.\n",
    {{"force", false}},
    3,
    3,
    RunPatch,
};

// The help's promise that ROM is not changed rests on the SameFile test in RunApply, as OUT is the
// one path written.
const Command kApplyCommand = {
    "apply",
    "apply ROM PATCH OUT [--force]",
    "apply an IPS or BPS patch to ROM, writing OUT",
    "Reads ROM and PATCH (IPS or BPS, told by its first bytes) and writes the\n"
    "patched file to OUT; ROM is not changed. A BPS patch made from another file,\n"
    "or one whose result does not have the CRC32 it promises, writes nothing. An\n"
    "OUT that is read-only is not replaced.\n\n"
    "  --force   replace OUT although it is read-only\n\n"
    "Exit status: 0 written, 2 bad usage, a damaged or foreign patch, or a file\n"
    "that cannot be read or written.\n",
    {{"force", false}},
    3,
    3,
    RunApply,
};
