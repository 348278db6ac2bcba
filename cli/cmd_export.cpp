// The export command: the ROM's frames written as PNG or BMP files with their manifest.
#include <string>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "edit/art_export.h"

namespace {

// PNG is set before the option is looked at, so a missing --format and an explicit png end the
// same way. The comparison is exact: "bmp" is taken, while "BMP" is refused with the problem text.
bool FormatOption(const Args& args, ArtFileFormat& format, std::string& problem) {
    format = ArtFileFormat::kPng;
    if (!args.Has("format")) return true;
    const std::string& v = args.Value("format");
    if (v == "png") return true;
    if (v == "bmp") {
        format = ArtFileFormat::kBmp;
        return true;
    }
    problem = "--format is png or bmp";
    return false;
}

int RunExport(const Args& args, CliIo& io) {
    ExportRequest request;
    request.dir = args.positional[1];
    std::string problem;
    int64_t frame = -1;
    // The checks stop at the first that fails, so problem holds one cause. A frame of -1 stands
    // for "no --frame given", which the later tests rely on.
    if (!GroupOption(args, request.group, problem) ||
        !FormatOption(args, request.format, problem) ||
        !NumberOption(args, "frame", 0, 499, -1, frame, problem)) {
        return BadUsage(io, kExportCommand, problem);
    }
    // A frame number counts within its group, so it names nothing without one.
    if (frame >= 0 && request.group < 0)
        return BadUsage(io, kExportCommand, "--frame needs --group");
    request.sheet = args.Has("sheet");
    if (request.sheet && (frame >= 0 || request.format != ArtFileFormat::kPng)) {
        return BadUsage(io, kExportCommand, "--sheet writes whole groups as PNG");
    }
    request.frame = static_cast<int32_t>(frame);
    request.force = args.Has("force");

    CommandRom rom(args.positional[0]);
    if (!rom.Open(io)) return kExitFailure;
    // The counts come from the opened ROM, so this test cannot move above Open. A frame of -1 lies
    // below any count and passes; group 0 then merely stands in to keep the index valid. In a
    // group that lists 12 frames, 11 passes and 12 is refused.
    if (request.frame >= FramesOfGroup(request.group < 0 ? 0 : request.group)) {
        return FailOn(io, rom.path(),
                      "group " + std::to_string(request.group) + " lists " +
                          std::to_string(FramesOfGroup(request.group)) + " frames");
    }
    bool shown = false;
    // The carriage return rewrites one line in place, and the flush is needed because no newline
    // pushes the text out. shown remembers that such a line is still open.
    auto progress = [&](int32_t done, int32_t total) {
        if (!io.errIsTerminal) return;
        io.err << "\rexporting frame " << done << " of " << total << std::flush;
        shown = true;
    };
    ExportOutcome outcome = ExportArt(request, progress);
    if (shown) io.err << "\n";
    if (!outcome.ok) return FailOn(io, request.dir, outcome.reason);
    // Skipped frames are told on stderr but do not change the exit code, which stays kExitOk.
    for (const std::string& s : outcome.skipped) {
        io.err << "quillox-art: " << rom.path() << ": " << s << "; not exported\n";
    }
    // The two counts may differ, because several manifest entries can share one file.
    io.out << request.dir << ": " << outcome.filesWritten << " files for "
           << outcome.manifest.entries.size() << " frames, and manifest.json\n";
    return kExitOk;
}

}  // namespace

// RunExport reads positional[0] and positional[1] without testing the count, so it depends on the
// two 2s here. The flag beside each option name tells whether a value follows it.
const Command kExportCommand = {
    "export",
    "export ROM DIR [--group N [--frame F]] [--format png|bmp] [--sheet] [--force]",
    "write frames as pictures, with DIR/manifest.json",
    "Writes each listed frame into DIR (created when missing) as a picture at\n"
    "1:1, named g07-f003.png for frame 3 of group 7: a PNG indexed with the\n"
    "group's palette slots 0..15 and the frame's own indices, slot 0\n"
    "transparent, or a 24-bit BMP as the editor writes it. The picture's\n"
    "top-left pixel is the frame's (left, top). A frame that several entries\n"
    "list, with the same palette, is written once. DIR/manifest.json lists every\n"
    "entry with its group, frame, file, offset, bounding box and the file's\n"
    "CRC32, so 'import ROM DIR' can put edited files back.\n\n"
    "  --group N     only group N (0..79)\n"
    "  --frame F     only its frame F\n"
    "  --format F    png (the default) or bmp\n"
    "  --sheet       each group's frames into one PNG, g07-sheet.png: a grid of\n"
    "                cells the size of the largest frame's picture, 8 a row, in\n"
    "                the order of the group's list, each frame from its cell's\n"
    "                top-left pixel; the manifest gives each frame's cell\n"
    "  --force       replace files in DIR although they are read-only\n\n"
    "Frames whose offset lies outside the file are reported and left out. A\n"
    "progress line goes to stderr when it is a terminal.\n\n"
    "Exit status: 0 written, 2 bad usage, a ROM that cannot be opened or a file\n"
    "that cannot be written.\n",
    {{"group", true}, {"frame", true}, {"format", true}, {"sheet", false}, {"force", false}},
    2,
    2,
    RunExport,
};
