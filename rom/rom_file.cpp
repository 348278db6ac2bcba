#include "rom/rom_file.h"

#include <cstdio>
#include <cstring>

#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"

bool OpenRom(const char* path) {
    if (path == nullptr) return false;
    FILE* file = std::fopen(path, "r+b");
    if (file == nullptr) return false;
    // Every write was flushed when it was made, so the old stream holds nothing.
    if (ROM != nullptr) std::fclose(ROM);
    ROM = file;
    rom_open = true;

    std::memset(pointers, 0, sizeof pointers);
    for (int i = 0; i < 80; i++) InitPointer(pointers[i], pdata[i]);
    std::memset(palettes, 0, sizeof palettes);
    for (int i = 0; i < 80; i++) InitPalette(palettes[i], paldata[i]);
    InitArt(curArt, pointers[0].entries[0]);
    return true;
}

bool RomSeek(int32_t pos) {
    rom_pos = pos;
    if (ROM == nullptr || pos < 0) return false;
    return std::fseek(ROM, pos, SEEK_SET) == 0;
}

int32_t RomRead(unsigned char* bytes, int32_t n) {
    if (ROM == nullptr || n <= 0) return 0;
    size_t got = std::fread(bytes, 1, static_cast<size_t>(n), ROM);
    rom_pos += static_cast<int32_t>(got);
    std::fseek(ROM, rom_pos, SEEK_SET);
    return static_cast<int32_t>(got);
}

int32_t RomFetch(unsigned char* bytes, int32_t n) {
    if (ROM == nullptr || n <= 0) return 0;
    return static_cast<int32_t>(std::fread(bytes, 1, static_cast<size_t>(n), ROM));
}

void RomBeginWrite() {
    if (ROM != nullptr) std::clearerr(ROM);
}

bool RomWrite(const unsigned char* bytes, int32_t n) {
    if (ROM == nullptr || n < 0) return false;
    size_t put = std::fwrite(bytes, 1, static_cast<size_t>(n), ROM);
    rom_pos += static_cast<int32_t>(put);
    bool sought = std::fseek(ROM, rom_pos, SEEK_SET) == 0;
    return put == static_cast<size_t>(n) && sought;
}

bool RomEndWrite() {
    if (ROM == nullptr) return false;
    // Some C runtimes report a failed write only at the flush or in the
    // error flag, so both are asked.
    bool flushed = std::fflush(ROM) == 0;
    return flushed && std::ferror(ROM) == 0;
}
