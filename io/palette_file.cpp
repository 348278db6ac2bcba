// Palette files in the JASC, GIMP, ACT and ROM word formats: writing and reading them.
#include "io/palette_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/file_names.h"
#include "io/whole_file.h"
#include "rom/misc_funcs.h"

namespace {

constexpr int kSlots = 16;
constexpr size_t kMaxPaletteFileBytes = 1024 * 1024;
constexpr size_t kActColors = 256;

// Slot 0 is given as pcolor whatever pal.colors[0] holds; the other slots are converted from their
// ROM words. Red is in the low byte, then green, then blue.
uint32_t SlotScreen(const palette& pal, int s) {
    return s == 0 ? pcolor : c32to256(pal.colors[s]);
}

// Writes red first, from the low byte: 0x204080 with a space between gives "128 64 32".
std::string Rgb(uint32_t c, const char* between) {
    return std::to_string(c & 0xFF) + between + std::to_string((c >> 8) & 0xFF) + between +
           std::to_string((c >> 16) & 0xFF);
}

std::vector<unsigned char> Text(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

std::vector<unsigned char> EncodeJasc(const palette& pal) {
    // The third line is the colour count as fixed text. It must agree with kSlots, because
    // DecodeJasc refuses a file with fewer colour lines than it names.
    std::string s = "JASC-PAL\r\n0100\r\n16\r\n";
    for (int k = 0; k < kSlots; k++) s += Rgb(SlotScreen(pal, k), " ") + "\r\n";
    return Text(s);
}

std::vector<unsigned char> EncodeGimp(const palette& pal) {
    std::string s = "GIMP Palette\nName: Quillox Art Editor\nColumns: 16\n#\n";
    for (int k = 0; k < kSlots; k++) {
        char line[64];
        uint32_t c = SlotScreen(pal, k);
        // The padding and the slot name after the tab do not disturb reading back: Number skips
        // blanks, and DecodeGimp ignores what follows the blue.
        std::snprintf(line, sizeof line, "%3u %3u %3u\t%s%d\n", c & 0xFF, (c >> 8) & 0xFF,
                      (c >> 16) & 0xFF, k == 0 ? "Transparent " : "Slot ", k);
        s += line;
    }
    return Text(s);
}

// 772 bytes: the 16 colours, the unused entries black, then the count and
// entry 0 as the clear entry, both big-endian.
std::vector<unsigned char> EncodeAct(const palette& pal) {
    std::vector<unsigned char> out(kActColors * 3 + 4, 0);
    for (int k = 0; k < kSlots; k++) {
        uint32_t c = SlotScreen(pal, k);
        out[3 * k] = static_cast<unsigned char>(c);
        out[3 * k + 1] = static_cast<unsigned char>(c >> 8);
        out[3 * k + 2] = static_cast<unsigned char>(c >> 16);
    }
    // Low byte of the count, at 769. The zero fill already supplies its high byte at 768 and the
    // clear entry 0 at 770 and 771.
    out[kActColors * 3 + 1] = kSlots;
    return out;
}

// Two bytes a slot, high byte first, 32 in all: 0x0EEE is written as 0E EE. Slots 1..15 are not
// converted to screen colours on the way, so their words are kept bit for bit.
std::vector<unsigned char> EncodeRomWords(const palette& pal) {
    std::vector<unsigned char> out;
    for (int k = 0; k < kSlots; k++) {
        uint16_t word = static_cast<uint16_t>(k == 0 ? c256to32(pcolor) : pal.colors[k]);
        out.push_back(static_cast<unsigned char>(word >> 8));
        out.push_back(static_cast<unsigned char>(word));
    }
    return out;
}

// The lines of a text file without their line ends.
std::vector<std::string> Lines(const unsigned char* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; i++) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            // Carriage returns are dropped wherever they stand; only a line feed ends a line.
            // Empty lines between others are kept, so an index into the result plus 1 is the line
            // number in the file.
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Reads a decimal number from 0 to max at p, skipping blanks before it.
bool Number(const char*& p, long max, long& value) {
    while (*p == ' ' || *p == '\t') p++;
    // strtol alone would also take a sign or skip line ends; asking for a digit first refuses "-5"
    // and an empty rest.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    char* end = nullptr;
    value = std::strtol(p, &end, 10);
    p = end;
    // A number too long for a long comes back from strtol as the largest long, so it fails this
    // test too. p has moved past the digits even then.
    return value <= max;
}

// "R G B" with each from 0 to 255; rest is what follows the blue.
bool ParseRgb(const std::string& line, uint32_t& screen, const char*& rest) {
    const char* p = line.c_str();
    long r, g, b;
    if (!Number(p, 255, r) || !Number(p, 255, g) || !Number(p, 255, b)) return false;
    // The blue must end at a blank or at the end of the line: "1 2 3x" is refused, "1 2 3 Slot 3"
    // is accepted.
    if (*p != '\0' && *p != ' ' && *p != '\t') return false;
    screen = static_cast<uint32_t>(r | (g << 8) | (b << 16));
    // Points into the text of line, so it is valid only while that string lives unchanged.
    rest = p;
    return true;
}

std::string LineReason(size_t index) {
    return "line " + std::to_string(index + 1) + " is not a colour of three numbers from 0 to 255";
}

bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// The first line must match exactly, the second is not checked, the third gives the count, and the
// colours start at index 3. Lines after the promised colours are ignored. A count of 0 is accepted
// and yields no colours.
PaletteFileResult DecodeJasc(const unsigned char* data, size_t size,
                             std::vector<uint32_t>& colors) {
    std::vector<std::string> lines = Lines(data, size);
    if (lines.empty() || lines[0] != "JASC-PAL") {
        return Refuse<PaletteFileResult>("the file does not begin with \"JASC-PAL\"");
    }
    long count = 0;
    const char* p = lines.size() > 2 ? lines[2].c_str() : "";
    // Number moves p past the count, so the IsBlank test sees only what follows it: "16 " passes,
    // "16 x" does not.
    if (lines.size() < 3 || !Number(p, 65536, count) || !IsBlank(p)) {
        return Refuse<PaletteFileResult>("line 3 does not give the number of colours");
    }
    // At least three lines are certain here, so the unsigned subtraction cannot wrap.
    if (lines.size() - 3 < static_cast<size_t>(count)) {
        return Refuse<PaletteFileResult>("the file names " + std::to_string(count) +
                                         " colours but holds " + std::to_string(lines.size() - 3));
    }
    for (size_t i = 3; i < 3 + static_cast<size_t>(count); i++) {
        uint32_t c;
        const char* rest;
        if (!ParseRgb(lines[i], c, rest) || !IsBlank(rest)) {
            return Refuse<PaletteFileResult>(LineReason(i));
        }
        colors.push_back(c);
    }
    return PaletteFileResult{};
}

bool IsGimpHeaderLine(const std::string& s) {
    // rfind with position 0 can match only at the start, which makes it a test for a prefix.
    return s.rfind("Name:", 0) == 0 || s.rfind("Columns:", 0) == 0 || s.rfind("#", 0) == 0 ||
           IsBlank(s);
}

PaletteFileResult DecodeGimp(const unsigned char* data, size_t size,
                             std::vector<uint32_t>& colors) {
    std::vector<std::string> lines = Lines(data, size);
    if (lines.empty() || lines[0] != "GIMP Palette") {
        return Refuse<PaletteFileResult>("the file does not begin with \"GIMP Palette\"");
    }
    // Header, comment and blank lines are skipped wherever they stand, also between colours. A
    // file without any colour line is accepted and gives an empty list.
    for (size_t i = 1; i < lines.size(); i++) {
        if (IsGimpHeaderLine(lines[i])) continue;
        uint32_t c;
        const char* rest;
        if (!ParseRgb(lines[i], c, rest)) return Refuse<PaletteFileResult>(LineReason(i));
        colors.push_back(c);
    }
    return PaletteFileResult{};
}

// The length tells the two forms apart: 768 bytes mean all 256 entries, 772 bytes carry a
// big-endian count at 768, so 00 10 there reads 16 entries. The clear entry in the last two bytes
// is not used.
PaletteFileResult DecodeAct(const unsigned char* data, size_t size, std::vector<uint32_t>& colors) {
    if (size != kActColors * 3 && size != kActColors * 3 + 4) {
        return Refuse<PaletteFileResult>("an Adobe colour table has 768 or 772 bytes; this has " +
                                         std::to_string(size));
    }
    size_t count = kActColors;
    if (size == kActColors * 3 + 4) {
        count = GetBE16(data + kActColors * 3);
        if (count < 1 || count > kActColors) {
            return Refuse<PaletteFileResult>("its colour count " + std::to_string(count) +
                                             " is not one from 1 to 256");
        }
    }
    for (size_t k = 0; k < count; k++) {
        const unsigned char* e = data + 3 * k;
        colors.push_back(e[0] | (e[1] << 8) | (static_cast<uint32_t>(e[2]) << 16));
    }
    return PaletteFileResult{};
}

// Fills words rather than screen colours, so DecodePaletteFile takes them over without conversion.
// Any even length above 0 will do.
PaletteFileResult DecodeRomWords(const unsigned char* data, size_t size,
                                 std::vector<uint16_t>& words) {
    if (size == 0 || size % 2 != 0) {
        return Refuse<PaletteFileResult>("the file has " + std::to_string(size) +
                                         " bytes, not a whole number of 16-bit colours");
    }
    for (size_t i = 0; i < size; i += 2) words.push_back(static_cast<uint16_t>(GetBE16(data + i)));
    return PaletteFileResult{};
}

const char kUnknownPaletteFormat[] =
    "the name does not end in .pal (JASC), .gpl (GIMP), .act (Adobe) or .bin (ROM words)";

}  // namespace

// Goes by the name alone; the content is checked later by the decoder chosen here.
PaletteFormat PaletteFormatOf(const char* path) {
    if (HasExtension(path, ".pal")) return PaletteFormat::Jasc;
    if (HasExtension(path, ".gpl")) return PaletteFormat::Gimp;
    if (HasExtension(path, ".act")) return PaletteFormat::Act;
    if (HasExtension(path, ".bin")) return PaletteFormat::RomWords;
    return PaletteFormat::Unknown;
}

std::vector<unsigned char> EncodePaletteFile(PaletteFormat format, const palette& pal) {
    switch (format) {
        case PaletteFormat::Jasc:
            return EncodeJasc(pal);
        case PaletteFormat::Gimp:
            return EncodeGimp(pal);
        case PaletteFormat::Act:
            return EncodeAct(pal);
        case PaletteFormat::RomWords:
            return EncodeRomWords(pal);
        case PaletteFormat::Unknown:
            break;
    }
    return {};
}

IoResult ExportPaletteFile(const char* path, const palette& pal) {
    PaletteFormat format = PaletteFormatOf(path);
    // Refused before anything is written; EncodePaletteFile would give an empty vector for this
    // format.
    if (format == PaletteFormat::Unknown) return Refuse(kUnknownPaletteFormat, IoKind::kRefused);
    return WriteWholeFile(path, EncodePaletteFile(format, pal));
}

// The text and ACT decoders fill colors and the ROM decoder fills words, so one list stays empty.
// slots is written only after the decoder has succeeded; on a refusal the caller's array is
// untouched.
PaletteFileResult DecodePaletteFile(PaletteFormat format, const unsigned char* data, size_t size,
                                    int16_t slots[16]) {
    std::vector<uint32_t> colors;
    std::vector<uint16_t> words;
    PaletteFileResult r;
    switch (format) {
        case PaletteFormat::Jasc:
            r = DecodeJasc(data, size, colors);
            break;
        case PaletteFormat::Gimp:
            r = DecodeGimp(data, size, colors);
            break;
        case PaletteFormat::Act:
            r = DecodeAct(data, size, colors);
            break;
        case PaletteFormat::RomWords:
            r = DecodeRomWords(data, size, words);
            break;
        case PaletteFormat::Unknown:
            return Refuse<PaletteFileResult>(kUnknownPaletteFormat, IoKind::kRefused);
    }
    if (!r.ok) return r;
    // Brings screen colours into the same list of ROM words; after DecodeRomWords colors is empty
    // and this adds nothing.
    for (uint32_t c : colors) words.push_back(static_cast<uint16_t>(c256to32(c)));
    // Counts all colours of the file, also those past the sixteenth, which get no slot.
    r.colorsInFile = static_cast<int>(words.size());
    for (int k = 0; k < kSlots; k++) {
        // Slots the file does not reach get the transparent colour: with 3 colours, 0..2 come from
        // the file and 3..15 are filled.
        slots[k] = static_cast<size_t>(k) < words.size() ? static_cast<int16_t>(words[k])
                                                         : c256to32(pcolor);
    }
    return r;
}

PaletteFileResult ImportPaletteFile(const char* path, palette& pal) {
    PaletteFormat format = PaletteFormatOf(path);
    if (format == PaletteFormat::Unknown)
        return Refuse<PaletteFileResult>(kUnknownPaletteFormat, IoKind::kRefused);
    std::vector<uint8_t> bytes;
    IoResult read = LoadWholeFile(path, bytes, kMaxPaletteFileBytes);
    if (!read.ok) return FailedWhile<PaletteFileResult>("", read);
    // Decoded into a local array first, so that a refused file leaves pal unchanged.
    int16_t slots[16];
    PaletteFileResult r = DecodePaletteFile(format, bytes.data(), bytes.size(), slots);
    if (!r.ok) return r;
    // The file's first colour is passed over: slot 0 is set to the transparent colour, and the
    // second colour goes to slot 1.
    pal.colors[0] = c256to32(pcolor);
    for (int k = 1; k < kSlots; k++) pal.colors[k] = slots[k];
    return r;
}
