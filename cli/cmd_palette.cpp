// The palette command: a group's palette exported to a palette file or imported from one.
#include <string>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "edit/rom_guard.h"
#include "io/palette_file.h"
#include "rom/quillox_palette.h"

namespace {

// The groups whose palette lies at the same offset as group's.
std::string SharedBy(int32_t group) {
    // Compares offsets, not colours: two groups with equal colours at different places do not
    // count as shared. With groups 16 to 79 on one offset, group 20 gives " (shared with 63 other
    // groups)". The leading space lets the caller append the text directly, and an unshared
    // palette adds nothing.
    int32_t others = 0;
    for (int32_t g = 0; g < 80; g++) {
        if (g != group && palettes[g].offset == palettes[group].offset) others++;
    }
    if (others == 0) return "";
    return " (shared with " + std::to_string(others) +
           (others == 1 ? " other group)" : " other groups)");
}

int ExportPalette(CommandRom& rom, int32_t group, const std::string& file, bool force, CliIo& io) {
    // Asked before the export, so a refused file is left as it is. MayReplace gets io to report
    // with, and nothing further is printed here.
    if (!MayReplace(io, file, force)) return kExitFailure;
    IoResult r = ExportPaletteFile(file.c_str(), palettes[group]);
    if (!r.ok) return FailOn(io, file, r.reason);
    io.out << file << ": palette slots 0..15 of group " << group << " at "
           << HexText(palettes[group].offset, 6) << " from " << rom.path() << "\n";
    return kExitOk;
}

// Reads the file into a copy, backs the ROM up, and only then changes the table and writes.
int ImportPalette(CommandRom& rom, int32_t group, const std::string& file, CliIo& io) {
    // The copy starts from the group's current palette, so its offset is there for the write and
    // the message. A file that cannot be read leaves palettes[group] unchanged.
    palette pal = palettes[group];
    PaletteFileResult read = ImportPaletteFile(file.c_str(), pal);
    if (!read.ok) return FailOn(io, file, read.reason);
    // Extra colours are a warning, not a failure: a file with 256 entries is still imported, and
    // 16 or fewer pass without a word.
    if (read.colorsInFile > 16) {
        io.err << "quillox-art: " << file << ": holds " << read.colorsInFile
               << " colours; the first 16 were taken\n";
    }
    RomFileState state;
    WatchRomFile(state, rom.path());
    // The backup must come before WritePalette, because it is to hold the ROM as it was. When it
    // fails, the function returns with neither the table nor the file changed.
    const RomBackup backup = BackUpBeforeWriting(state);
    if (!backup.ok) return FailOn(io, rom.path(), backup.reason);
    palettes[group] = pal;
    const IoResult r = WritePalette(palettes[group]);
    if (!r.ok) return FailOn(io, rom.path(), "the palette could not be written: " + r.reason);
    io.out << rom.path() << ": slots 1..15 of the palette of group " << group << " at "
           << HexText(pal.offset, 6) << SharedBy(group) << " written from " << file << "\n"
           << "backup of the ROM as it was: " << backup.path << "\n";
    return kExitOk;
}

// Checks the whole command line before opening the ROM. The arguments are the action, the ROM and
// the palette file, in that order.
int RunPalette(const Args& args, CliIo& io) {
    const std::string& action = args.positional[0];
    if (action != "export" && action != "import") {
        return BadUsage(io, kPaletteCommand, "the first word is export or import");
    }
    int32_t group = -1;
    std::string problem;
    if (!GroupOption(args, group, problem)) return BadUsage(io, kPaletteCommand, problem);
    // GroupOption lets a missing --group through, since other commands can do without it, so the
    // need for one is enforced here.
    if (group < 0) return BadUsage(io, kPaletteCommand, "--group is needed");
    // Export and import share one option table, which accepts --force for both, so the import has
    // to turn it down itself.
    if (action == "import" && args.Has("force")) {
        return BadUsage(io, kPaletteCommand, "--force is for export");
    }
    const std::string& file = args.positional[2];
    if (PaletteFormatOf(file.c_str()) == PaletteFormat::Unknown) {
        return BadUsage(io, kPaletteCommand, "FILE ends in .pal, .gpl, .act or .bin");
    }
    CommandRom rom(args.positional[1]);
    // Export asks for read access alone, so it does not need a ROM that can be written.
    if (!rom.Open(io, action == "import" ? RomAccess::kWrite : RomAccess::kRead))
        return kExitFailure;
    return action == "export" ? ExportPalette(rom, group, file, args.Has("force"), io)
                              : ImportPalette(rom, group, file, io);
}

}  // namespace

// The counts of 3 cover the action word as well as ROM and FILE; RunPalette reads positional[0] to
// positional[2] on the strength of them.
const Command kPaletteCommand = {
    "palette",
    "palette export|import ROM --group N FILE [--force]",
    "write a group's palette to a file, or store one",
    "export writes palette slots 0..15 of group N to FILE; import reads FILE and\n"
    "writes its colours into slots 1..15 of the group's palette in the ROM (slot\n"
    "0, the transparent slot, is not stored). The format follows FILE's\n"
    "extension, as in the editor: .pal (JASC), .gpl (GIMP), .act (Adobe colour\n"
    "table), .bin (16-bit ROM colours as the ROM stores them). Groups 16 to 79\n"
    "share one palette, so an import changes all of them. Before the import\n"
    "writes, the ROM is backed up as 'import' does it.\n\n"
    "  --group N   the group (0..79)\n"
    "  --force     export over a FILE that is read-only\n\n"
    "Exit status: 0 written, 2 bad usage, a file that cannot be read or\n"
    "written, or a ROM that cannot be opened or written.\n",
    {{"group", true}, {"force", false}},
    3,
    3,
    RunPalette,
};
