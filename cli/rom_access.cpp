#include "cli/rom_access.h"

#include <cstdio>

#include "cli/command.h"
#include "edit/rom_map.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

CommandRom::~CommandRom() {
    if (ROM == nullptr) return;
    std::fclose(ROM);
    ROM = nullptr;
}

bool CommandRom::Open(CliIo& io, bool forWriting) {
    const IoResult opened = forWriting ? OpenRom(path_.c_str()) : OpenRomToRead(path_.c_str());
    if (opened.ok) return true;
    FailOn(io, path_,
           (forWriting ? "cannot be opened for reading and writing: " : "") + opened.reason);
    return false;
}

bool GroupOption(const Args& args, int32_t& group, std::string& problem) {
    int64_t value = -1;
    if (!NumberOption(args, "group", 0, 79, -1, value, problem)) return false;
    group = static_cast<int32_t>(value);
    return true;
}

int32_t FramesOfGroup(int32_t group) {
    return ListedEntryCount(pointers[group]);
}

void ReadHeader(int32_t at, unsigned char* bytes, int32_t n) {
    for (int32_t i = 0; i < n; i++) bytes[i] = 0;
    if (RomSeek(at)) RomRead(bytes, n);
}

SumReport ReadSums() {
    SumReport r;
    r.length = lof();
    r.computed = CalcCheckSum();
    r.stored = GetRomSum();
    unsigned char word[4];
    ReadHeader(kRomEndOffset, word, 4);
    r.end = GetBE32(word);
    r.size = r.length - 1;
    return r;
}
