// The art pointer tables: decoding a table's words, and reading and writing one entry.
#include "rom/quillox_pointer.h"

#include <cstdio>
#include <cstring>

#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

// Table words are offsets plus kRomBase; the subtraction wraps like the
// 32-bit arithmetic of the game's processors.
static int32_t WordToOffset(int32_t word) {
    return static_cast<int32_t>(static_cast<uint32_t>(word) - static_cast<uint32_t>(kRomBase));
}

static int32_t OffsetToWord(int32_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(kRomBase));
}

// What a table word holds for entry index, given the table's entry 0: the
// word -1 repeats entry 0 (and is -1 as entry 0 itself), a word whose top
// byte is 0xFF ends the table with a 0 entry, and any other word is an
// offset plus kRomBase.
struct EntryWord {
    int32_t entry;
    bool ends;
};

static EntryWord DecodeWord(int32_t word, int32_t index, int32_t first) {
    if (word == -1) return {index == 0 ? -1 : first, false};
    if ((static_cast<uint32_t>(word) >> 24) == 0xFF) return {0, true};
    return {WordToOffset(word), false};
}

// Fills p's entries from the words of a table; answers how many of the
// bytes the table takes, which is where reading it word by word stops.
static int32_t TakeEntries(pointer& p, const unsigned char* words) {
    for (int i = 0; i < kMaxTableEntries; i++) {
        int32_t at = 4 * i;
        const int32_t value = GetBE32(words + at);
        const EntryWord w = DecodeWord(value, i, p.entries[0]);
        p.entries[i] = w.entry;
        if (w.ends) return at + 4;
        if (value == -1) continue;
        // The frames follow their table: the table ends where frame 0 begins.
        if (p.entries[0] == p.address + at + 4) return at + 4;
    }
    return 4 * kMaxTableEntries;
}

// The words the reader may take from a table at offset. Words are read
// without asking whether the read succeeded: bytes the file does not hold
// (its end, a failed read) stay 0, so a word cut off by the end keeps its
// first bytes and reads as a plain entry unless its top byte ends the table.
static bool FetchTableWords(int32_t offset, unsigned char (&words)[4 * kMaxTableEntries]) {
    // Forgets the end of the file and errors of earlier reads.
    std::clearerr(ROM);
    if (!RomSeek(offset)) return false;
    int32_t got = RomFetch(words, sizeof words);
    std::memset(words + got, 0, sizeof words - static_cast<size_t>(got));
    return true;
}

void InitPointer(pointer& p, int32_t offset) {
    p.address = offset;
    if (ROM == nullptr) return;
    unsigned char words[4 * kMaxTableEntries];
    if (!FetchTableWords(p.address, words)) return;
    RomSeek(p.address + TakeEntries(p, words));
}

int32_t ReadPointerTableLength(int32_t offset) {
    if (ROM == nullptr) return 0;
    unsigned char words[4 * kMaxTableEntries];
    if (!FetchTableWords(offset, words)) return 0;
    pointer scratch{};
    scratch.address = offset;
    int32_t length = TakeEntries(scratch, words);
    RomSeek(offset + length);
    return length;
}

constexpr char kNoSuchEntry[] = "the table has no such entry";

IoResult WritePointer(pointer& p, int32_t index) {
    if (index < 0 || index >= 500) return Refuse(kNoSuchEntry, IoKind::kRefused);
    unsigned char word[4];
    PutBE32(word, OffsetToWord(p.entries[index]));
    return RomWriteAt(p.address + 4 * index, word, 4);
}

IoResult ReadPointerEntry(pointer& p, int32_t index) {
    if (index < 0 || index >= 500) return Refuse(kNoSuchEntry, IoKind::kRefused);
    if (ROM == nullptr) return Refuse("no ROM is open", IoKind::kRefused);
    std::clearerr(ROM);
    int32_t at = p.address + 4 * index;
    if (at < 0) return Refuse(kNoSuchEntry, IoKind::kRefused);
    if (!RomSeek(at)) return CallFailed(CallError(), "the table could not be read");
    unsigned char word[4];
    IoResult read = Refuse("the file ends inside the entry");
    if (RomRead(word, 4, &read) != 4) return read;
    p.entries[index] = DecodeWord(GetBE32(word), index, p.entries[0]).entry;
    return IoResult{};
}
