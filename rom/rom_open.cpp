// Opening a ROM image and reading everything the editor keeps of it.
#include "rom/rom_open.h"

#include <cstdio>
#include <cstring>

#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

static IoResult OpenRomAs(const char* path, const char* mode) {
    if (path == nullptr) return Refuse("no file was named", IoKind::kRefused);
    FILE* file = std::fopen(path, mode);
    if (file == nullptr) return CallFailed(CallError(), "the file could not be opened");
    // Every write was flushed when it was made, so the old stream holds nothing.
    if (ROM != nullptr) std::fclose(ROM);
    ROM = file;
    rom_open = true;

    std::memset(pointers, 0, sizeof pointers);
    for (int i = 0; i < 80; i++) InitPointer(pointers[i], pdata[i]);
    std::memset(palettes, 0, sizeof palettes);
    for (int i = 0; i < 80; i++) InitPalette(palettes[i], paldata[i]);
    InitArt(curArt, pointers[0].entries[0]);
    return IoResult{};
}

IoResult OpenRom(const char* path) {
    return OpenRomAs(path, "r+b");
}

IoResult OpenRomToRead(const char* path) {
    return OpenRomAs(path, "rb");
}
