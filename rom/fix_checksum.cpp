#include "rom/fix_checksum.h"

#include <cstdio>

#include "app/main.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

// Read in pieces of even size, so only the last piece can end in half a word.
constexpr int32_t kSumPiece = 64 * 1024;

// False when the file could not be read to its end.
static bool SumRom(uint16_t& sum) {
    sum = 0;
    int32_t length = lof();
    if (length < 0) return false;
    if (length <= kRomSumStart) return true;
    if (!RomSeek(kRomSumStart)) return false;
    static unsigned char piece[kSumPiece];
    uint32_t total = 0;
    for (int32_t left = length - kRomSumStart; left > 0;) {
        int32_t want = left < kSumPiece ? left : kSumPiece;
        int32_t got = RomRead(piece, want);
        for (int32_t i = 0; i < got; i += 2) {
            total += piece[i] * 256u + (i + 1 < got ? piece[i + 1] : 0u);
        }
        if (got < want) return false;
        left -= got;
    }
    sum = static_cast<uint16_t>(total);
    return true;
}

static bool ReadHeaderSum(uint16_t& sum) {
    unsigned char word[2];
    if (!RomSeek(kRomSumOffset) || RomRead(word, 2) < 2) return false;
    sum = static_cast<uint16_t>(GetBE16(word));
    return true;
}

static bool ReadHeaderEnd(int32_t& end) {
    unsigned char word[4];
    if (!RomSeek(kRomEndOffset) || RomRead(word, 4) < 4) return false;
    end = GetBE32(word);
    return true;
}

static bool WriteHeaderEnd(int32_t end) {
    unsigned char word[4];
    PutBE32(word, end);
    RomBeginWrite();
    if (!RomSeek(kRomEndOffset)) return false;
    bool written = RomWrite(word, 4);
    return RomEndWrite() && written;
}

uint16_t CalcCheckSum() {
    uint16_t sum = 0;
    SumRom(sum);
    return sum;
}

uint16_t GetRomSum() {
    uint16_t sum = 0;
    ReadHeaderSum(sum);
    return sum;
}

bool FixRomSum(uint16_t sum) {
    unsigned char word[2];
    PutBE16(word, sum);
    RomBeginWrite();
    if (!RomSeek(kRomSumOffset)) return false;
    bool written = RomWrite(word, 2);
    return RomEndWrite() && written;
}

void CheckRomSum(RomSumAsk ask, RomSumTell tell) {
    if (!rom_open) return;
    // A file that cannot be read through, or is too short to hold the header,
    // is left alone rather than "repaired" with made-up values.
    uint16_t computed = 0, stored = 0;
    int32_t end = 0;
    if (!SumRom(computed) || !ReadHeaderSum(stored) || !ReadHeaderEnd(end)) return;
    int32_t size = lof() - 1;
    if (computed == stored && end == size) return;

    char text[512];
    std::snprintf(text, sizeof text, kRomSumQuestion, static_cast<int>(stored),
                  static_cast<int>(computed), static_cast<int>(end), static_cast<int>(size));
    if (!ask(text, kRomSumCaption)) return;

    bool fixed = FixRomSum(computed);
    uint16_t readBack = 0;
    fixed = ReadHeaderSum(readBack) && readBack == computed && fixed;
    fixed = WriteHeaderEnd(size) && fixed;
    if (!fixed) tell(kRomSumNotFixed, kRomSumCaption);
}
