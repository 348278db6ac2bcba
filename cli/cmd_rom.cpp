// The info, list and checksum commands: the ROM's header, its frames and its checksum.
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "edit/rom_guard.h"
#include "edit/rom_map.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

namespace {

// The two names lie back to back: 0x120 plus 48 bytes is 0x150, where the overseas name starts.
constexpr int32_t kDomesticName = 0x120;
constexpr int32_t kOverseasName = 0x150;
constexpr int32_t kNameBytes = 48;

// A header name without its padding; bytes that are not printable ASCII
// are shown as \xNN.
std::string HeaderName(int32_t at) {
    // The bytes are unsigned so that values from 0x80 up compare and print as they are: 0xB1
    // becomes \xB1, with no sign extension.
    unsigned char bytes[kNameBytes];
    ReadHeader(at, bytes, kNameBytes);
    // Trimming works from the end and stops at the first byte that is neither a space nor zero, so
    // gaps inside the name stay. A field of nothing but padding gives an empty string.
    int32_t n = kNameBytes;
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == 0)) n--;
    std::string name;
    for (int32_t i = 0; i < n; i++) {
        // 0x20 to 0x7E go through as they are. An escape takes four characters and the closing
        // zero, which fits the eight bytes of esc.
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F) {
            name += static_cast<char>(bytes[i]);
            continue;
        }
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02X", bytes[i]);
        name += esc;
    }
    return name;
}

const char* Verdict(bool same) {
    return same ? "matches" : "differs";
}

// Shared by info and checksum, so both show the same two lines. It judges the checksum and the end
// address separately, as either can be wrong alone.
void PrintSums(const SumReport& r, std::ostream& out) {
    out << "checksum       " << HexText(r.stored, 4) << " in the header, " << HexText(r.computed, 4)
        << " computed: " << Verdict(r.stored == r.computed) << "\n"
        << "end address    " << HexText(static_cast<uint32_t>(r.end), 6) << " in the header, "
        << HexText(r.size, 6) << " computed: " << Verdict(r.end == r.size) << "\n";
}

// Pads on the left, so numbers line up at their last digit: "7" in width 5 gets four spaces.
// Longer text is returned whole, pushing the row out of line instead of losing digits.
std::string Column(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Prints what the header holds and what was computed, but a difference does not affect the exit
// code; RunChecksum is the command that answers with one.
int RunInfo(const Args& args, CliIo& io) {
    CommandRom rom(args.positional[0]);
    if (!rom.Open(io)) return kExitFailure;
    SumReport sums = ReadSums();
    io.out << "size           " << sums.length << " bytes (" << HexText(sums.length) << ")\n";
    PrintSums(sums, io.out);
    io.out << "domestic name  " << HeaderName(kDomesticName) << "\n"
           << "overseas name  " << HeaderName(kOverseasName) << "\n\n"
           << "group  table     frames  palette\n";
    for (int32_t g = 0; g < 80; g++) {
        io.out << Column(std::to_string(g), 5) << "  " << HexText(pointers[g].address, 6) << "  "
               << Column(std::to_string(FramesOfGroup(g)), 6) << "  "
               << HexText(palettes[g].offset, 6) << "\n";
    }
    return kExitOk;
}

// One listed frame as both printers take it. The row borrows the art record, and RunList reuses a
// single record for every frame, so a row has to be printed before the next InitArt.
struct FrameRow {
    int32_t group, frame, offset, bytes;
    const art* a;
};

void PrintRow(const FrameRow& r, std::ostream& out) {
    const art& a = *r.a;
    // lastSpan is the index of the last span, so the count is one more: 0 means one span, and -1
    // would print as 0.
    out << Column(std::to_string(r.group), 5) << Column(std::to_string(r.frame), 7) << "  "
        << HexText(r.offset, 6) << Column(std::to_string(r.bytes), 7)
        << Column(std::to_string(a.left), 6) << Column(std::to_string(a.right), 6)
        << Column(std::to_string(a.top), 6) << Column(std::to_string(a.bottom), 7)
        << Column(std::to_string(a.lastSpan + 1), 7) << "\n";
}

void PrintJsonRow(const FrameRow& r, bool first, std::ostream& out) {
    const art& a = *r.a;
    // The separator is written before each row and not after it, because a comma behind the last
    // object would not be valid JSON. Offsets are plain decimal numbers here, as JSON has no hex
    // notation.
    out << (first ? "\n" : ",\n") << "  {\"group\": " << r.group << ", \"frame\": " << r.frame
        << ", \"offset\": " << r.offset << ", \"bytes\": " << r.bytes << ", \"left\": " << a.left
        << ", \"right\": " << a.right << ", \"top\": " << a.top << ", \"bottom\": " << a.bottom
        << ", \"spans\": " << a.lastSpan + 1 << "}";
}

// Walks the groups in order and prints each frame as it is read, in either form, so no list is
// kept in memory.
int RunList(const Args& args, CliIo& io) {
    int32_t group = -1;
    std::string problem;
    if (!GroupOption(args, group, problem)) return BadUsage(io, kListCommand, problem);
    CommandRom rom(args.positional[0]);
    if (!rom.Open(io)) return kExitFailure;
    bool json = args.Has("json");
    // A frame record holds 500 spans of 500 pixels, about half a megabyte:
    // too much for the stack of a Windows thread to hold safely.
    static art a;
    const int32_t length = lof();
    io.out << (json ? "[" : "group  frame  offset     bytes  left right   top bottom  spans\n");
    bool first = true;
    for (int32_t g = 0; g < 80; g++) {
        // A group of -1, meaning no --group, lets every group through.
        if (group >= 0 && g != group) continue;
        for (int32_t f = 0; f < FramesOfGroup(g); f++) {
            int32_t offset = pointers[g].entries[f];
            InitArt(a, offset);
            // An entry that names no frame, or whose offset lies outside the file, still gets its
            // row, with 0 bytes. ReadArtLength is called only when both tests pass, so it is not
            // sent to an offset beyond the end.
            const bool named = NamesFrame(pointers[g], f) && FrameOffsetInFile(offset, length);
            const int32_t bytes = named ? ReadArtLength(offset) : 0;
            FrameRow row{g, f, offset, bytes, &a};
            if (json) {
                PrintJsonRow(row, first, io.out);
            } else {
                PrintRow(row, io.out);
            }
            first = false;
        }
    }
    // With no rows the output is "[]" on one line; otherwise the bracket closes on a line of its
    // own.
    if (json) io.out << (first ? "]\n" : "\n]\n");
    return kExitOk;
}

// Stands in for the question CheckRomSum puts to the user: giving --fix was the consent.
bool AnswerYes(const char*, const char*) {
    return true;
}

// The callback has no parameter for passing a result back, so a failure is noted in this variable.
// RunChecksum clears it before the call and reads it afterwards.
bool repairFailed = false;
void NoteFailure(const char*, const char*) {
    repairFailed = true;
}

// Compares first, and goes on to repair only when something differs and --fix was given. A ROM
// that already matches is neither backed up nor written, even with --fix.
int RunChecksum(const Args& args, CliIo& io) {
    CommandRom rom(args.positional[0]);
    if (!rom.Open(io, args.Has("fix") ? RomAccess::kWrite : RomAccess::kRead)) return kExitFailure;
    SumReport sums = ReadSums();
    // The end address takes four bytes from kRomEndOffset on, so a file that stops one byte short
    // of that field's end is refused before the sums are printed or repaired.
    if (sums.length < kRomEndOffset + 4) {
        return FailOn(io, rom.path(), "too short to hold a cartridge header");
    }
    PrintSums(sums, io.out);
    if (sums.Matches()) return kExitOk;
    // The separate code lets a script tell a ROM that differs from a command that could not do its
    // work.
    if (!args.Has("fix")) return kExitProblems;
    RomFileState state;
    WatchRomFile(state, rom.path());
    // The backup has to precede CheckRomSum, which changes the header. Without a backup there is
    // no repair.
    const RomBackup backup = BackUpBeforeWriting(state);
    if (!backup.ok) return FailOn(io, rom.path(), backup.reason);
    repairFailed = false;
    CheckRomSum(AnswerYes, NoteFailure);
    // The sums are read back from the ROM after the repair, so success needs both a quiet callback
    // and a header that now matches.
    SumReport after = ReadSums();
    if (repairFailed || !after.Matches()) {
        return FailOn(io, rom.path(),
                      "the checksum and end address could not be repaired; the ROM as it was is "
                      "in " +
                          backup.path);
    }
    io.out << "repaired: checksum " << HexText(after.stored, 4) << ", end address "
           << HexText(after.end, 6) << "\n"
           << "backup of the ROM as it was: " << backup.path << "\n";
    return kExitOk;
}

}  // namespace

// The empty braces mean that info has no options of its own; the ROM is its one argument.
const Command kInfoCommand = {
    "info",
    "info ROM",
    "size, header checksum and names, and the 80 groups",
    "Prints the file's size, the header's checksum and end address against the\n"
    "ones computed from the file, the domestic and overseas names from the\n"
    "header, and for each group its pointer table's address, the number of\n"
    "frames it lists and its palette's offset.\n\n"
    "Exit status: 0 printed, 2 the ROM cannot be opened.\n",
    {},
    1,
    1,
    RunInfo,
};

// --group takes a value and --json does not, so the word after --json is read as an argument of
// its own.
const Command kListCommand = {
    "list",
    "list ROM [--group N] [--json]",
    "every listed frame: offset, size, bounding box, spans",
    "Prints one row per listed frame: its group, its index in the group, its\n"
    "offset, the bytes it takes in the file, its bounding box (left, right, top,\n"
    "bottom) and its number of spans.\n\n"
    "  --group N   only group N (0..79)\n"
    "  --json      a JSON list of objects with the same fields, for scripts\n\n"
    "Exit status: 0 printed, 2 bad usage or the ROM cannot be opened.\n",
    {{"group", true}, {"json", false}},
    1,
    1,
    RunList,
};

// --fix decides the access too: without it RunChecksum opens the ROM for reading alone.
const Command kChecksumCommand = {
    "checksum",
    "checksum ROM [--fix]",
    "compare (and repair) the header's checksum and end address",
    "Compares the header's checksum (0x18E) and end address (0x1A4) with the\n"
    "ones computed from the file, as the editor's exit check does.\n\n"
    "  --fix   write the computed checksum and end address into the header,\n"
    "          after backing the ROM up as 'import' does\n\n"
    "Exit status: 0 both match (or were repaired), 1 they differ and --fix was\n"
    "not given, 2 the ROM cannot be opened, is too short or cannot be repaired.\n",
    {{"fix", false}},
    1,
    1,
    RunChecksum,
};
