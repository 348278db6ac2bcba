#include "cli/rom_access.h"

#include <cstdio>

#include "cli/command.h"
#include "edit/rom_map.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

CommandRom::~CommandRom() {
    if (ROM == nullptr) return;
    std::fclose(ROM);
    ROM = nullptr;
}

bool CommandRom::Open(CliIo& io) {
    if (OpenRom(path_.c_str())) return true;
    FailOn(io, path_, "cannot be opened for reading and writing");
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
