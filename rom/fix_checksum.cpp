// The cartridge header's checksum and end address: the ROM's word sum, reading and repair.
#include "rom/fix_checksum.h"

#include <cstdio>
#include <cstring>

#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

// Read in pieces of even size, so only the last piece can end in half a
// word; a piece fits the processor's cache, where it is summed.
constexpr int32_t kSumPiece = 256 * 1024;

static bool HostIsLittleEndian() {
    const uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Words added side by side: enough lanes that the compiler keeps several
// vector registers of partial sums, so no addition waits for the one before.
constexpr int kSumLanes = 32;

// The sum of the big-endian words of bytes[0..n), n even, modulo 65536. The
// words are added as the host loads them. On a little-endian host a loaded
// word w is hi + 256 * lo, so the sum of the w holds the sum of the high
// bytes in its low byte, and the sum of w >> 8 is that of the low bytes.
static uint16_t SumWords(const unsigned char* bytes, int32_t n) {
    uint16_t words[kSumLanes] = {}, lows[kSumLanes] = {};
    int32_t i = 0;
    for (; i + 2 * kSumLanes <= n; i += 2 * kSumLanes) {
        for (int k = 0; k < kSumLanes; k++) {
            uint16_t w;
            std::memcpy(&w, bytes + i + 2 * k, 2);
            words[k] = static_cast<uint16_t>(words[k] + w);
            lows[k] = static_cast<uint16_t>(lows[k] + (w >> 8));
        }
    }
    for (int k = 1; k < kSumLanes; k++) {
        words[0] = static_cast<uint16_t>(words[0] + words[k]);
        lows[0] = static_cast<uint16_t>(lows[0] + lows[k]);
    }
    for (; i < n; i += 2) {
        uint16_t w;
        std::memcpy(&w, bytes + i, 2);
        words[0] = static_cast<uint16_t>(words[0] + w);
        lows[0] = static_cast<uint16_t>(lows[0] + (w >> 8));
    }
    if (!HostIsLittleEndian()) return words[0];
    return static_cast<uint16_t>(((words[0] & 0xFF) << 8) + lows[0]);
}

// The checksum of a file of length bytes; false when it could not be read
// to its end. Leaves the stream behind what was read.
static bool SumPieces(uint16_t& sum, int32_t length) {
    sum = 0;
    if (length < 0) return false;
    if (length <= kRomSumStart) return true;
    if (!RomSeek(kRomSumStart)) return false;
    // A quarter of a megabyte: kept off the stack, and the program has one thread.
    static unsigned char piece[kSumPiece];
    uint16_t total = 0;
    bool whole = true;
    for (int32_t left = length - kRomSumStart; left > 0 && whole;) {
        int32_t want = left < kSumPiece ? left : kSumPiece;
        int32_t got = RomFetch(piece, want);
        int32_t even = got & ~1;
        total = static_cast<uint16_t>(total + SumWords(piece, even));
        // The missing low byte of a last half word counts as 0.
        if (even < got) total = static_cast<uint16_t>(total + piece[even] * 256u);
        whole = got == want;
        left -= got;
    }
    if (!whole) return false;
    sum = total;
    return true;
}

// The whole file is read as one access at offset 0 that does not advance
// rom_pos: rom_pos and the stream are left at 0, however far it was read.
static bool SumRom(uint16_t& sum, int32_t length) {
    bool whole = SumPieces(sum, length);
    RomSeek(0);
    return whole;
}

// The header fields are accessed at their offset without advancing rom_pos;
// the stream is sought back there afterwards, so it stands at rom_pos.
static bool ReadHeaderField(int32_t at, unsigned char* bytes, int32_t n) {
    if (!RomSeek(at)) return false;
    bool read = RomFetch(bytes, n) == n;
    RomSeek(at);
    return read;
}

// Writes the field and flushes it; failed when it did not reach the file.
static IoResult WriteHeaderField(int32_t at, const unsigned char* bytes, int32_t n) {
    IoResult written = RomWriteAt(at, bytes, n);
    RomSeek(at);
    return written;
}

static bool ReadHeaderSum(uint16_t& sum) {
    unsigned char word[2];
    if (!ReadHeaderField(kRomSumOffset, word, 2)) return false;
    sum = static_cast<uint16_t>(GetBE16(word));
    return true;
}

static bool ReadHeaderEnd(int32_t& end) {
    unsigned char word[4];
    if (!ReadHeaderField(kRomEndOffset, word, 4)) return false;
    end = GetBE32(word);
    return true;
}

static IoResult WriteHeaderEnd(int32_t end) {
    unsigned char word[4];
    PutBE32(word, end);
    return WriteHeaderField(kRomEndOffset, word, 4);
}

uint16_t CalcCheckSum() {
    uint16_t sum = 0;
    SumRom(sum, lof());
    return sum;
}

uint16_t GetRomSum() {
    uint16_t sum = 0;
    ReadHeaderSum(sum);
    return sum;
}

int32_t GetRomEnd() {
    int32_t end = 0;
    ReadHeaderEnd(end);
    return end;
}

IoResult FixRomSum(uint16_t sum) {
    unsigned char word[2];
    PutBE16(word, sum);
    return WriteHeaderField(kRomSumOffset, word, 2);
}

void CheckRomSum(RomSumAsk ask, RomSumTell tell) {
    if (!rom_open) return;
    // A file too short to hold the header has nothing to check. One that
    // cannot be read through is left alone rather than "repaired" with
    // made-up values, and the user is told it could not be checked.
    uint16_t computed = 0, stored = 0;
    int32_t length = lof(), end = 0;
    if (length >= 0 && length < kRomEndOffset + 4) return;
    if (length < 0 || !SumRom(computed, length) || !ReadHeaderSum(stored) || !ReadHeaderEnd(end)) {
        tell(kRomSumUnreadable, kRomSumCaption);
        return;
    }
    int32_t size = length - 1;
    if (computed == stored && end == size) return;

    char text[512];
    std::snprintf(text, sizeof text, kRomSumQuestion, static_cast<int>(stored),
                  static_cast<int>(computed), static_cast<int>(end), static_cast<int>(size));
    if (!ask(text, kRomSumCaption)) return;

    bool fixed = FixRomSum(computed).ok;
    uint16_t readBack = 0;
    fixed = ReadHeaderSum(readBack) && readBack == computed && fixed;
    if (!fixed) tell(kRomSumNotFixed, kRomSumCaption);
    // The end address is written whatever became of the checksum; the user
    // hears of a failed repair once.
    if (!WriteHeaderEnd(size).ok && fixed) tell(kRomSumNotFixed, kRomSumCaption);
}
