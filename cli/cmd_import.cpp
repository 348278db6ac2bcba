// The import command: pictures, one file or a folder with its manifest, put back into frames.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "edit/art_import.h"
#include "edit/export_folder.h"

namespace {

// Sets the place to the end of the file first, then lets a given --at change it. options.offset is
// written just for a numeric value, so it means something only together with ArtPlace::kOffset.
bool PlaceOption(const Args& args, ImportOptions& options, std::string& problem) {
    options.place = ArtPlace::kEnd;
    if (!args.Has("at")) return true;
    const std::string& v = args.Value("at");
    if (v == "end") return true;
    if (v == "inplace") {
        options.place = ArtPlace::kInPlace;
        return true;
    }
    int64_t offset = 0;
    // The number is parsed as 64 bits and bounded before it is narrowed, so the cast below loses
    // nothing: 2147483647 is taken, 2147483648 is refused, and so are 0 and negative values.
    if (!ParseNumber(v, offset) || offset <= 0 || offset > INT32_MAX) {
        problem = "--at is end, inplace or an offset from 1 to 0x7FFFFFFF";
        return false;
    }
    options.place = ArtPlace::kOffset;
    options.offset = static_cast<int32_t>(offset);
    return true;
}

// The error_code overload answers false for a path that is missing or cannot be examined, where
// the other overload may throw. RunImport then treats such a path as a single file, and reading it
// gives the error.
bool IsDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The pictures of "import ROM FILE": the one named by the options, or by
// the manifest beside it when the file came from the export; every frame
// of a sheet unless the options name one.
bool FilePictures(const Args& args, const std::string& file, std::vector<ArtImport>& imports,
                  std::string& problem) {
    // -1 marks a group or frame that the options left out; the branches below tell the cases apart
    // by it.
    int32_t group = -1;
    int64_t frame = -1;
    if (!GroupOption(args, group, problem) ||
        !NumberOption(args, "frame", 0, 499, -1, frame, problem)) {
        return false;
    }
    std::filesystem::path path(file);
    const std::string dir = path.parent_path().string();
    ManifestEntry entry;
    const bool listed =
        ExportedEntry(dir, path.filename().string(), {group, static_cast<int32_t>(frame)}, entry);
    // A sheet with neither option given stands for its whole set of cells, so the manifest fills
    // imports and the function is done. The count of unchanged pictures has no use here, since the
    // file was named outright.
    if (group < 0 && frame < 0 && listed && entry.InSheet()) {
        UnchangedCount ignored;
        IoResult r = ManifestPictures(dir, entry.file, false, imports, ignored);
        if (!r.ok) problem = r.reason;
        return r.ok;
    }
    // The manifest supplies the frame only when both options are missing. With --group 7 alone
    // this is passed over, and the next test refuses the command rather than mixing an option with
    // a manifest value.
    if (group < 0 && frame < 0 && listed) {
        group = entry.group;
        frame = entry.frame;
    }
    if (group < 0 || frame < 0) {
        problem = "--group and --frame are needed for a file that no manifest.json beside it lists";
        return false;
    }
    // A picture of a single frame may be stored as some other frame, but a sheet is cut by the
    // cells its manifest lists. Without a cell for the wanted frame there is nothing to cut out.
    if (listed && entry.InSheet() && (entry.group != group || entry.frame != frame)) {
        problem = entry.file + " holds no cell of frame " + std::to_string(frame) + " of group " +
                  std::to_string(group);
        return false;
    }
    ArtImport imp;
    // A listed file starts from its manifest entry; an unlisted one keeps the defaults of
    // ArtImport. Path and entries are then set for both cases, so the picture goes to the one
    // frame chosen here, whatever entries the manifest gave it.
    if (listed) {
        imp = PictureOf(entry, file);
        // Exported from another frame: where that one lay says nothing of this one.
        if (entry.group != group || entry.frame != frame) imp.exportedOffset = -1;
    }
    imp.path = file;
    imp.entries = {{group, static_cast<int32_t>(frame)}};
    imports.push_back(imp);
    return true;
}

// Picks the singular for exactly 1, so 0 gives "0 files" and 1 gives "1 file".
std::string Counted(int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "2 files", "5 frames of sheets", or both.
std::string UnchangedText(const UnchangedCount& n) {
    // With both counts at zero this first test wins and the text is "0 files", so the message in
    // RunImport never has empty brackets.
    if (n.cells == 0) return Counted(n.files, "file", "files");
    const std::string cells = Counted(n.cells, "frame of a sheet", "frames of sheets");
    if (n.files == 0) return cells;
    return Counted(n.files, "file", "files") + ", " + cells;
}

// Needs an opened ROM, because the counts come from its tables. It stops at the first frame that
// is not listed and reports that one; the caller just returns the exit code.
bool FramesAreListed(const std::vector<ArtImport>& imports, CliIo& io, const std::string& rom) {
    for (const ArtImport& imp : imports) {
        for (const RomPartRef& ref : imp.entries) {
            // Entries count from 0, so the count itself is already out of range: with 12 frames
            // listed, 11 passes and 12 fails.
            if (ref.entry < FramesOfGroup(ref.group)) continue;
            FailOn(io, rom,
                   "group " + std::to_string(ref.group) + " lists " +
                       std::to_string(FramesOfGroup(ref.group)) + " frames, no frame " +
                       std::to_string(ref.entry));
            return false;
        }
    }
    return true;
}

// What of the header the import left stale, named as it is.
void TellChecksum(CliIo& io, const std::string& rom) {
    // The sums are read anew here, so this has to run after the import has written. It reports and
    // changes nothing in the ROM.
    const SumReport sums = ReadSums();
    if (sums.Matches()) return;
    const bool sum = sums.stored != sums.computed;
    const bool end = sums.end != sums.size;
    const char* stale = sum && end ? "checksum and end address no longer match"
                        : sum      ? "checksum no longer matches"
                                   : "end address no longer matches";
    io.out << rom << ": the header's " << stale << " the file; 'quillox-art checksum " << rom
           << " --fix' repairs " << (sum && end ? "them" : "it") << "\n";
}

// Works out the options and, for a single file, its target frame before the ROM is opened, so bad
// usage is told without touching it. A folder is compared with its manifest after the opening.
// Both ways fill imports, which is then checked against the ROM's tables and handed to ImportArt
// in one call.
int RunImport(const Args& args, CliIo& io) {
    const std::string& romPath = args.positional[0];
    const std::string& source = args.positional[1];
    ImportOptions options;
    std::string problem;
    if (!PlaceOption(args, options, problem)) return BadUsage(io, kImportCommand, problem);
    options.takePalette = args.Has("palette");
    options.force = args.Has("force");
    const bool folder = IsDirectory(source);
    std::vector<ArtImport> imports;
    // A folder takes its frames from the manifest, so options that name one frame contradict it. A
    // fixed offset is refused too, as it gives one place for what may be several pictures.
    if (folder) {
        if (args.Has("group") || args.Has("frame")) {
            return BadUsage(io, kImportCommand, "--group and --frame name the frame of one FILE");
        }
        if (options.place == ArtPlace::kOffset) {
            return BadUsage(io, kImportCommand, "--at OFFSET takes one FILE, not a folder");
        }
    } else {
        if (!FilePictures(args, source, imports, problem))
            return BadUsage(io, kImportCommand, problem);
        // This can be tested only after FilePictures, since a sheet turns into several imports
        // there.
        if (options.place == ArtPlace::kOffset && imports.size() > 1) {
            return BadUsage(io, kImportCommand, "--at OFFSET takes one frame, not a whole sheet");
        }
    }

    CommandRom rom(romPath);
    // --force changes how the ROM is opened as well as which checks ImportArt lets pass.
    if (!rom.Open(io, options.force ? RomAccess::kWriteAnyFile : RomAccess::kWrite))
        return kExitFailure;
    if (folder) {
        UnchangedCount unchanged;
        IoResult r = ChangedPictures(source, imports, unchanged);
        if (!r.ok) return FailOn(io, source, r.reason);
        // Nothing to store counts as success. Returning here skips ImportArt, so the command ends
        // without a backup line or a checksum notice.
        if (imports.empty()) {
            io.out << source << ": no picture changed since the export ("
                   << UnchangedText(unchanged) << ")\n";
            return kExitOk;
        }
    }
    // Command line and manifest can both name a frame that this ROM does not list, so this test
    // covers both sources, before ImportArt gets the list.
    if (!FramesAreListed(imports, io, romPath)) return kExitFailure;

    bool shown = false;
    auto progress = [&](int32_t done, int32_t total) {
        if (!io.errIsTerminal) return;
        io.err << "\rimporting picture " << done << " of " << total << std::flush;
        shown = true;
    };
    ImportOutcome outcome = ImportArt(romPath, imports, options, progress);
    if (shown) io.err << "\n";
    // The same list of problems comes back in both outcomes. After a success they are warnings
    // about what was written all the same; after a failure they are the reasons.
    const char* lead = outcome.ok ? "quillox-art: warning: " : "quillox-art: ";
    for (const std::string& p : outcome.problems) io.err << lead << p << "\n";
    // Printed before the outcome is tested, so anything that was stored is told even when the
    // import failed as a whole.
    for (const std::string& line : outcome.stored) io.out << line << "\n";
    if (!outcome.ok) {
        // The hint about --force is added only when the outcome says that force would have let the
        // write through.
        return FailOn(
            io, romPath,
            outcome.reason + (outcome.forceWouldWrite ? "; --force writes all the same" : ""));
    }
    if (!outcome.backup.empty())
        io.out << "backup of the ROM as it was: " << outcome.backup << "\n";
    // A stale checksum is told but does not make the import fail.
    TellChecksum(io, romPath);
    return kExitOk;
}

}  // namespace

// --palette and --force take no value, unlike the other three options. RunImport reads two
// positional arguments without testing the count, so both counts here must stay at least 2.
const Command kImportCommand = {
    "import",
    "import ROM FILE|DIR [--group N --frame F] [--at WHERE] [--palette] [--force]",
    "store pictures as frames, by the rules of the editor's save",
    "Reads the picture FILE (an indexed PNG, which keeps every index of slots\n"
    "0..96; any other PNG or a 24-bit BMP, reduced to the group's palette as the\n"
    "editor's bitmap import does) and stores it as frame F of group N, pointing\n"
    "that entry of the group's table at it. A file that the\n"
    "manifest.json beside it lists (as the export writes it) is placed by the\n"
    "manifest's bounding box, its top-left pixel at the frame's (left, top),\n"
    "and names its own group and frame when --group and --frame are left out;\n"
    "any other picture is placed as the editor places an import, its top-left\n"
    "pixel where the canvas shows the frame's corner. With a folder DIR,\n"
    "every file of DIR/manifest.json whose bytes changed since the export is\n"
    "stored, and every entry that listed it is pointed at it; of a sheet that\n"
    "'export --sheet' wrote, every frame whose cell's indices changed. A sheet\n"
    "named as FILE stores each of its frames, or the one --group and --frame\n"
    "name.\n\n"
    "  --group N    the group (0..79)\n"
    "  --frame F    the frame of the group, as 'list' numbers it\n"
    "  --at WHERE   end: behind the end of the file (the default); inplace:\n"
    "               over the frame at its place; OFFSET: at that file offset\n"
    "  --palette    take the picture's colours into palette slots 1..15 and\n"
    "               write the palette (every group that shares it changes too)\n"
    "  --force      write although a check below says no\n\n"
    "Every picture is read and checked before anything is written. A frame that\n"
    "cannot be stored faithfully is refused. Without --force nothing is written\n"
    "when a frame would overwrite the header, a pointer table, a palette or\n"
    "another frame, would spill over the bytes behind its own place, would grow\n"
    "the file by more than 1 MiB, when the manifest's frame has moved since the\n"
    "export, or when ROM is read-only or does not look like a 32X ROM image\n"
    "(shorter than its header, no \"SEGA\" at 0x100). Before the first write the\n"
    "ROM is backed up: to ROM.bak the first time ever (never replaced), later to\n"
    "ROM.YYYY-MM-DD-HHMMSS.bak, the newest ten of those kept. The header's\n"
    "checksum is left as it is; the import says what of the header no longer\n"
    "matches, and 'checksum ROM --fix' repairs it.\n\n"
    "Exit status: 0 stored (or nothing changed), 2 bad usage, a picture or ROM\n"
    "that cannot be read, a check that says no, or a write that failed.\n",
    {{"group", true}, {"frame", true}, {"at", true}, {"palette", false}, {"force", false}},
    2,
    2,
    RunImport,
};
